/*
 * Connects one SDL window to the engine, input in one direction and pictures in the other.
 * PumpEvents drains SDL's queue through HandleEvent, whose handlers turn window positions into
 * screen points and queue them in Input. Window and render events instead set flags that Present
 * reads to decide how much to upload and whether to draw at all. Sizes are held both in window
 * units, which events use, and in pixels, which drawing uses; QueryPixelSize keeps the two in
 * step. Held buttons and fingers are remembered so that a release is passed on only when its press
 * was.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/ExecuteEvents.h"
#include "engine/gui/Input.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/window/TextComposition.h"

namespace engine {
namespace {

// A variable set to an empty string counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool IsEditingKey(KeyCode k) {
  switch (k) {
    case KeyCode::Backspace:
    case KeyCode::Delete:
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow:
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
      return true;
    default:
      return false;
  }
}

// Gives each button its own bit for the buttonsHeld_ mask, so left and middle held together make
// 5. When it returns false, out and bit are left untouched and must not be used.
bool ToButton(std::uint8_t sdlButton, PointerButton& out, int& bit) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      out = PointerButton::Left;
      bit = 1;
      return true;
    case SDL_BUTTON_RIGHT:
      out = PointerButton::Right;
      bit = 2;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = PointerButton::Middle;
      bit = 4;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// KeyCode must keep each of these runs consecutive: SDLK_c is two past SDLK_a and gives A + 2.
// Keys not listed give None, which OnKey swallows.
KeyCode KeyCodeFromSdl(std::int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE:
    // The back button of an Android phone acts as Escape.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

std::unique_ptr<Window> Window::Open(const Options& options) {
  const bool driverAsked = Set("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER may need no display server, so the check is skipped then.
  if (!driverAsked && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    Debug::LogWarning("No display available (neither DISPLAY nor WAYLAND_DISPLAY is set): no window; run headless");
    return nullptr;
  }
  // Touches arrive as touches; a mouse made up from them would press everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The screen saver follows Screen::keepAwake instead of being off for as long as SDL runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL reads this when a texture is created, so it has to be set before Present makes the first
  // one; it smooths the picture when it is stretched to the display area.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogWarning(std::string("No display available (SDL video did not start: ") + SDL_GetError() +
                      "): no window; run headless");
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers show nothing, so they are accepted only when the environment asked for a driver
  // by name.
  if (!driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Debug::LogWarning(std::string("No display available (SDL found only its ") + driver +
                      " video driver): no window; run headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int width = options.width > 0 ? options.width : 1280;
  const int height = options.height > 0 ? options.height : 720;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    Debug::LogWarning(std::string("No display available (the window did not open: ") + SDL_GetError() +
                      "): run headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Frames are paced by the host, so no vertical sync to wait on here.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  // With no flags SDL picks the renderer itself; if that fails, its software renderer is the
  // second try.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    Debug::LogWarning(std::string("No display available (no renderer for the window: ") + SDL_GetError() +
                      "): run headless");
    return nullptr;  // the destructor closes the window and SDL video
  }
  // SDL starts with text input on; it is turned on only while a text field is selected.
  SDL_StopTextInput();
  // Needs the renderer to exist, as the pixel size is that of the renderer's output.
  w->QueryPixelSize();
  Debug::Log("Window open: " + std::to_string(w->pixelWidth_) + "x" + std::to_string(w->pixelHeight_) +
             " pixels, video driver " + w->videoDriver() + ", renderer " + w->rendererName());
  return w;
}

// Goes from the inside out: the texture belongs to the renderer and the renderer draws into the
// window. The shared composition is cleared too, as it outlives the window and a text field could
// go on showing it.
Window::~Window() {
  if (textInput_) SDL_StopTextInput();
  TextComposition::Clear();
  if (keepAwake_) SDL_EnableScreenSaver();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string Window::rendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Takes window units, not pixels. The stored sizes are not touched here; they are read again when
// SDL reports the change to OnWindowEvent.
void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
}

void Window::QueryPixelSize() {
  SDL_GetWindowSize(window_, &unitWidth_, &unitHeight_);
  // Without a usable answer from the renderer, one unit is taken as one pixel, so the scale
  // factors become 1.
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &pixelWidth_, &pixelHeight_) != 0 || pixelWidth_ <= 0 ||
      pixelHeight_ <= 0) {
    pixelWidth_ = unitWidth_;
    pixelHeight_ = unitHeight_;
  }
  // A new size has to be drawn even if no pixel of the framebuffer changed.
  exposed_ = true;
}

// Goes from window units to window pixels, then through the display area to screen coordinates. On
// a high-density display with 1280 units across 2560 pixels, x = 100.5 becomes pixel 201. A point
// outside the area is still converted, with inside telling the caller so, which lets a drag go on
// past the edge.
Vector2 Window::ToScreen(float x, float y, bool* inside) const {
  const float sx = unitWidth_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(unitWidth_) : 1.0f;
  const float sy = unitHeight_ > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(unitHeight_) : 1.0f;
  const Vector2 pixel{x * sx, y * sy};
  const DisplayArea area = displayArea(Screen::isPortrait());
  if (inside) *inside = area.Contains(pixel);
  return area.ToScreen(pixel, Canvas::screenWidth(), Canvas::screenHeight());
}

// Gives the pointer number of a finger, handing out a new one only for a press. An unknown finger
// that is not pressing gets -2, which callers recognise by its being negative.
int Window::FingerPointer(std::int64_t finger, bool press) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!press) return -2;
  // The lowest pointer number no finger holds, as touch ids are handed out on a phone.
  auto taken = [this](int p) {
    for (const auto& entry : fingers_)
      if (entry.second == p) return true;
    return false;
  };
  // With fingers on 0 and 1, lifting the first frees 0 and the next press takes it again. With n
  // fingers held, the search ends at n at the latest.
  int id = 0;
  while (taken(id)) ++id;
  fingers_[finger] = id;
  return id;
}

// Window id 0 marks an event tied to no window in particular; it is accepted as well.
bool Window::Mine(std::uint32_t windowId) const { return windowId == 0 || windowId == id(); }

// Returns whether the event was taken, which includes events that are recognised but have no
// effect, such as an unmapped key. Events for another window give false.
bool Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); return true;
    case SDL_WINDOWEVENT: return OnWindowEvent(e.window);
    case SDL_MOUSEMOTION: return OnMouseMotion(e.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return OnMouseButton(e.button);
    case SDL_MOUSEWHEEL: return OnMouseWheel(e.wheel);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return OnFinger(e.tfinger);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return OnKey(e.key);
    case SDL_TEXTINPUT:
      if (!Mine(e.text.windowID)) return false;
      // The committed text replaces the composition, which is cleared first so that it is not left
      // showing beside it.
      TextComposition::Clear();
      Input::QueueText(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      if (!Mine(e.edit.windowID)) return false;
      TextComposition::Set(e.edit.text, e.edit.start);
      return true;
    case SDL_RENDER_TARGETS_RESET: OnRenderReset(false); return true;
    case SDL_RENDER_DEVICE_RESET: OnRenderReset(true); return true;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      if (Engine* engine = Engine::Find()) engine->audio().HandleSdlEvent(e);
      return true;
    default: return false;
  }
}

bool Window::OnWindowEvent(const SDL_WindowEvent& w) {
  if (!Mine(w.windowID)) return false;
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: QueryPixelSize(); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      visible_ = true;
      exposed_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: visible_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Application::SetFocus(false);
      // Keys and buttons held when the focus went are never seen to go up.
      Input::ResetInputAxes();
      // No releases are queued here for these. Forgetting them makes a late release be ignored by
      // OnMouseButton or OnFinger and lets the next press count as a new one.
      buttonsHeld_ = 0;
      fingers_.clear();
      break;
    case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
    default: break;
  }
  return true;
}

bool Window::OnMouseMotion(const SDL_MouseMotionEvent& m) {
  // Mouse events that SDL makes up from touches are refused, as OnFinger handles the touches
  // themselves.
  if (m.which == SDL_TOUCH_MOUSEID || !Mine(m.windowID)) return false;
  // Half a unit is added to aim at the middle of the unit: at two pixels per unit, unit 0 covers
  // pixels 0 and 1 and gives 1.0, the border between them.
  mouse_ = ToScreen(static_cast<float>(m.x) + 0.5f, static_cast<float>(m.y) + 0.5f);
  Input::QueuePointerMove(mouse_);
  return true;
}

bool Window::OnMouseButton(const SDL_MouseButtonEvent& b) {
  if (b.which == SDL_TOUCH_MOUSEID || !Mine(b.windowID)) return false;
  PointerButton button;
  int bit = 0;
  if (!ToButton(b.button, button, bit)) return true;
  bool inside = false;
  mouse_ = ToScreen(static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f, &inside);
  if (b.type == SDL_MOUSEBUTTONDOWN) {
    // Presses beside the screen (the bars around a portrait screen) touch nothing.
    if (!inside || (buttonsHeld_ & bit)) return true;
    buttonsHeld_ |= bit;
    Input::QueuePointerDown(mouse_, button);
  } else {
    // A release whose press began beside the screen, or was forgotten on focus loss, is dropped.
    // One whose press was passed on is sent wherever the mouse is now, so the press does not stay
    // open.
    if (!(buttonsHeld_ & bit)) return true;
    buttonsHeld_ &= ~bit;
    Input::QueuePointerUp(mouse_, button);
  }
  return true;
}

bool Window::OnMouseWheel(const SDL_MouseWheelEvent& w) {
  if (w.which == SDL_TOUCH_MOUSEID || !Mine(w.windowID)) return false;
  float dx = w.preciseX, dy = w.preciseY;
  // The whole steps stand in when the precise amounts are both zero.
  if (dx == 0 && dy == 0) dx = static_cast<float>(w.x), dy = static_cast<float>(w.y);
  // SDL reports reversed signs in this mode, so they are turned back.
  if (w.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
  if (dx == 0 && dy == 0) return true;
  const Vector2 at = ToScreen(static_cast<float>(w.mouseX) + 0.5f, static_cast<float>(w.mouseY) + 0.5f);
  Input::QueueScroll(at, {dx, dy});
  return true;
}

bool Window::OnFinger(const SDL_TouchFingerEvent& f) {
  if (!Mine(f.windowID)) return false;
  bool inside = false;
  // Finger positions are fractions of the window, so 0.25 across 1280 units is unit 320. They are
  // not whole units, hence no half is added.
  const Vector2 at = ToScreen(f.x * static_cast<float>(unitWidth_), f.y * static_cast<float>(unitHeight_), &inside);
  const std::int64_t finger = f.fingerId;
  if (f.type == SDL_FINGERDOWN) {
    // A finger that lands beside the screen gets no pointer number, so its later moves and its
    // lift are dropped below, even if it slides onto the screen.
    if (!inside || fingers_.count(finger)) return true;
    Input::QueuePointerDown(at, PointerButton::Left, FingerPointer(finger, true));
    return true;
  }
  const int pointer = FingerPointer(finger, false);
  if (pointer < 0) return true;
  if (f.type == SDL_FINGERMOTION) {
    Input::QueuePointerMove(at, pointer);
  } else {
    // The number was read before this, so the release still carries it while the next finger may
    // take it.
    fingers_.erase(finger);
    Input::QueuePointerUp(at, PointerButton::Left, pointer);
  }
  return true;
}

bool Window::OnKey(const SDL_KeyboardEvent& k) {
  if (!Mine(k.windowID)) return false;
  const KeyCode key = KeyCodeFromSdl(k.keysym.sym);
  if (key == KeyCode::None) return true;
  if (k.type == SDL_KEYUP) {
    Input::QueueKeyUp(key);
  } else if (!k.repeat || IsEditingKey(key)) {
    // Held editing keys repeat, as on a phone's keyboard; other keys count once.
    Input::QueueKeyDown(key);
  }
  return true;
}

void Window::OnRenderReset(bool deviceLost) {
  // Texture contents may be gone: upload the whole screen again (into a new texture when the
  // device itself was lost).
  if (deviceLost && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  uploadAll_ = true;
  exposed_ = true;
}

// Keeps SDL's text input on exactly while the selected object can take text, and keeps the input
// method informed of where that object is. Called on each pump, it talks to SDL only when
// something differs from last time.
void Window::UpdateTextInput() {
  EventSystem* es = EventSystem::current();
  GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  const bool want = selected && ExecuteEvents::CanHandle<ITextInputHandler>(selected);
  if (want != textInput_) {
    textInput_ = want;
    if (want) {
      SDL_StartTextInput();
      // Forgets the last position, so that the field's rectangle is sent again after a restart
      // even if it has not moved.
      textRect_ = {};
    } else {
      SDL_StopTextInput();
      TextComposition::Clear();
    }
  }
  if (!want) return;
  // The input method shows its candidates next to the field.
  auto* rt = dynamic_cast<RectTransform*>(selected->transform());
  // Without a rectangle text input stays on; only the position is not reported.
  if (!rt) return;
  const Rect r = rt->worldRect();
  const int sw = Canvas::screenWidth(), sh = Canvas::screenHeight();
  const DisplayArea area = displayArea(Screen::isPortrait());
  // Screen y runs up and window y down, so the top edge is yMax and both differences below come
  // out positive.
  const Vector2 topLeft = area.ToWindow({r.xMin(), r.yMax()}, sw, sh);
  const Vector2 bottomRight = area.ToWindow({r.xMax(), r.yMin()}, sw, sh);
  // The reverse of the scale in ToScreen: with 1280 units across 2560 pixels, pixel 400 is unit
  // 200.
  const float ux = pixelWidth_ > 0 ? static_cast<float>(unitWidth_) / static_cast<float>(pixelWidth_) : 1.0f;
  const float uy = pixelHeight_ > 0 ? static_cast<float>(unitHeight_) / static_cast<float>(pixelHeight_) : 1.0f;
  const PixelRect units{static_cast<int>(topLeft.x * ux), static_cast<int>(topLeft.y * uy),
                        static_cast<int>((bottomRight.x - topLeft.x) * ux), static_cast<int>((bottomRight.y - topLeft.y) * uy)};
  if (units == textRect_) return;
  textRect_ = units;
  SDL_Rect sr{units.x, units.y, units.width, units.height};
  SDL_SetTextInputRect(&sr);
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Runs after the queue is drained, so a resize handled just now already counts in the position
  // reported.
  UpdateTextInput();
  const bool awake = Screen::keepAwake();
  if (awake != keepAwake_) {
    keepAwake_ = awake;
    if (awake) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

// Uploads what changed to a texture of the framebuffer's size and draws that scaled into the
// display area. The changed list is enough only while the texture holds the earlier picture; a new
// texture or a render reset forces a full upload.
void Window::Present(const Framebuffer& fb, const std::vector<PixelRect>& changed) {
  if (!renderer_ || !visible_ || fb.width() <= 0 || fb.height() <= 0) return;
  bool whole = uploadAll_;
  uploadAll_ = false;
  if (!texture_ || textureWidth_ != fb.width() || textureHeight_ != fb.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    // RGBA32 means the bytes R, G, B, A in memory order, as the framebuffer stores them.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fb.width(), fb.height());
    if (!texture_) {
      Debug::LogError(std::string("Window: no texture for the screen: ") + SDL_GetError());
      // With texture_ null, the next call tries again and uploads everything.
      textureWidth_ = textureHeight_ = 0;
      return;
    }
    textureWidth_ = fb.width();
    textureHeight_ = fb.height();
    whole = true;
  }
  if (whole) {
    SDL_UpdateTexture(texture_, nullptr, fb.data(), fb.pitch());
  } else {
    for (const PixelRect& c : changed) {
      // Clipping keeps the source pointer and the copied rows within the framebuffer.
      const PixelRect r = c.Intersect(fb.bounds());
      if (r.empty()) continue;
      const SDL_Rect sr{r.x, r.y, r.width, r.height};
      // The source starts at the rectangle's first pixel, for x = 10 at 40 bytes into the row, but
      // the pitch stays that of a full framebuffer row.
      SDL_UpdateTexture(texture_, &sr, fb.Row(r.y) + r.x * 4, fb.pitch());
    }
    // Nothing new and nothing uncovered: what the window shows still stands, so the draw is saved.
    if (changed.empty() && !exposed_) return;
  }
  const PixelRect a = displayArea(Screen::isPortrait()).rect();
  const SDL_Rect dst{a.x, a.y, a.width, a.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // SDL does not keep the back buffer's contents after a present, so each draw starts from black,
  // which also paints the bars around the display area.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  exposed_ = false;
}

}  // namespace engine
