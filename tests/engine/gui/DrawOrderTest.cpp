#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

// The draw list a fresh walk of the tree gives: graphics of shown objects in tree order, nested
// canvases inline unless disabled (nothing of theirs) or sorting on their own (their own list).
void Walk(const GameObject* go, bool top, std::vector<const Graphic*>& out) {
  if (!go->activeInHierarchy()) return;
  if (!top) {
    if (auto* c = go->GetComponent<Canvas>()) {
      if (!c->isActiveAndEnabled() || c->overrideSorting()) return;
    }
  }
  for (auto* g : go->GetComponents<Graphic>()) {
    if (g->isActiveAndEnabled()) {
      out.push_back(g);
      break;  // the first enabled graphic of an object is the one drawn
    }
  }
  for (std::size_t i = 0; i < go->childCount(); ++i) Walk(go->GetChild(i), false, out);
}

std::string Describe(const std::vector<const Graphic*>& list) {
  std::string s;
  for (const Graphic* g : list) s += (g ? g->gameObject()->name : std::string("null")) + " ";
  return s;
}

using DrawOrderTest = UiTest;

// Long runs of random changes to a tree of boxes (moves to other parents, sibling moves, objects
// hidden and shown, graphics switched, added and destroyed, objects destroyed, nested canvases
// switched or made to sort on their own), with the draw lists read between them: each matches a
// fresh walk, each listed graphic knows its place, and a hit test finds the topmost box at a point.
TEST_F(DrawOrderTest, EveryDrawListMatchesAFreshWalkOfTheTree) {
  std::mt19937 random(11);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<GameObject*> nodes{canvasObject()};
  std::vector<Canvas*> nested;
  int made = 0;
  auto make = [&](GameObject* parent) {
    GameObject* go = MakeBox("N" + std::to_string(made++), parent, {float(pick(600)), float(pick(400))}, {200, 150});
    nodes.push_back(go);
    return go;
  };
  for (int i = 0; i < 40; ++i) make(nodes[pick(nodes.size())]);
  for (int i = 0; i < 3; ++i) {
    GameObject* host = nodes[1 + pick(nodes.size() - 1)];
    if (!host->GetComponent<Canvas>()) nested.push_back(host->AddComponent<Canvas>());
  }

  for (int step = 0; step < 800; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    GameObject* node = nodes[1 + pick(nodes.size() - 1)];
    switch (pick(10)) {
      case 0: {
        GameObject* parent = nodes[pick(nodes.size())];
        if (parent != node && !parent->transform()->IsChildOf(node->transform())) node->SetParent(parent, false);
        break;
      }
      case 1: node->transform()->SetSiblingIndex(static_cast<int>(pick(4))); break;
      case 2: node->SetActive(!node->activeSelf()); break;
      case 3:
        if (auto* g = node->GetComponent<Graphic>()) g->SetEnabled(!g->enabled());
        break;
      case 4:
        if (auto* g = node->GetComponent<Graphic>())
          DestroyImmediate(g);
        else
          node->AddComponent<Graphic>();
        break;
      case 5:
        if (!nested.empty()) {
          Canvas* c = nested[pick(nested.size())];
          if (pick(2))
            c->SetEnabled(!c->enabled());
          else
            c->SetOverrideSorting(!c->overrideSorting());
        }
        break;
      case 6:
        if (node->childCount() == 0 && !node->GetComponent<Canvas>() && nodes.size() > 20) {
          std::erase(nodes, node);
          DestroyImmediate(node);
        } else {
          make(node);
        }
        break;
      case 7: StepFrames(1); break;
      default: make(nodes[pick(nodes.size())]); break;
    }
    if (pick(3) == 0) continue;  // changes pile up between reads

    // Hit test first: the boxes of a list rebuilt without a read must still be right.
    Vector2 point{float(pick(800)), float(pick(560))};
    RaycastResult hit = EventSystem::Raycast(point);

    std::vector<const Graphic*> want;
    Walk(canvasObject(), true, want);
    const std::vector<Graphic*>& list = canvas()->orderedGraphics();
    std::vector<const Graphic*> got(list.begin(), list.end());
    ASSERT_EQ(Describe(got), Describe(want));
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i]->depth(), static_cast<int>(i));
    // What the main list left out is listed nowhere, unless a canvas sorting on its own holds it.
    std::vector<const Graphic*> ownSorted;
    for (Canvas* c : nested)
      if (c->isActiveAndEnabled() && c->overrideSorting())
        for (Graphic* g : c->orderedGraphics()) ownSorted.push_back(g);
    for (GameObject* n : nodes) {
      auto* g = n->GetComponent<Graphic>();
      if (!g || std::find(want.begin(), want.end(), g) != want.end() ||
          std::find(ownSorted.begin(), ownSorted.end(), g) != ownSorted.end())
        continue;
      ASSERT_EQ(g->depth(), -1) << n->name;
      ASSERT_FALSE(g->ShouldDraw()) << n->name;
    }

    // The topmost box of the main list under the point, unless a canvas sorting on its own above
    // holds one there.
    const Graphic* top = nullptr;
    for (const Graphic* g : want)
      if (g->Raycast(point)) top = g;
    bool overOwnSorting = false;
    for (Canvas* c : nested) {
      if (!c->isActiveAndEnabled() || !c->overrideSorting()) continue;
      for (Graphic* g : c->orderedGraphics())
        if (g->Raycast(point)) overOwnSorting = true;
    }
    if (!overOwnSorting) ASSERT_EQ(hit.graphic.get(), top) << point.x << "," << point.y;
  }
}

}  // namespace
}  // namespace engine
