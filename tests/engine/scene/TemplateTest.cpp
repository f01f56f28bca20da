/*
 * Builds objects from JSON templates and checks the values, references, hook order and errors that
 * come out. Errors fall into two stages. Parsing checks only the shape of the text, and Inline
 * throws there while Resources::Load logs and returns null; type names, fields and references are
 * checked when Instantiate builds the tree, which throws a TemplateError with file, object path
 * and message. Building sets references before the first Awake, and a failed build runs no hook
 * and leaves no root behind. Tests that compare hooks read the shared journal, cleared by the
 * fixture and again between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Instantiate.h"

namespace engine::scenetest {
namespace {

using Strings = std::vector<std::string>;

TEST_F(SceneTest, NestedTemplateGetsFieldValuesAndReferences) {
  TemplateHandle t = Resources::Load("Prefabs/Panel");
  ASSERT_TRUE(t);
  GameObject* root = Instantiate(t);
  EXPECT_EQ(root->name, "Panel(Clone)");
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(root->scene(), &engine().activeScene());

  auto* pivot = dynamic_cast<PivotTransform*>(root->transform());
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->localPosition(), Vector3(10, 20, 0));
  EXPECT_EQ(pivot->pivot, Vector2(0, 1));
  EXPECT_EQ(root->GetComponent<Marker>()->value(), 7);

  GameObject* body = root->Find("body");
  GameObject* button = root->Find("body/button");
  GameObject* list = root->Find("body/list");
  ASSERT_TRUE(body && button && list);
  ASSERT_EQ(list->childCount(), 3u);

  auto* p = root->GetComponent<Probe>();
  EXPECT_EQ(p->tint, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->align, Align::Right);
  EXPECT_EQ(p->mode, Mode::On);
  EXPECT_EQ(p->words, (Strings{"a", "b\nc"}));
  ASSERT_EQ(p->slots.size(), 2u);
  EXPECT_EQ(p->slots[0].label, "first");
  EXPECT_EQ(p->slots[0].count, 1);
  EXPECT_EQ(p->slots[0].icon.get(), body);
  EXPECT_EQ(p->slots[1].label, "second");
  EXPECT_FALSE(p->slots[1].icon);

  EXPECT_EQ(p->target.get(), button);
  EXPECT_EQ(p->buddy.get(), button->GetComponent<Probe>());
  EXPECT_EQ(p->anchor.get(), list->transform());
  ASSERT_EQ(p->buddies.size(), 3u);
  EXPECT_EQ(p->buddies[0].get(), list->GetChild(0)->GetComponent<Probe>());
  // The second entry names the third list item, so a reader that simply took the items in order
  // would fail here.
  EXPECT_EQ(p->buddies[1].get(), list->GetChild(2)->GetComponent<Probe>());
  EXPECT_FALSE(p->buddies[2]);

  EXPECT_EQ(body->GetComponent<Probe>()->buddy.get(), p) << "\".\" is the template root";
  EXPECT_EQ(button->GetComponent<Probe>()->buddy.get(), p) << "\":Probe\" is the root's Probe";
  EXPECT_EQ(button->GetComponent<Probe>()->target.get(), root);
}

TEST_F(SceneTest, AwakeRunsOnceTheTreeIsBuiltInTreeOrder) {
  GameObject* root = Instantiate(Resources::Load("Prefabs/Panel"));
  // Parents come before children, and each object gets Awake and OnEnable before the next one gets
  // Awake. hidden is missing because it is inactive; off is active with a disabled probe, so it
  // gets Awake alone.
  EXPECT_EQ(journal, (Strings{"root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable", "button.Awake",
                              "button.OnEnable", "item0.Awake", "item0.OnEnable", "item1.Awake", "item1.OnEnable",
                              "item2.Awake", "item2.OnEnable", "off.Awake"}));
  // The root's references point at objects built after it: they were set before its Awake.
  EXPECT_TRUE(root->GetComponent<Probe>()->buddySetAtAwake);
  EXPECT_TRUE(root->GetComponent<Probe>()->targetSetAtAwake);
  EXPECT_FALSE(root->Find("off")->GetComponent<Probe>()->enabled());

  GameObject* hidden = root->Find("body/hidden");
  EXPECT_FALSE(hidden->activeSelf());
  // False only because Awake has not run yet: once hidden is activated below, the flag turns true.
  EXPECT_FALSE(hidden->GetComponent<Probe>()->buddySetAtAwake);
  journal.clear();
  StepFrames(1);
  // Start waits for a frame, and the disabled probe on off gets none.
  EXPECT_EQ(journal, (Strings{"root.Start", "body.Start", "button.Start", "item0.Start", "item1.Start", "item2.Start"}));
  journal.clear();
  hidden->SetActive(true);
  // No frame is stepped in between: activation itself runs both hooks.
  EXPECT_EQ(journal, (Strings{"hidden.Awake", "hidden.OnEnable"}));
  EXPECT_TRUE(hidden->GetComponent<Probe>()->buddySetAtAwake);
}

TEST_F(SceneTest, InactiveRootAndInactiveParentDeferAwake) {
  GameObject* sleeper = Instantiate(Resources::Load("Prefabs/Inactive"));
  EXPECT_FALSE(sleeper->activeSelf());
  EXPECT_TRUE(journal.empty());
  sleeper->SetActive(true);
  EXPECT_EQ(journal, (Strings{"sleeper.Awake", "sleeper.OnEnable"}));

  journal.clear();
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = Instantiate(Resources::Load("Prefabs/Panel"), parent);
  EXPECT_EQ(child->parent(), parent);
  // The child's own flag stays true; it is the inactive parent that holds back its hooks.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  EXPECT_EQ(journal.front(), "root.Awake");
}

// Each case is a piece of JSON placed inside one Probe component, with a function that checks the
// resulting field. Parts left out come out as defaults: {"a": 0.5} gives the colour (1, 1, 1, 0.5)
// and [1, 2] the position (1, 2, 0).
TEST_F(SceneTest, FieldValueForms) {
  struct Case {
    std::string fields;
    std::function<void(const Probe&)> check;
  };
  const std::vector<Case> cases = {
      {R"("tint": [0.5, 0.25, 1])", [](const Probe& p) { EXPECT_EQ(p.tint, Color(0.5f, 0.25f, 1, 1)); }},
      {R"("tint": {"a": 0.5})", [](const Probe& p) { EXPECT_EQ(p.tint, Color(1, 1, 1, 0.5f)); }},
      {R"("tint": "#0000ff")", [](const Probe& p) { EXPECT_EQ(p.tint, Color(0, 0, 1, 1)); }},
      {R"("position": [1, 2])", [](const Probe& p) { EXPECT_EQ(p.position, Vector3(1, 2, 0)); }},
      {R"("position": {"z": 3})", [](const Probe& p) { EXPECT_EQ(p.position, Vector3(0, 0, 3)); }},
      {R"("offset": {"x": -1, "y": 4})", [](const Probe& p) { EXPECT_EQ(p.offset, Vector2(-1, 4)); }},
      {R"("area": {"x": 1, "y": 2, "width": 3, "height": 4})", [](const Probe& p) { EXPECT_EQ(p.area, Rect(1, 2, 3, 4)); }},
      {R"("area": [5, 6, 7, 8])", [](const Probe& p) { EXPECT_EQ(p.area, Rect(5, 6, 7, 8)); }},
      {R"("align": 1)", [](const Probe& p) { EXPECT_EQ(p.align, Align::Center); }},
      {R"("flag": true, "ratio": 2.5, "weight": 0.125)",
       [](const Probe& p) {
         EXPECT_TRUE(p.flag);
         EXPECT_EQ(p.ratio, 2.5f);
         EXPECT_EQ(p.weight, 0.125);
       }},
      {R"("words": null, "buddy": null, "target": "")",
       [](const Probe& p) {
         EXPECT_TRUE(p.words.empty());
         EXPECT_FALSE(p.buddy);
         EXPECT_FALSE(p.target);
       }},
      {R"("tag": "tab\tquote\" \u00e9")", [](const Probe& p) { EXPECT_EQ(p.tag, "tab\tquote\" \xc3\xa9"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    GameObject* go = Instantiate(Inline(R"({"template": {"components": [{"type": "Probe", )" + c.fields + "}]}}"));
    c.check(*go->GetComponent<Probe>());
  }
}

// Each case puts one faulty component on the object T/a/b and lists pieces the message must
// contain.
TEST_F(SceneTest, BuildErrorsNameFileObjectAndFieldAndLeaveNothing) {
  struct Case {
    std::string component;  // the component of object T/a/b
    Strings fragments;
  };
  // Indexes in a message count from zero, so the 2 in ["a", 2] is words[1], and the second of two
  // buddies is buddies[1].
  const std::vector<Case> cases = {
      {R"({"type": "Nope"})", {"unknown component type 'Nope'"}},
      {R"({"type": "Probe", "colour": 1})", {"Probe.colour", "no such field"}},
      {R"({"type": "Probe", "count": "three"})", {"Probe.count", "expected an integer, got a string"}},
      {R"({"type": "Probe", "count": 1.5})", {"Probe.count", "expected an integer"}},
      {R"({"type": "Probe", "align": "Middle"})", {"Probe.align", "unknown name \"Middle\""}},
      {R"({"type": "Probe", "words": ["a", 2]})", {"Probe.words[1]", "expected a string"}},
      {R"({"type": "Probe", "slots": [{"label": 3}]})", {"Probe.slots[0].label", "expected a string"}},
      {R"({"type": "Probe", "slots": [{"lable": "x"}]})", {"Probe.slots[0].lable", "no such field"}},
      {R"({"type": "Probe", "tint": "#12"})", {"Probe.tint", "#RRGGBB"}},
      {R"({"type": "Probe", "position": [1]})", {"Probe.position", "Vector3"}},
      {R"({"type": "Probe", "target": "a/zz"})", {"Probe.target", "'a/zz'", "no object 'zz' under 'T/a'"}},
      {R"({"type": "Probe", "buddy": "a:Marker"})", {"Probe.buddy", "is a Marker, not a Probe"}},
      {R"({"type": "Probe", "buddy": "a:Widget"})", {"Probe.buddy", "unknown component type 'Widget'"}},
      {R"({"type": "Probe", "buddy": "a/b:Probe[1]"})", {"Probe.buddy", "no index 1"}},
      {R"({"type": "Probe", "buddies": ["a/b", "a"]})", {"Probe.buddies[1]", "'T/a' has no Probe component"}},
      {R"({"type": "Probe", "target": "a:Probe"})", {"Probe.target", "names no component"}},
      {R"({"type": "Marker", "enabled": false})", {"only behaviours"}},
      {R"({"type": "PivotTransform"})", {"a transform goes in"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    journal.clear();
    std::size_t roots = RootCount();
    // The tree around the case matters: a holds only a Marker, so a:Marker exists but has the
    // wrong type for buddy, and b holds one Probe, so Probe[1] is past the end. The root's Probe
    // would log root.Awake if hooks ran, which gives the empty journal check its meaning.
    TemplateHandle t = Inline(R"({"template": {"components": [{"type": "Probe", "tag": "root"}], "children": [)"
                              R"({"name": "a", "components": [{"type": "Marker"}], "children": [{"name": "b", "components": [)" +
                              c.component + "]}]}]}}");
    try {
      Instantiate(t);
      // Reached only when Instantiate did not throw; without it a missing error would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.file(), "inline.json");
      EXPECT_EQ(e.objectPath(), "T/a/b");
      for (const auto& f : c.fragments) EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
    }
    // The objects built before the failure must be gone again, so the count matches the one taken
    // before.
    EXPECT_EQ(RootCount(), roots);
    EXPECT_TRUE(journal.empty()) << "no hook runs for a template that fails";
  }
}

TEST_F(SceneTest, TransformErrors) {
  // A transform without a type is read as the plain Transform, as the third message shows by its
  // prefix.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"type": "Probe"})", "'Probe' is not a transform type"},
      {R"({"type": "Spin"})", "unknown transform type 'Spin'"},
      {R"({"localScale": "big"})", "Transform.localScale: expected a Vector3"},
      {R"({"type": "PivotTransform", "pivot": [1, 2, 3]})", "PivotTransform.pivot"},
  };
  for (const auto& [transform, fragment] : cases) {
    SCOPED_TRACE(transform);
    try {
      Instantiate(Inline(R"({"template": {"transform": )" + transform + "}}"));
      ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.objectPath(), "T");
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneTest, ShapeErrorsAreFoundWhenParsing) {
  // Inline alone must throw here; nothing is instantiated. These errors depend only on the
  // structure of the JSON, so giving both template and scene, or an unknown key such as childs, is
  // enough. The bad child 3 has no name to show, so its path ends in GameObject: T/a/GameObject.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"template": {"name": "T", )", "not valid JSON"},
      {R"({"name": "T"})", R"(expected {"template": {...}})"},
      {R"({"template": {}, "scene": []})", R"(expected {"template": {...}})"},
      {R"({"scene": {}})", "\"scene\" must be a list"},
      {R"({"template": {"childs": []}})", "T: \"childs\": unknown key"},
      {R"({"template": {"components": {}}})", "\"components\": expected a list"},
      {R"({"template": {"components": [{"value": 1}]}})", "must be an object with a \"type\""},
      {R"({"template": {"children": [{"name": "a", "children": [3]}]}})", "T/a/GameObject: an object must be a JSON object"},
      {R"({"template": {"name": 3}})", "\"name\": expected a string"},
      {R"({"template": {"active": "yes"}})", "\"active\": expected true or false"},
      {R"({"template": {"transform": {}, "rect": {}}})", "not both"},
  };
  for (const auto& [text, fragment] : cases) {
    SCOPED_TRACE(text);
    try {
      Inline(text);
      ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.file(), "inline.json");
      EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneTest, ResourcesLoadCachesAndRefusesBadPaths) {
  TemplateHandle a = Resources::Load("Prefabs/Panel");
  EXPECT_EQ(Resources::Load("Prefabs/Panel"), a) << "parsed once";
  // Setting the same folder again is enough to drop the cache, so the next load gives a new
  // handle.
  Resources::SetRoot(FixturesDir());
  EXPECT_NE(Resources::Load("Prefabs/Panel"), a) << "a new root forgets the cache";

  EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(log_->Contains("Prefabs/Missing", LogType::Warning));

  // A malformed file is logged as an error, a missing one only as a warning; both give null
  // instead of throwing.
  EXPECT_EQ(Resources::Load("Broken/Malformed"), nullptr);
  EXPECT_TRUE(log_->Contains("Broken/Malformed.json: not valid JSON", LogType::Error));

  // Prefabs//Panel would still reach an existing file on disk, so it is the form of the path that
  // is refused, not a missing file.
  for (std::string bad : {"", "../Prefabs/Panel", "/etc/passwd", "Prefabs//Panel", "Prefabs/./Panel", "Prefabs\\Panel",
                          "Prefabs/.."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Resources::IsValidPath(bad));
    EXPECT_EQ(Resources::Load(bad), nullptr);
  }
  EXPECT_TRUE(Resources::IsValidPath("Prefabs/Panel"));
}

TEST_F(SceneTest, BrokenTemplateFileThrowsOnInstantiate) {
  struct Case {
    std::string path, objectPath, fragment;
  };
  // The object paths use the name written in the template, without the (Clone) suffix a finished
  // root gets.
  for (const Case& c : std::vector<Case>{{"Broken/UnknownType", "Menu/row", "unknown component type 'NoSuchWidget'"},
                                         {"Broken/BrokenRef", "Menu/row", "no object 'missing' under 'Menu/row'"},
                                         {"Broken/WrongField", "Menu", "Probe.count: expected an integer"}}) {
    SCOPED_TRACE(c.path);
    TemplateHandle t = Resources::Load(c.path);
    ASSERT_TRUE(t) << "the shape is fine; the problem shows when building";
    try {
      Instantiate(t);
      ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
      // A template loaded from disk reports the full path with its extension, while the load path
      // has neither root nor extension.
      EXPECT_EQ(e.file(), (FixturesDir() / (c.path + ".json")).string());
      EXPECT_EQ(e.objectPath(), c.objectPath);
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
  // Misuse by the caller gives invalid_argument rather than TemplateError: an empty handle, or a
  // scene file where a template is wanted.
  EXPECT_THROW(Instantiate(TemplateHandle()), std::invalid_argument);
  EXPECT_THROW(Instantiate(Resources::Load("Scenes/First")), std::invalid_argument);
}

TEST_F(SceneTest, LoadText) {
  // The extension may be given or left out, and Data/Settings shows the text comes back raw, not
  // parsed as JSON.
  EXPECT_EQ(Resources::LoadText("Texts/Greeting"), "hello\n");
  EXPECT_EQ(Resources::LoadText("Texts/Greeting.txt"), "hello\n");
  EXPECT_EQ(Resources::LoadText("Data/Settings"), "{\"volume\": 1, \"hosts\": [\"a\"]}\n");
  EXPECT_EQ(Resources::LoadText("Texts/Missing"), std::nullopt);
  EXPECT_TRUE(log_->Contains("Texts/Missing", LogType::Warning));
  EXPECT_EQ(Resources::LoadText("../scene/fixtures/Texts/Greeting"), std::nullopt);
}

TEST_F(SceneTest, InstantiateAsComponent) {
  Probe* p = Instantiate<Probe>(Resources::Load("Prefabs/Panel"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->tag, "root");
  // A root without the wanted component gives null rather than an error.
  EXPECT_EQ(Instantiate<PivotTransform>(Resources::Load("Prefabs/Inactive")), nullptr);
}

}  // namespace
}  // namespace engine::scenetest
