/*
 * Checks which graphics a canvas lists for drawing and in what order, how canvases sort among
 * themselves, and how a graphic reports changes to a renderer. Names and CanvasNames turn the
 * lists into object names, so one comparison covers both content and order. The lists are read
 * straight after a change to the tree and must be right without a frame in between; the deferred
 * Destroy is the exception and needs one stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> out;
  for (Graphic* g : graphics) out.push_back(g->gameObject()->name);
  return out;
}

// Runs from back to front: a canvas later in the list is drawn over the earlier ones.
std::vector<std::string> CanvasNames() {
  std::vector<std::string> out;
  for (Canvas* c : Canvas::SortedCanvases()) out.push_back(c->gameObject()->name);
  return out;
}

using CanvasTest = UiTest;

TEST_F(CanvasTest, RootCanvasCoversTheScreen) {
  EXPECT_TRUE(canvas()->isRootCanvas());
  EXPECT_EQ(canvas()->pixelRect(), Rect(0, 0, 1280, 720));
  auto c = Rt(canvasObject())->GetWorldCorners();
  EXPECT_EQ(c[0], Vector3(0, 0, 0));
  EXPECT_EQ(c[2], Vector3(1280, 720, 0));
  int changes = 0;
  Canvas::screenSizeChanged().Add([&] { ++changes; });
  Canvas::SetScreenSize(800, 600);
  Canvas::SetScreenSize(800, 600);
  Canvas::SetScreenSize(0, 600);  // refused
  // One notice for three calls: repeating 800x600 changes nothing, and the refused size leaves the
  // old one in place.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Rt(canvasObject())->rect().size(), Vector2(800, 600));
}

TEST_F(CanvasTest, GraphicsDrawInTreeOrderWithNestedCanvasesInline) {
  GameObject* a = MakeBox("A", canvasObject(), {0, 0}, {10, 10});
  MakeBox("A1", a, {0, 0}, {10, 10});
  GameObject* nested = MakeRect("Nested", canvasObject(), {0, 0}, {10, 10});
  nested->AddComponent<Canvas>();
  MakeBox("N1", nested, {0, 0}, {10, 10});
  MakeBox("B", canvasObject(), {0, 0}, {10, 10});
  EXPECT_EQ(Names(canvas()->orderedGraphics()), (std::vector<std::string>{"A", "A1", "N1", "B"}));
  EXPECT_EQ(a->GetComponent<Graphic>()->canvas(), canvas());
  // N1 is drawn from the root's list, yet its canvas() is the nearest canvas above it, the nested
  // one.
  EXPECT_EQ(nested->GetChild(0)->GetComponent<Graphic>()->canvas(), nested->GetComponent<Canvas>());

  // Sibling order is draw order; hidden objects and disabled canvases draw nothing.
  a->SetSiblingIndex(2);
  // The children were A, Nested, B and are now Nested, B, A. A1 moves along with its parent.
  EXPECT_EQ(Names(canvas()->orderedGraphics()), (std::vector<std::string>{"N1", "B", "A", "A1"}));
  nested->GetComponent<Canvas>()->SetEnabled(false);
  a->GetChild(0)->SetActive(false);
  EXPECT_EQ(Names(canvas()->orderedGraphics()), (std::vector<std::string>{"B", "A"}));
  // Depth is the place in a draw list, and -1 marks a graphic that is in none.
  EXPECT_EQ(a->GetChild(0)->GetComponent<Graphic>()->depth(), -1);
}

TEST_F(CanvasTest, CanvasesSortByLayerThenOrderThenEnabling) {
  MakeCanvas("Top", 10);
  MakeCanvas("Same", 0);  // enabled after "Canvas" with the same order: above it
  GameObject* popup = MakeCanvas("Popup", -5);
  // Popup has a lower order than the other canvases so far, so its place at the end can come from
  // the layer alone.
  popup->GetComponent<Canvas>()->SetSortingLayerName("Popup");
  // The app's "Popup" layer is over "Default", whatever the orders.
  EXPECT_EQ(CanvasNames(), (std::vector<std::string>{"Canvas", "Same", "Top", "Popup"}));
  GameObject* toast = MakeCanvas("Toast", -9);
  toast->GetComponent<Canvas>()->SetSortingLayerName("Toast");
  EXPECT_EQ(CanvasNames(), (std::vector<std::string>{"Toast", "Canvas", "Same", "Top", "Popup"}));  // unknown = Default
  // The position in this list is the layer's rank. Toast's layer name becomes known, and its
  // canvas goes from the bottom to the top without being touched.
  Canvas::SetSortingLayers({"Default", "Popup", "Toast"});
  EXPECT_EQ(CanvasNames(), (std::vector<std::string>{"Canvas", "Same", "Top", "Popup", "Toast"}));
  toast->GetComponent<Canvas>()->SetEnabled(false);

  // A nested canvas that overrides sorting draws on its own among the roots.
  GameObject* tab = MakeRect("Tab", canvasObject(), {0, 0}, {10, 10});
  auto* tabCanvas = tab->AddComponent<Canvas>();
  MakeBox("TabImage", tab, {0, 0}, {10, 10});
  tabCanvas->SetOverrideSorting(true);
  // Order 20 puts Tab over Top's 10, but it is still in the Default layer and so stays below
  // Popup.
  tabCanvas->SetSortingOrder(20);
  EXPECT_EQ(CanvasNames(), (std::vector<std::string>{"Canvas", "Same", "Top", "Tab", "Popup"}));
  // While it sorts on its own, the image is in the tab's list and not in the root's. Turning the
  // override off moves it back, so it is never drawn twice.
  EXPECT_TRUE(canvas()->orderedGraphics().empty());
  EXPECT_EQ(Names(tabCanvas->orderedGraphics()), (std::vector<std::string>{"TabImage"}));
  tabCanvas->SetOverrideSorting(false);
  EXPECT_EQ(Names(canvas()->orderedGraphics()), (std::vector<std::string>{"TabImage"}));
  EXPECT_TRUE(tabCanvas->orderedGraphics().empty());
}

TEST_F(CanvasTest, DestroyedGraphicsLeaveTheDrawList) {
  GameObject* a = MakeBox("A", canvasObject(), {0, 0}, {10, 10});
  MakeBox("B", canvasObject(), {0, 0}, {10, 10});
  EXPECT_EQ(canvas()->orderedGraphics().size(), 2u);
  DestroyImmediate(a);
  EXPECT_EQ(Names(canvas()->orderedGraphics()), (std::vector<std::string>{"B"}));
  // A is gone at once after DestroyImmediate, so the first child is now B.
  GameObject* b = canvasObject()->GetChild(0);
  Destroy(b);
  StepFrames(1);
  EXPECT_TRUE(canvas()->orderedGraphics().empty());
}

TEST_F(CanvasTest, GraphicMeshAndDirtyFlagsForTheRenderer) {
  GameObject* box = MakeBox("Box", canvasObject(), {10, 20}, {30, 40});
  auto* g = box->GetComponent<Graphic>();
  EXPECT_TRUE(g->verticesDirty());
  // GetMesh rebuilds the mesh and clears the dirty flag, so the flag has to be checked before this
  // call and again after it. The box is a quad: four vertices, and six indices for two triangles.
  const VertexHelper& mesh = g->GetMesh();
  ASSERT_EQ(mesh.currentVertCount(), 4);
  EXPECT_EQ(mesh.currentIndexCount(), 6);
  EXPECT_EQ(mesh.vertices()[2].position, Vector2(30, 40));  // local space, pivot at the corner
  EXPECT_FALSE(g->verticesDirty());
  auto count = g->changeCount();
  Rt(box)->SetSizeDelta({50, 40});
  EXPECT_TRUE(g->verticesDirty());
  g->SetColor({1, 0, 0, 1});
  EXPECT_GT(g->changeCount(), count);
  EXPECT_EQ(g->GetMesh().vertices()[0].color, Color(1, 0, 0, 1));
  Affine2D m = Rt(box)->worldMatrix();
  // The vertices are in local space. The corner (50, 40) plus the box position (10, 20) gives (60,
  // 60).
  EXPECT_EQ(m.Apply(g->GetMesh().vertices()[2].position), Vector2(60, 60));
  ASSERT_EQ(canvas()->orderedGraphics().size(), 1u);
  EXPECT_TRUE(g->ShouldDraw());
}

TEST_F(CanvasTest, GraphicOnAPlainTransformWarnsAndDrawsNothing) {
  GameObject* plain = GameObject::Create("Plain", canvasObject());
  // The component is still added; without a rect it has no area to draw, so it gets a warning and
  // no place in the list.
  plain->AddComponent<Graphic>();
  EXPECT_TRUE(log_->Contains("needs a RectTransform", LogType::Warning));
  EXPECT_TRUE(canvas()->orderedGraphics().empty());
}

}  // namespace
}  // namespace engine
