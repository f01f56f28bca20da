#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/KeyCode.h"
#include "engine/runtime/Math.h"
#include "engine/window/DisplayArea.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/PixelRect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace engine {

// The SDL2 window the app runs in: it shows the framebuffer the renderer draws, and turns what
// the person does into the engine's input. Mouse and touch become pointer events, the wheel
// scroll events, keys key events (Escape and the device back key both are the back key), typed
// and composed text text input for the selected field; focus changes go to Application::SetFocus,
// closing the window to Application::Quit, audio device changes to the engine's audio.
//
// The screen the app sees is the window's display area (see DisplayArea) in pixels.
// Main thread only; one window at a time.
class Window {
 public:
  struct Options {
    std::string title = "Quendle";
    int width = 1280, height = 720;  // in window units (pixels, less on a high-density display)
    bool resizable = true;
  };

  // Opens the window. Without a display (no DISPLAY or WAYLAND_DISPLAY, SDL video not starting,
  // or SDL finding only its offscreen or dummy driver when none was asked for) it logs one line
  // saying so and returns null, so the caller can run headless instead.
  static std::unique_ptr<Window> Open(const Options& options);
  static std::unique_ptr<Window> Open() { return Open(Options{}); }
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes every pending SDL event (see HandleEvent), then starts or stops text input for the
  // selected object and follows Screen::keepAwake.
  void PumpEvents();
  // One event; returns whether it was one the window deals with.
  bool HandleEvent(const SDL_Event& event);

  // The window's size in pixels and where the screen shows in it, for the current orientation.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  DisplayArea displayArea(bool portrait) const { return DisplayArea(pixelWidth_, pixelHeight_, portrait); }

  // Shows fb in the display area. Only the changed areas are uploaded; with none and nothing
  // exposed since the last call, nothing is done at all.
  void Present(const Framebuffer& fb, const std::vector<PixelRect>& changed);
  // Whether anything of the window can be seen (not minimised or hidden).
  bool visible() const { return visible_; }
  bool textInputActive() const { return textInput_; }
  std::uint32_t id() const;
  SDL_Window* sdlWindow() const { return window_; }
  // The name of SDL's video driver and of the renderer in use ("x11", "opengl", ...).
  std::string videoDriver() const;
  std::string rendererName() const;

  void SetTitle(const std::string& title);
  // Changes the window's size (window units), as the person dragging its border would.
  void SetSize(int width, int height);

 private:
  Window() = default;
  void QueryPixelSize();
  // A window position (window units) to a screen point, and whether it lies on the screen.
  Vector2 ToScreen(float x, float y, bool* inside = nullptr) const;
  void UpdateTextInput();
  int FingerPointer(std::int64_t finger, bool press);
  // Events of other windows are not ours (0: of no window in particular).
  bool Mine(std::uint32_t windowId) const;
  // One handler per kind of event; each returns whether the event was ours.
  bool OnWindowEvent(const SDL_WindowEvent& w);
  bool OnMouseMotion(const SDL_MouseMotionEvent& m);
  bool OnMouseButton(const SDL_MouseButtonEvent& b);
  bool OnMouseWheel(const SDL_MouseWheelEvent& w);
  bool OnFinger(const SDL_TouchFingerEvent& f);
  bool OnKey(const SDL_KeyboardEvent& k);
  void OnRenderReset(bool deviceLost);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  int unitWidth_ = 0, unitHeight_ = 0;    // window units
  int pixelWidth_ = 0, pixelHeight_ = 0;  // drawable pixels
  bool visible_ = true;
  bool exposed_ = true;  // the window must be drawn again even when nothing changed
  bool uploadAll_ = false;
  bool textInput_ = false;
  bool keepAwake_ = false;
  PixelRect textRect_;
  int buttonsHeld_ = 0;
  Vector2 mouse_;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
};

// The engine key for an SDL key code; KeyCode::None for keys the engine does not name.
KeyCode KeyCodeFromSdl(std::int32_t sdlKey);

}  // namespace engine
