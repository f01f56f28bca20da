#pragma once

#include <string>

#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiInput.h"

namespace engine::testing {

// An engine test with a 1280 x 720 screen, an event system and a root canvas at scale 1, so
// canvas units are screen pixels (origin bottom-left).
class UiTest : public EngineTest {
 protected:
  void SetUp() override;

  GameObject* canvasObject() const { return canvasObject_; }
  Canvas* canvas() const { return canvas_; }

  static RectTransform* Rt(const GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
  // A UI object with a rect pinned to the bottom-left corner of its parent's rect at pos (the
  // rect's lower-left corner) with the given size. Under the canvas, pos is in screen pixels.
  static GameObject* MakeRect(std::string name, GameObject* parent, Vector2 pos, Vector2 size);
  // The same with a graphic (a plain coloured quad) that takes hits.
  static GameObject* MakeBox(std::string name, GameObject* parent, Vector2 pos, Vector2 size);
  // A UI object stretched over its parent's whole rect.
  static GameObject* MakeStretched(std::string name, GameObject* parent, bool withGraphic);
  // A vertical scroll view with a graphic and a clipping mask, its lower-left corner at pos,
  // over a content of the given height anchored at its top (the list starts at its top).
  static ScrollRect* MakeVerticalList(std::string name, GameObject* parent, Vector2 pos, Vector2 size,
                                      float contentHeight);
  // A further root canvas at a sorting order.
  static GameObject* MakeCanvas(std::string name, int sortingOrder);

 private:
  GameObject* canvasObject_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine::testing
