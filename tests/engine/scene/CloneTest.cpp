/*
 * Copies live objects and checks what the copy shares with its original and what it gets of its
 * own. Each test starts from a panel built from a template, then changed so its values differ from
 * the file, with references to an object outside the tree. Instantiate then runs on that object,
 * on one component, or on bad input. References follow two rules: targets inside the copied tree
 * move to the copy, others stay. The shared journal records lifecycle hooks, so it must be cleared
 * before the copy whose hooks a test compares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Instantiate.h"

namespace engine::scenetest {
namespace {

using Strings = std::vector<std::string>;

class CloneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    original = Instantiate(Resources::Load("Prefabs/Panel"));
    outside = GameObject::Create("outside");
    outsideProbe = outside->AddComponent<Probe>();
    // Live values differ from the template's: the copy takes what the object holds now.
    Probe* p = original->GetComponent<Probe>();
    p->target = outside;
    p->count = 42;
    // The template gives three entries, the last one empty, so this becomes index 3 and the list
    // mixes inside, empty and outside references.
    p->buddies.push_back(outsideProbe);
    original->GetComponent<Marker>()->SetValue(9);
    original->transform()->SetLocalScale({2, 2, 1});
    // Building the original ran its own hooks; without this their entries would come before the
    // copy's.
    journal.clear();
  }
  GameObject* original = nullptr;
  GameObject* outside = nullptr;
  Probe* outsideProbe = nullptr;
};

TEST_F(CloneTest, CopyPointsInsideItselfAndKeepsOutsideReferences) {
  GameObject* copy = Instantiate(original);
  EXPECT_EQ(copy->name, "Panel(Clone)(Clone)");
  EXPECT_EQ(copy->Find("body/button")->name, "button") << "only the root is renamed";
  EXPECT_EQ(copy->childCount(), original->childCount());

  auto* p = copy->GetComponent<Probe>();
  auto* op = original->GetComponent<Probe>();
  ASSERT_NE(p, op);
  GameObject* button = copy->Find("body/button");
  GameObject* list = copy->Find("body/list");
  EXPECT_EQ(p->buddy.get(), button->GetComponent<Probe>()) << "inside reference points into the copy";
  EXPECT_EQ(p->anchor.get(), list->transform());
  EXPECT_EQ(p->target.get(), outside) << "outside reference stays";
  ASSERT_EQ(p->buddies.size(), 4u);
  EXPECT_EQ(p->buddies[0].get(), list->GetChild(0)->GetComponent<Probe>());
  EXPECT_EQ(p->buddies[1].get(), list->GetChild(2)->GetComponent<Probe>());
  // An empty entry keeps its place; dropping it would shift the outside reference from index 3 to
  // 2.
  EXPECT_FALSE(p->buddies[2]);
  EXPECT_EQ(p->buddies[3].get(), outsideProbe);
  EXPECT_EQ(p->slots[0].icon.get(), copy->Find("body")) << "references inside structs are mapped too";
  EXPECT_EQ(copy->Find("body")->GetComponent<Probe>()->buddy.get(), p);
  EXPECT_EQ(button->GetComponent<Probe>()->target.get(), copy);

  EXPECT_EQ(p->count, 42);
  EXPECT_EQ(p->tint, op->tint);
  EXPECT_EQ(p->words, op->words);
  EXPECT_EQ(p->slots[1].label, "second");
  EXPECT_EQ(copy->GetComponent<Marker>()->value(), 9);
  auto* pivot = dynamic_cast<PivotTransform*>(copy->transform());
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->pivot, Vector2(0, 1));
  EXPECT_EQ(pivot->localPosition(), Vector3(10, 20, 0));
  EXPECT_EQ(pivot->localScale(), Vector3(2, 2, 1));

  EXPECT_FALSE(copy->Find("body/hidden")->activeSelf());
  EXPECT_FALSE(copy->Find("off")->GetComponent<Probe>()->enabled());
  // There is no entry for hidden, which is inactive, while off has a disabled probe on an active
  // object and so gets Awake without OnEnable.
  EXPECT_EQ(journal, (Strings{"root.Awake", "root.OnEnable", "body.Awake", "body.OnEnable", "button.Awake",
                              "button.OnEnable", "item0.Awake", "item0.OnEnable", "item1.Awake", "item1.OnEnable",
                              "item2.Awake", "item2.OnEnable", "off.Awake"}));
  EXPECT_TRUE(p->buddySetAtAwake);

  // The original is untouched.
  EXPECT_EQ(op->buddy.get(), original->Find("body/button")->GetComponent<Probe>());
}

TEST_F(CloneTest, CopyOfOneComponentsObject) {
  Probe* buttonProbe = original->Find("body/button")->GetComponent<Probe>();
  GameObject* parent = GameObject::Create("holder");
  Probe* copy = Instantiate(buttonProbe, parent);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, buttonProbe);
  EXPECT_EQ(copy->gameObject()->name, "button(Clone)");
  EXPECT_EQ(copy->gameObject()->parent(), parent);
  EXPECT_EQ(copy->buddy.get(), original->GetComponent<Probe>()) << "the root probe is outside the copied tree";
  EXPECT_EQ(copy->target.get(), original);
}

TEST_F(CloneTest, InactiveOriginalGivesInactiveCopy) {
  original->SetActive(false);
  journal.clear();
  GameObject* copy = Instantiate(original);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(journal.empty());
}

TEST_F(CloneTest, CopyPlacedInsideTheOriginal) {
  GameObject* body = original->Find("body");
  // Counted before the copy is attached: afterwards the original's body holds one child more,
  // while the body within the copy still has this number.
  std::size_t children = body->childCount();
  GameObject* copy = Instantiate(original, body);
  EXPECT_EQ(copy->parent(), body);
  EXPECT_EQ(body->childCount(), children + 1);
  EXPECT_EQ(copy->Find("body")->childCount(), children) << "the copy does not contain itself";
}

TEST_F(CloneTest, UnregisteredComponentFailsWithoutLeftovers) {
  // Adding works without registration; it is the copying that needs a registered type.
  original->Find("body/list")->AddComponent<Unregistered>();
  std::size_t roots = RootCount();
  try {
    Instantiate(original);
    ADD_FAILURE() << "no error";
  } catch (const TemplateError& e) {
    // The path starts with the name of the original, without the second suffix a finished copy
    // would carry.
    EXPECT_EQ(e.objectPath(), "Panel(Clone)/body/list");
    EXPECT_NE(std::string(e.what()).find("not registered"), std::string::npos) << e.what();
  }
  EXPECT_EQ(RootCount(), roots);
  EXPECT_TRUE(journal.empty());
}

TEST_F(CloneTest, NullOriginalAndDestroyedTargets) {
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), std::invalid_argument);
  EXPECT_THROW(Instantiate(static_cast<Probe*>(nullptr)), std::invalid_argument);
  // Its probe goes with it, so both the target and the last buddies entry now refer to something
  // destroyed.
  DestroyImmediate(outside);
  GameObject* copy = Instantiate(original);
  EXPECT_FALSE(copy->GetComponent<Probe>()->target) << "a reference to a destroyed object copies as none";
  EXPECT_FALSE(copy->GetComponent<Probe>()->buddies.back());
}

}  // namespace
}  // namespace engine::scenetest
