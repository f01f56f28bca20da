/*
 * Spawns interface objects from stored templates through HBBehaviour and checks the results: name,
 * parent, position, scale, label texts and text prefixes. The fixture writes a small item template
 * before each test, and the tests place copies of it under a parent whose scale they choose.
 * Spawning is tried from a loaded template, from a live object and from nothing, since these
 * sources must behave differently. Language and video token come from process-wide hooks, which a
 * test sets before the code that reads them runs. The last test builds templates that ship with
 * the shell instead of the fixture's own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/ShellTest.h"
#include "app/AppHooks.h"
#include "app/HBBehaviour.h"
#include "engine/gui/InputField.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "ui/Lt.h"
#include "app/ScreenLoading.h"
#include "engine/scene/ResourceCheck.h"
#include "engine/scene/Resources.h"
#include "ui/Alert.h"
#include "ui/UICommonAtlas.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;

class HBBehaviourTest : public ShellTest {
 protected:
  // The stored values differ on purpose from what a spawn must give: the item is inactive, sits at
  // (30, 40) and has scale 2. A spawn that merely copied them would fail the first test. The input
  // field lies two levels down, so a pass that looks at direct children alone would miss it.
  void SetUp() override {
    ShellTest::SetUp();
    WriteResource("Prefabs/Item", R"({"template": {
      "name": "Item", "active": false,
      "rect": {"anchoredPosition": [30, 40], "sizeDelta": [100, 50], "localScale": [2, 2, 1]},
      "children": [
        {"name": "title", "rect": {}, "components": [{"type": "Text", "text": "raw"}]},
        {"name": "box", "rect": {}, "children": [
          {"name": "field", "rect": {}, "components": [{"type": "InputField"}]}]}
      ]}})");
  }
  engine::GameObject* Parent(engine::Vector3 scale) {
    engine::GameObject* parent = MakeRect("parent", canvasObject(), {200, 100}, {400, 300});
    parent->transform()->SetLocalScale(scale);
    return parent;
  }
};

// With true as the last argument the local scale becomes 1, although the template stores 2. The
// stored position is dropped as well.
TEST_F(HBBehaviourTest, SpawnedObjectBearsTheTemplateNameAtItsParentsOrigin) {
  engine::GameObject* parent = Parent({1, 1, 1});
  engine::GameObject* go = HBBehaviour::SpawnObj(engine::Resources::Load("Prefabs/Item"), parent, true);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "Item");
  EXPECT_EQ(go->parent(), parent);
  EXPECT_TRUE(go->activeSelf()) << "shown even though the template is stored hidden";
  engine::Vector3 p = go->transform()->localPosition();
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  engine::Vector3 s = go->transform()->localScale();
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(s.y, 1);
  auto* field = go->Find("box/field")->GetComponent<engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->shouldHideMobileInput()) << "the label pass reaches nested inputs";
}

// Only objects named "lb_..." get their key's text, at any depth; the root itself is not visited.
TEST_F(HBBehaviourTest, LabelPassFillsTheLbLabels) {
  // Each node settles one rule. The root has the prefix and a key but must keep "root"; "title"
  // has a key without the prefix and must stay "raw"; "lb_Deep" sits under an inactive box and
  // must still be filled.
  WriteResource("Prefabs/Labels", R"({"template": {
    "name": "lb_Root", "rect": {},
    "components": [{"type": "Text", "text": "root"}, {"type": "LTLabel", "key": "CLOSE"}],
    "children": [
      {"name": "lb_Title", "rect": {}, "components": [{"type": "Text", "text": "raw"}, {"type": "LTLabel", "key": "OK"}]},
      {"name": "title", "rect": {}, "components": [{"type": "Text", "text": "raw"}, {"type": "LTLabel", "key": "CANCEL"}]},
      {"name": "box", "rect": {}, "active": false, "children": [
        {"name": "lb_Deep", "rect": {}, "components": [{"type": "Text", "text": "raw"}, {"type": "LTLabel", "key": "NOTICE"}]}]}
    ]}})");
  engine::GameObject* go = HBBehaviour::SpawnObj(engine::Resources::Load("Prefabs/Labels"), canvasObject(), true);
  ASSERT_NE(go, nullptr);
  // Neither lookup is checked for null, so a path given here must exist and carry a Text.
  auto text = [&](const char* path) { return go->Find(path)->GetComponent<engine::Text>()->text(); };
  EXPECT_EQ(text("lb_Title"), Lt::text("OK"));
  EXPECT_EQ(text("box/lb_Deep"), Lt::text("NOTICE")) << "inactive branches are visited too";
  EXPECT_EQ(text("title"), "raw");
  EXPECT_EQ(go->GetComponent<engine::Text>()->text(), "root");
}

// Both forms reach world scale 2 by different ways. With false, the template's 2 is kept in world
// space, so the local scale is 2 / 2 = 1 under this parent; copying 2 as the local scale would
// give 4. With true, the local scale is set to 1 and the parent supplies the 2.
TEST_F(HBBehaviourTest, WithoutUnitScaleTheSpawnKeepsItsWorldScale) {
  engine::GameObject* parent = Parent({2, 2, 1});
  engine::GameObject* go = HBBehaviour::SpawnObj(engine::Resources::Load("Prefabs/Item"), parent, false);
  ASSERT_NE(go, nullptr);
  EXPECT_NEAR(go->transform()->lossyScale().x, 2, 1e-5) << "the template's own scale, in world space";
  EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-5);
  engine::GameObject* scaled = HBBehaviour::SpawnObj(engine::Resources::Load("Prefabs/Item"), parent, true);
  EXPECT_NEAR(scaled->transform()->lossyScale().x, 2, 1e-5) << "unit local scale under a parent of scale 2";
}

// The text is changed after the first spawn, so finding "changed" in the copy proves it was taken
// from the object's present state and not from the stored template. The name must also come
// through without any suffix.
TEST_F(HBBehaviourTest, SpawningACopyOfALiveObject) {
  engine::GameObject* parent = Parent({1, 1, 1});
  engine::GameObject* original = HBBehaviour::SpawnObj(engine::Resources::Load("Prefabs/Item"), parent, true);
  original->Find("title")->GetComponent<engine::Text>()->SetText("changed");
  engine::GameObject* copy = HBBehaviour::SpawnObj(original, parent, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name, "Item");
  EXPECT_EQ(copy->Find("title")->GetComponent<engine::Text>()->text(), "changed");
}

// The untyped form answers an empty handle with null, while the typed form throws and names the
// requested type. Callers of the typed form therefore get an exception, not a null, when the
// resource is missing.
TEST_F(HBBehaviourTest, TypedSpawnOfNothingThrowsWithTheTypeName) {
  EXPECT_EQ(HBBehaviour::SpawnObj(engine::TemplateHandle(), nullptr, true), nullptr);
  try {
    HBBehaviour::SpawnObj<UIPopup>(engine::Resources::Load("Prefabs/NoSuchThing"), nullptr);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "go == null. <T>:UIPopup");
  }
  auto* alert = HBBehaviour::SpawnObj<Alert>(engine::Resources::Load("Prefabs/Alert"), nullptr);
  EXPECT_NE(alert, nullptr);
}

// A leading "!" picks the English text and a leading "@" the Korean one. "@O@K" must look up "OK",
// so the inner "@" is dropped too, whereas "plain @ text" has no leading mark and passes through
// whole.
TEST_F(HBBehaviourTest, TextPrefixes) {
  // This source is shared by the whole process, so it is cleared at the end. The checks between
  // are EXPECTs, which let the test run on to that reset after a failure.
  Lt::languageSource = [] { return std::string("ko"); };
  EXPECT_EQ(HBBehaviour::GetText("!OK"), Lt::EnText("OK"));
  EXPECT_EQ(HBBehaviour::GetText("@O@K"), Lt::KoText("OK"));
  // If both languages had the same text for this key, the two checks above could not tell which
  // one was used.
  EXPECT_NE(Lt::KoText("OK"), Lt::EnText("OK"));
  EXPECT_EQ(HBBehaviour::GetText("plain @ text"), "plain @ text");
  EXPECT_EQ(HBBehaviour::GetText(""), "");
  Lt::languageSource = nullptr;
}

// The hook is in place before the component is added, so a token read during creation already
// finds it. Probe exists to expose the member to the test.
TEST_F(HBBehaviourTest, EveryBehaviourGetsTheVideoToken) {
  AppHooks::viemoToken = [] { return std::string("0123456789abcdef0123456789abcdef"); };
  struct Probe : HBBehaviour {
    std::string token() const { return _viemoToken; }
  };
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  EXPECT_EQ(probe->token(), "0123456789abcdef0123456789abcdef");
}

// The shell's own templates build with every reference resolved.
TEST_F(HBBehaviourTest, ShellTemplatesBuild) {
  for (const char* path : {"Prefabs/SceneLoading", "Prefabs/ScreenLoading", "Prefabs/Alert", "Atlas/CommonAtlas"}) {
    SCOPED_TRACE(path);
    engine::TemplateHandle tmpl = engine::Resources::Load(path);
    ASSERT_TRUE(tmpl);
    EXPECT_NO_THROW(engine::ResourceCheck::Check(*tmpl));
  }
}

}  // namespace
