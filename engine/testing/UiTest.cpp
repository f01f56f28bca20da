/*
 * Adds a screen of fixed size, an event system and a root canvas to the engine fixture, and offers
 * builders for small UI trees. The base SetUp has to run first, as it creates the engine that the
 * rest relies on. The builders stack on each other: a vertical list starts as a box, and a box is
 * a rect with a graphic. They hand back raw pointers, which the caller doesn't own.
 */
#include "engine/testing/UiTest.h"

#include "engine/gui/EventSystem.h"
#include "engine/gui/RectMask2D.h"
#include "engine/runtime/GameObject.h"

namespace engine::testing {

void UiTest::SetUp() {
  EngineTest::SetUp();
  Canvas::SetScreenSize(1280, 720);
  EventSystem::Ensure();
  canvasObject_ = MakeCanvas("Canvas", 0);
  canvas_ = canvasObject_->GetComponent<Canvas>();
}

GameObject* UiTest::MakeRect(std::string name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name), parent);
  RectTransform* rt = Rt(go);
  // A zero pivot with both anchors at the parent's bottom-left makes pos the rect's own lower-left
  // corner.
  rt->SetPivot({0, 0});
  rt->SetRectValues({0, 0}, {0, 0}, pos, size);
  return go;
}

GameObject* UiTest::MakeBox(std::string name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* go = MakeRect(std::move(name), parent, pos, size);
  go->AddComponent<Graphic>();
  return go;
}

GameObject* UiTest::MakeStretched(std::string name, GameObject* parent, bool withGraphic) {
  GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name), parent);
  // Anchors at opposite corners with zero offset and zero extra size make the rect follow its
  // parent when that is resized.
  Rt(go)->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
  if (withGraphic) go->AddComponent<Graphic>();
  return go;
}

ScrollRect* UiTest::MakeVerticalList(std::string name, GameObject* parent, Vector2 pos, Vector2 size,
                                     float contentHeight) {
  GameObject* view = MakeBox(std::move(name), parent, pos, size);
  view->AddComponent<RectMask2D>();
  RectTransform* content = Rt(GameObject::CreateWith<RectTransform>("Content", view));
  // With pivot and anchors at the top edge, extra height grows downwards, while the width follows
  // the view. A content height of 1000 in a view 300 high leaves 700 to scroll.
  content->SetPivot({0.5f, 1});
  content->SetRectValues({0, 1}, {1, 1}, {0, 0}, {0, contentHeight});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  return scroll;
}

GameObject* UiTest::MakeCanvas(std::string name, int sortingOrder) {
  GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name));
  auto* c = go->AddComponent<Canvas>();
  c->SetSortingOrder(sortingOrder);
  return go;
}

}  // namespace engine::testing
