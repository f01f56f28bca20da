#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/HorizontalLayoutGroup.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Text.h"
#include "engine/gui/Texture2D.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

// A board like the app's: a fitted column of rows, each row an icon beside a column of a name,
// a wrapping body text and a footer of small parts, every level a layout group.
struct Board {
  GameObject* panel = nullptr;
  GameObject* content = nullptr;
  std::vector<GameObject*> rows;

  GameObject* Part(int row, const char* path) const { return rows[static_cast<std::size_t>(row)]->Find(path); }
  Text* TextAt(int row, const char* path) const { return Part(row, path)->GetComponent<Text>(); }
  LayoutElement* ElementAt(int row, const char* path) const { return Part(row, path)->GetComponent<LayoutElement>(); }
};

constexpr int kRows = 12;

std::string BodyOf(int i) {
  std::string s = "Row " + std::to_string(i) + ":";
  for (int w = 0; w < 3 + (i * 7) % 11; ++w) s += " words";
  return s;
}

GameObject* MakeUi(const std::string& name, GameObject* parent) { return GameObject::CreateWith<RectTransform>(name, parent); }

RectTransform* Rt(const GameObject* go) { return RectTransform::Of(go); }

// A rect of a fixed size with its lower-left corner at pos in its parent.
GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* go = MakeUi(name, parent);
  Rt(go)->SetRectValues({0, 0}, {0, 0}, pos + size * 0.5f, size);
  return go;
}

Text* MakeText(const std::string& name, GameObject* parent, std::string text, int size) {
  Text* t = MakeUi(name, parent)->AddComponent<Text>();
  t->SetFontSize(size);
  t->SetText(std::move(text));
  return t;
}

template <class G>
G* MakeGroup(GameObject* go, float spacing) {
  G* g = go->AddComponent<G>();
  g->SetChildControlWidth(true);
  g->SetChildControlHeight(true);
  g->SetChildForceExpandWidth(false);
  g->SetChildForceExpandHeight(false);
  g->SetSpacing(spacing);
  return g;
}

GameObject* MakeRow(GameObject* content, int i) {
  GameObject* row = MakeUi("Row" + std::to_string(i), content);
  MakeGroup<HorizontalLayoutGroup>(row, 6)->SetPadding({4, 4, 4, 4});
  row->AddComponent<LayoutElement>()->SetMinHeight(30);

  GameObject* icon = MakeUi("Icon", row);
  auto* iconSize = icon->AddComponent<LayoutElement>();
  iconSize->SetPreferredWidth(40);
  iconSize->SetPreferredHeight(40);
  MakeRect("Badge", icon, {0, 0}, {10, 10});

  GameObject* column = MakeUi("Column", row);
  MakeGroup<VerticalLayoutGroup>(column, 2);
  column->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
  MakeText("Name", column, "Name " + std::to_string(i), 16);
  MakeText("Body", column, BodyOf(i), 14);
  GameObject* footer = MakeUi("Footer", column);
  MakeGroup<HorizontalLayoutGroup>(footer, 4);
  MakeText("Likes", footer, std::to_string(i * 3) + " likes", 12);
  auto* stamp = MakeUi("Stamp", footer)->AddComponent<LayoutElement>();
  stamp->SetPreferredWidth(20);
  stamp->SetPreferredHeight(20);
  MakeRect("Spacer", footer, {0, 0}, {8, 8});
  return row;
}

Board MakeBoard(const std::string& name, GameObject* canvas, float left) {
  Board b;
  b.panel = MakeRect(name, canvas, {left, 0}, {300, 700});
  b.content = MakeUi("Content", b.panel);
  auto* content = Rt(b.content);
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetRectValues({0, 1}, {1, 1}, {0, 0}, {0, 0});
  MakeGroup<VerticalLayoutGroup>(b.content, 4)->SetPadding({8, 8, 8, 8});
  b.content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < kRows; ++i) b.rows.push_back(MakeRow(b.content, i));
  return b;
}

