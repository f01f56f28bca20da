/*
 * Queues pointer, scroll, text and key events on Input and steps the current engine so that they
 * are handled. Before queueing, the helpers call Ready, which makes sure of an event system and
 * brings layouts up to date. Click and ClickLink first choose a screen point and then share
 * PressAt, whose raycast decides their result. When they find nothing to press they still step one
 * frame, so time moves on in either case.
 */
#include "engine/testing/UiInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Input.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"

namespace engine::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void Step() { Engine::Get().Step(kFrame); }

void Ready() {
  EventSystem::Ensure();
  Canvas::ForceUpdateCanvases();
}

// With a null target, whatever the raycast finds counts as a hit. The events are sent even when
// the result will be false, so an object covering the target receives the press.
bool PressAt(Vector2 p, const GameObject* target) {
  Ready();
  // Decided before the frames run: the press may destroy what it hit.
  GameObject* go = EventSystem::Raycast(p).gameObject.get();
  bool hit = target ? go && go->IsChildOf(target) : go != nullptr;
  Input::QueuePointerMove(p);
  Input::QueuePointerDown(p);
  Step();
  Input::QueuePointerUp(p);
  Step();
  return hit;
}

}  // namespace

Vector2 ScreenCenterOf(const GameObject* go) {
  auto* rt = go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
  if (!rt) return {};
  Canvas::ForceUpdateCanvases();
  // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 50) and (300, 150)
  // give (200, 100).
  auto c = rt->GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

bool Click(const GameObject* go) {
  if (!go || !go->activeInHierarchy() || !dynamic_cast<const RectTransform*>(go->transform())) {
    // Still one frame, as a tap on nothing would take.
    Step();
    return false;
  }
  return PressAt(ScreenCenterOf(go), go);
}

bool ClickAt(Vector2 screenPoint) { return PressAt(screenPoint, nullptr); }

bool ClickLink(const Text* label, std::string_view linkId) {
  auto* rt = label ? dynamic_cast<const RectTransform*>(label->gameObject()->transform()) : nullptr;
  int link = -1;
  if (rt) {
    const auto& links = label->linkInfo();
    for (std::size_t i = 0; i < links.size() && link < 0; ++i)
      if (links[i].id == linkId) link = static_cast<int>(i);
  }
  if (!rt || link < 0 || !label->gameObject()->activeInHierarchy()) {
    Step();
    return false;
  }
  Canvas::ForceUpdateCanvases();
  auto c = rt->GetWorldCorners();
  // Scans from the top row down, left to right, on a 2 pixel grid that starts 1 pixel inside the
  // edges, and presses the first point the label assigns to this link. A 100 by 20 rect has at
  // most 50 x 10 = 500 points to test.
  for (float y = c[2].y - 1; y > c[0].y; y -= 2)
    for (float x = c[0].x + 1; x < c[2].x; x += 2)
      if (label->FindIntersectingLink({x, y}) == link) return PressAt({x, y}, label->gameObject());
  Step();
  return false;
}

void Drag(Vector2 from, Vector2 to, double seconds) {
  Ready();
  Input::QueuePointerMove(from);
  Input::QueuePointerDown(from);
  Step();
  // The default 0.25 s gives 15 moves, with t running from 1/15 to 1, so the last move reaches the
  // end before the release. A zero length still makes one move, straight to the end.
  int frames = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    Input::QueuePointerMove(Vector2::Lerp(from, to, t));
    Step();
  }
  Input::QueuePointerUp(to);
  Step();
}

void PointerDown(Vector2 p) {
  Ready();
  Input::QueuePointerMove(p);
  Input::QueuePointerDown(p);
  Step();
}

void PointerUp(Vector2 p) {
  Ready();
  Input::QueuePointerUp(p);
  Step();
}

void PointerMove(Vector2 p) {
  Ready();
  Input::QueuePointerMove(p);
  Step();
}

void Scroll(Vector2 p, Vector2 delta) {
  Ready();
  Input::QueueScroll(p, delta);
  Step();
}

void Type(std::string_view text) {
  Ready();
  std::string run;
  // Plain characters gather into one run, which is queued before a special key to keep the typed
  // order: "ab\bc" queues "ab", Backspace down and up, then "c", all handled in the single step at
  // the end.
  auto flush = [&] {
    if (!run.empty()) Input::QueueText(run);
    run.clear();
  };
  for (char ch : text) {
    if (ch == '\n' || ch == '\b') {
      flush();
      KeyCode key = ch == '\n' ? KeyCode::Return : KeyCode::Backspace;
      Input::QueueKeyDown(key);
      Input::QueueKeyUp(key);
    } else {
      run += ch;
    }
  }
  flush();
  Step();
}

void PressKey(KeyCode key) {
  Ready();
  Input::QueueKeyDown(key);
  // The step between down and up gives the key one frame in which it is held.
  Step();
  Input::QueueKeyUp(key);
  Step();
}

void PressBack() { PressKey(KeyCode::Escape); }

}  // namespace engine::testing
