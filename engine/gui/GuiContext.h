#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Input.h"
#include "engine/gui/KeyCode.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace engine {

class Canvas;
class Engine;
class EventSystem;
class LayoutGroup;
class RectTransform;

namespace detail {

// Keys, buttons and text of the current frame.
struct InputState {
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  std::bitset<kKeys> held, down, up;
  std::array<int, 3> buttonsHeld{};  // pointers holding each button
  std::array<bool, 3> buttonDown{}, buttonUp{};
  Vector2 pointerPosition;
  Vector2 scrollDelta;
  std::string text;

  void BeginFrame();
  void Apply(const InputEvent& e);
  void Reset();
};

// The UI state of one engine: screen, canvases, pending layout and rect updates, input queue and
// event systems. Made on first use and kept alive by the two frame systems it adds, so it lives
// exactly as long as its engine.
struct GuiContext {
  // The context of the running engine; null without an engine (or when create is false and
  // there is none yet).
  static GuiContext* Current(bool create = true);
  ~GuiContext();

  // Layout rebuilds, canvas sorting, rect updates and draw lists, in that order.
  void PerformUpdate();
  void InputPhase();
  void SortCanvases();
  // World placement is computed on demand: before a hit test the boxes of the graphics below
  // the rects moved since the last one catch up.
  void RefreshHitBoxes();
  int SortingLayerIndex(const std::string& name) const;

  Engine* engine = nullptr;
  int screenWidth = 1280, screenHeight = 720;
  Event<> screenSizeChanged;
  Event<int, int>::Token screenToken = 0;  // follows the device screen's size

  std::vector<Canvas*> canvases;  // enabled
  std::vector<Canvas*> sorted;    // sorting canvases, bottom first
  bool canvasOrderDirty = true;
  std::uint64_t enableSequence = 0;
  // The app's sorting layers, bottom first: popups over everything else.
  std::vector<std::string> sortingLayers{"Default", "Popup"};

  std::vector<Ref<RectTransform>> worldChanged;  // rects whose placement changed since the last hit test
  std::vector<Ref<RectTransform>> layoutQueue;
  RectTransform* rebuildingRoot = nullptr;
  std::vector<LayoutGroup*> groups;  // enabled groups whose children changed since the last look
  std::uint64_t childrenCheckedFrame = static_cast<std::uint64_t>(-1);
  bool updating = false;

  InputState input;
  std::vector<InputEvent> queue;
  std::vector<EventSystem*> eventSystems;  // enabled, last = current
};

}  // namespace detail
}  // namespace engine
