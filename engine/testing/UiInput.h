#pragma once

#include <string_view>

#include "engine/gui/KeyCode.h"
#include "engine/runtime/Math.h"

namespace engine {
class GameObject;
class Text;
}

namespace engine::testing {

// Input as a learner gives it, through the same queue and routing as the window. Each helper
// steps the running engine (1/60 s frames) so that the events are delivered; an event system is
// made when there is none. Screen points are pixels with y up.

// The centre of the object's rect on the screen (layouts brought up to date first).
Vector2 ScreenCenterOf(const GameObject* go);
// Press and release at the object's centre, one frame apart, then one more frame. Returns whether
// the press hit the object or one of its children (false when something covers it, or when it
// is inactive or has no rect).
bool Click(const GameObject* go);
// Press and release on a point of the label's first link whose identifier is linkId (the value
// of <link=...>), found by the label's own hit test. False when there is no such link, no point
// of the label lies on it, or the press missed the label.
bool ClickLink(const Text* label, std::string_view linkId);
// The same at a screen point; returns whether anything that takes input was hit.
bool ClickAt(Vector2 screenPoint);
// Presses at from, moves the pointer to to over the given time (one move per frame), releases.
void Drag(Vector2 from, Vector2 to, double seconds = 0.25);
// A press or a release alone, then one frame.
void PointerDown(Vector2 screenPoint);
void PointerUp(Vector2 screenPoint);
void PointerMove(Vector2 screenPoint);
void Scroll(Vector2 screenPoint, Vector2 delta);
// Text to the selected object, one frame; '\n' is the Return key and '\b' Backspace.
void Type(std::string_view text);
// A key press and release, one frame each.
void PressKey(KeyCode key);
// The device's back key (Escape): Input::GetKeyDown(KeyCode::Escape) holds in the first frame.
void PressBack();

}  // namespace engine::testing
