/*
 * Builds UI objects from JSON templates and checks that components, their fields and the resulting
 * layout come out as written. One test looks up the registered type names that templates rely on.
 * The main one parses a screen, instantiates it, lets a frame run the layout and then compares
 * rects, before doing the same with a copy of the live object. The last one feeds in a wrong enum
 * name and reads the error message.
 */
#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiInput.h"

namespace engine {
namespace {

using GuiComponentsTest = testing::EngineTest;

// The numbers are chosen to be followed by hand. On a 1920 x 1080 screen both axes give 1.5 times
// the reference resolution, so the match value of 0.5 cannot change the scale. The list stretches
// across the canvas less 40 units, and its height is left to the fitter.
constexpr const char* kScreen = R"({"template": {
  "name": "Screen",
  "rect": {},
  "components": [
    {"type": "Canvas", "sortingOrder": 4},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
     "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5}
  ],
  "children": [
    {"name": "List",
     "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-40, 0],
              "anchoredPosition": [0, -20]},
     "components": [
       {"type": "Graphic", "color": "#FF000080", "raycastTarget": false},
       {"type": "VerticalLayoutGroup", "padding": {"left": 10, "top": 5}, "spacing": 8,
        "childAlignment": "UpperCenter", "childForceExpandHeight": false},
       {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
       {"type": "CanvasGroup", "alpha": 0.5}
     ],
     "children": [
       {"name": "Row", "rect": {}, "components": [{"type": "LayoutElement", "preferredHeight": 60}]},
       {"name": "Row", "rect": {}, "components": [{"type": "LayoutElement", "preferredHeight": 40}]}
     ]},
    {"name": "Cards", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [100, 80], "constraint": "FixedRowCount",
                     "constraintCount": 2, "startCorner": "LowerRight"}]}
  ]}})";

TEST_F(GuiComponentsTest, EveryUiTypeIsRegisteredByItsName) {
  for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "GraphicRaycaster", "Graphic", "CanvasGroup",
                           "Mask", "RectMask2D", "LayoutElement", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                           "GridLayoutGroup", "ContentSizeFitter", "EventSystem"}) {
    const ComponentRegistry::Type* t = ComponentRegistry::Find(name);
    // Has to stop the test on a missing type, because the next line dereferences the pointer.
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->isTransform, std::string(name) == "RectTransform") << name;
  }
}

TEST_F(GuiComponentsTest, TemplateFieldsBuildALaidOutScreen) {
  // Set before the screen is built, as the scale factor is read below without a frame in between.
  Canvas::SetScreenSize(1920, 1080);
  auto tpl = Template::Parse(kScreen, "Screen.json", "Screen");
  GameObject* screen = Instantiate(tpl);
  auto* canvas = screen->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder(), 4);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  GameObject* list = screen->Find("List");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->GetComponent<Graphic>()->raycastTarget());
  // The 0.5 comes from the CanvasGroup on the same object. The colour's own alpha, 128/255 or
  // about 0.502, is not part of it.
  EXPECT_FLOAT_EQ(list->GetComponent<Graphic>()->inheritedAlpha(), 0.5f);
  auto* group = list->GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(group->padding().left, 10);
  EXPECT_EQ(group->childAlignment(), TextAnchor::UpperCenter);
  auto* grid = screen->Find("Cards")->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->startCorner(), GridLayoutGroup::Corner::LowerRight);
  EXPECT_EQ(grid->constraint(), GridLayoutGroup::Constraint::FixedRowCount);

  // The fitter and the layout group take effect during the frame, so the rects are read only after
  // it.
  StepFrames(1);
  auto* rt = dynamic_cast<RectTransform*>(list->transform());
  // Top padding 5, rows of 60 and 40 and one gap of 8 make 113. No bottom padding is given, so
  // none is added.
  EXPECT_FLOAT_EQ(rt->rect().height, 5 + 60 + 8 + 40);
  // The canvas is 1920 / 1.5 = 1280 units wide, less the 40 of sizeDelta.
  EXPECT_FLOAT_EQ(rt->rect().width, 1240);
  auto corners = rt->GetWorldCorners();
  // The offset of 20 units becomes 30 pixels at scale 1.5, which puts the top edge at 1050.
  EXPECT_NEAR(corners[1].y, 1080 - 20 * 1.5f, 1e-3);  // top edge, in screen pixels

  // A copy of the live screen keeps the same rects and settings.
  GameObject* copy = Instantiate(screen);
  StepFrames(1);
  auto* copyRt = dynamic_cast<RectTransform*>(copy->Find("List")->transform());
  EXPECT_EQ(copyRt->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(copyRt->sizeDelta().x, -40);
  // The height is worked out again for the copy, so its rows and their LayoutElements must have
  // been copied as well.
  EXPECT_FLOAT_EQ(copyRt->rect().height, 5 + 60 + 8 + 40);
  EXPECT_EQ(copy->Find("List")->GetComponent<VerticalLayoutGroup>()->spacing(), 8);
}

TEST_F(GuiComponentsTest, BadEnumNameNamesTheField) {
  // Parsing accepts the unknown name; the error arises only in Instantiate, which is why this call
  // stands outside the try block.
  auto tpl = Template::Parse(
      R"({"template": {"rect": {}, "components": [{"type": "ContentSizeFitter", "verticalFit": "Huge"}]}})",
      "Bad.json", "Bad");
  try {
    Instantiate(tpl);
    FAIL() << "no error";
  } catch (const TemplateError& e) {
    // The message has to name the field at fault and also list a valid choice, so that the
    // template's writer can correct it.
    EXPECT_NE(std::string(e.what()).find("verticalFit"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("PreferredSize"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