// Every shown rect below the panel: its path, place in its parent and size. What is hidden keeps
// where it was last placed, which a new board never had.
std::vector<std::string> Layout(const GameObject* go, const std::string& path = "") {
  std::vector<std::string> out;
  for (auto& child : go->children()) {
    if (!child->IsAlive()) continue;
    std::string p = path + "/" + child->name;
    if (!child->activeSelf()) {
      out.push_back(p + " (hidden)");
      continue;
    }
    const RectTransform* rt = Rt(child.get());
    char line[200];
    std::snprintf(line, sizeof line, "%s pos %.2f,%.2f size %.2f,%.2f", p.c_str(), rt->anchoredPosition().x,
                  rt->anchoredPosition().y, rt->rect().width, rt->rect().height);
    out.emplace_back(line);
    auto below = Layout(child.get(), p);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

using Change = std::function<void(Board&)>;

struct RebuildCase {
  const char* name;
  // Applied one by one to a board laid out before and between them; then, without any layout in
  // between, to a new board that is laid out from nothing.
  std::vector<Change> changes;
  // Lays out after the last change through a direct canvas update in the same frame instead of
  // a new frame.
  bool sameFrame = false;
  // Some parts are left where an earlier layout put them (no group places them any more), so
  // only a new layout of the same board tells what is right.
  bool partsLeftInPlace = false;
};

void ExpectSame(const std::vector<std::string>& got, const std::vector<std::string>& want, const char* oracle) {
  ASSERT_EQ(got.size(), want.size()) << oracle;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << oracle;
}

// Lays out the whole board again as if every part of it had changed.
void RelayOutEverything(GameObject* go) {
  LayoutRebuilder::MarkLayoutInputChanged(RectTransform::Of(go));
  for (auto& child : go->children()) RelayOutEverything(child.get());
}

void Hide(Board& b, int row, const char* path, bool hidden = true) { b.Part(row, path)->SetActive(!hidden); }

const RebuildCase kRebuildCases[] = {
    {"TextDeepInOneRow", {[](Board& b) { b.TextAt(7, "Column/Body")->SetText(BodyOf(7) + BodyOf(8) + BodyOf(9)); }}},
    {"TextShortened", {[](Board& b) { b.TextAt(3, "Column/Body")->SetText("Short"); }}},
    {"FontSize", {[](Board& b) { b.TextAt(5, "Column/Footer/Likes")->SetFontSize(30); }}},
    {"ChildHidden", {[](Board& b) { Hide(b, 4, "Column/Name"); }}},
    {"BareChildHidden", {[](Board& b) { Hide(b, 2, "Column/Footer/Spacer"); }}},
    {"BareChildrenHiddenInThreeRows",
     {[](Board& b) {
        Hide(b, 1, "Column/Footer/Spacer");
        Hide(b, 5, "Icon/Badge");
        Hide(b, 10, "Column/Footer/Spacer");
      }}},
    {"ChildShown", {[](Board& b) { Hide(b, 6, "Icon"); }, [](Board& b) { Hide(b, 6, "Icon", false); }}},
    {"RowHidden", {[](Board& b) { b.rows[1]->SetActive(false); }}},
    {"PanelNarrowed", {[](Board& b) { Rt(b.panel)->SetSizeDelta({220, 700}); }}},
    {"PanelWidened", {[](Board& b) { Rt(b.panel)->SetSizeDelta({420, 700}); }}},
    {"ElementWidth", {[](Board& b) { b.ElementAt(3, "Icon")->SetPreferredWidth(120); }}},
    {"ElementMinHeight", {[](Board& b) { b.ElementAt(9, "Column/Footer/Stamp")->SetMinHeight(50); }}},
    {"ElementIgnoresLayout", {[](Board& b) { b.ElementAt(8, "Icon")->SetIgnoreLayout(true); }}, false, true},
    {"ElementDisabled", {[](Board& b) { b.ElementAt(10, "Icon")->SetEnabled(false); }}},
    {"GroupSpacing",
     {[](Board& b) { b.Part(4, "Column")->GetComponent<VerticalLayoutGroup>()->SetSpacing(15); }}},
    {"GroupPadding",
     {[](Board& b) { b.Part(0, "Column/Footer")->GetComponent<HorizontalLayoutGroup>()->SetPadding({9, 0, 6, 3}); }}},
    {"GroupDisabled",
     {[](Board& b) { b.Part(2, "Column/Footer")->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); }},
     false,
     true},
    {"RowsReordered", {[](Board& b) { b.rows[5]->SetSiblingIndex(0); }}},
    {"PartsReordered", {[](Board& b) { b.Part(7, "Column/Footer")->SetSiblingIndex(0); }}},
    {"PartMovedToAnotherRow",
     {[](Board& b) { b.Part(1, "Column/Footer/Stamp")->SetParent(b.Part(9, "Column/Footer"), false); }}},
    {"ChangedWhileHidden",
     {[](Board& b) { b.rows[4]->SetActive(false); },
      [](Board& b) {
        b.TextAt(4, "Column/Body")->SetText(BodyOf(11) + BodyOf(10));
        b.ElementAt(4, "Icon")->SetPreferredHeight(90);
      },
      [](Board& b) { b.rows[4]->SetActive(true); }}},
    {"ChangedWhilePartHidden",
     {[](Board& b) { Hide(b, 6, "Column"); }, [](Board& b) { b.TextAt(6, "Column/Name")->SetFontSize(28); },
      [](Board& b) { Hide(b, 6, "Column", false); }}},
    {"ElementAdded", {[](Board& b) { b.Part(3, "Column/Name")->AddComponent<LayoutElement>()->SetMinHeight(70); }}},
    {"ElementRemoved", {[](Board& b) { DestroyImmediate(b.ElementAt(2, "Icon")); }}},
    {"PartAdded", {[](Board& b) { MakeText("Extra", b.Part(8, "Column"), BodyOf(10), 18); }}},
    {"PartRemoved", {[](Board& b) { DestroyImmediate(b.Part(6, "Column/Body")); }}},
    {"RowAdded", {[](Board& b) { MakeRow(b.content, 99)->SetSiblingIndex(3); }}},
    // A scale queues no rebuild of its own; the next one, for a text elsewhere, places by it.
    {"PartScaledInAGroupThatScalesItsChildren",
     {[](Board& b) { b.Part(3, "Column/Footer")->GetComponent<HorizontalLayoutGroup>()->SetChildScaleWidth(true); },
      [](Board& b) {
        b.Part(3, "Column/Footer/Stamp")->transform()->SetLocalScale({2.5f, 1, 1});
        b.TextAt(0, "Column/Name")->SetText("Renamed");
      }}},
    // The canvas update of the same frame rebuilds for the text; the hidden spacer shows there too.
    {"BareChildHiddenWithinAFrame",
     {[](Board& b) {
        Hide(b, 9, "Column/Footer/Spacer");
        b.TextAt(0, "Column/Name")->SetText("Renamed");
      }},
     true},
};

class LayoutRebuildTest : public UiTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(LayoutRebuildTest, AChangedBoardIsPlacedAsANewBoardWithTheSameChanges) {
  const RebuildCase& c = GetParam();
  Board changed = MakeBoard("Board", canvasObject(), 0);
  StepFrames(2);
  std::vector<std::string> before;
  for (std::size_t i = 0; i < c.changes.size(); ++i) {
    before = Layout(changed.panel);
    // The frame's look for changed children has been made already.
    if (c.sameFrame) Canvas::ForceUpdateCanvases();
    c.changes[i](changed);
    if (i + 1 < c.changes.size() || !c.sameFrame) StepFrames(1);
  }
  if (c.sameFrame) Canvas::ForceUpdateCanvases();
  const std::vector<std::string> got = Layout(changed.panel);
  EXPECT_NE(got, before) << "the last change moves nothing";

  if (!c.partsLeftInPlace) {
    Board fresh = MakeBoard("Board", canvasObject(), 400);
    for (auto& change : c.changes) change(fresh);
    StepFrames(1);
    ExpectSame(got, Layout(fresh.panel), "a new board");
  }
  RelayOutEverything(changed.content);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(changed.content));
  ExpectSame(got, Layout(changed.panel), "a full layout");
}

// A picture cut to part of its texture asks for the size of that part.
TEST_F(UiTest, APictureCutToPartOfItsTextureIsPlacedAtThatSize) {
  GameObject* strip = MakeRect("Strip", canvasObject(), {0, 0}, {600, 100});
  MakeGroup<HorizontalLayoutGroup>(strip, 0);
  auto* picture = MakeUi("Picture", strip)->AddComponent<RawImage>();
  picture->SetTexture(Texture2D::Create(200, 80));
  MakeText("Caption", strip, "Caption", 14);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Rt(picture->gameObject())->rect().width, 200);
  picture->SetUvRect({0, 0, 0.5f, 0.25f});
  StepFrames(1);
  EXPECT_FLOAT_EQ(Rt(picture->gameObject())->rect().width, 100);
  EXPECT_FLOAT_EQ(Rt(picture->gameObject())->rect().height, 20);
}

INSTANTIATE_TEST_SUITE_P(Changes, LayoutRebuildTest, ::testing::ValuesIn(kRebuildCases),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
