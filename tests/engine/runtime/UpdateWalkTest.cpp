#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

std::vector<std::string> journal;

struct Tagged : Behaviour {
  std::string tag = "?";
  void Note(const char* hook) { journal.push_back(tag + "." + hook); }
};
struct UpdateOnly : Tagged {
  void Update() override { Note("Update"); }
};
struct LateOnly : Tagged {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct Both : Tagged {
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
struct Neither : Tagged {};
// Says it has no per-frame work although it has an Update: it is never walked.
struct OptedOut : Tagged {
  bool WantsUpdate() const override { return false; }
  void Update() override { Note("Update"); }
};
// An override that calls the override of its base class (not the empty default).
struct Extended : UpdateOnly {
  void Update() override {
    UpdateOnly::Update();
    Note("more");
  }
};

class UpdateWalkTest : public testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
  }
  template <class T>
  T* Add(const std::string& tag, GameObject* go = nullptr) {
    if (!go) go = GameObject::Create(tag);
    auto* b = go->AddComponent<T>();
    b->tag = tag;
    return b;
  }
  bool WalksUpdate(const Behaviour* b) { return engine().WalksUpdate(b); }
  bool WalksLateUpdate(const Behaviour* b) { return engine().WalksLateUpdate(b); }
};

TEST_F(UpdateWalkTest, EmptyDefaultHooksLeaveTheirWalkAndOverridesKeepRunning) {
  struct Case {
    const char* name;
    std::function<Tagged*(UpdateWalkTest&)> add;
    std::vector<std::string> perFrame;
    bool walksUpdate, walksLate;
  };
  const std::vector<Case> cases = {
      {"update only", [](UpdateWalkTest& t) { return t.Add<UpdateOnly>("u"); }, {"u.Update"}, true, false},
      {"late only", [](UpdateWalkTest& t) { return t.Add<LateOnly>("l"); }, {"l.LateUpdate"}, false, true},
      {"both", [](UpdateWalkTest& t) { return t.Add<Both>("b"); }, {"b.Update", "b.LateUpdate"}, true, true},
      {"neither", [](UpdateWalkTest& t) { return t.Add<Neither>("n"); }, {}, false, false},
      {"opted out", [](UpdateWalkTest& t) { return t.Add<OptedOut>("o"); }, {}, false, false},
      {"calls its base's override", [](UpdateWalkTest& t) { return t.Add<Extended>("e"); }, {"e.Update", "e.more"},
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    Tagged* b = c.add(*this);
    StepFrames(3);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), c.perFrame.begin(), c.perFrame.end());
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(WalksUpdate(b), c.walksUpdate);
    EXPECT_EQ(WalksLateUpdate(b), c.walksLate);
    DestroyImmediate(b->gameObject());
  }
}

// One that starts late runs its hooks from then on, in creation order among the others.
TEST_F(UpdateWalkTest, BehaviourEnabledOrActivatedLateRunsInCreationOrder) {
  struct Case {
    const char* name;
    bool disable;  // else the object starts inactive
  };
  for (const Case c : {Case{"enabled late", true}, Case{"activated late", false}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    GameObject* early = Add<Both>("early")->gameObject();
    GameObject* go = GameObject::Create("late");
    if (!c.disable) go->SetActive(false);
    std::vector<Tagged*> late = {Add<Neither>("n", go), Add<LateOnly>("l", go), Add<UpdateOnly>("u", go)};
    if (c.disable)
      for (Tagged* b : late) b->SetEnabled(false);
    GameObject* after = Add<Both>("after")->gameObject();
    StepFrames(5);
    journal.clear();
    for (Tagged* b : late) {
      EXPECT_FALSE(WalksUpdate(b)) << b->tag << " has not started";
      EXPECT_FALSE(WalksLateUpdate(b)) << b->tag << " has not started";
    }

    if (c.disable)
      for (Tagged* b : late) b->SetEnabled(true);
    else
      go->SetActive(true);
    StepFrames(2);
    const std::vector<std::string> frame = {"early.Update", "u.Update",        "after.Update",
                                            "early.LateUpdate", "l.LateUpdate", "after.LateUpdate"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(WalksUpdate(late[0]));
    EXPECT_FALSE(WalksLateUpdate(late[0]));
    EXPECT_FALSE(WalksUpdate(late[1]));
    EXPECT_TRUE(WalksLateUpdate(late[1]));
    EXPECT_TRUE(WalksUpdate(late[2]));
    EXPECT_FALSE(WalksLateUpdate(late[2]));

    // Turned off and on again, the ones with work still run.
    go->SetActive(false);
    StepFrames(1);
    go->SetActive(true);
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, frame);
    for (GameObject* made : {early, go, after}) DestroyImmediate(made);
  }
}

// Many behaviours leave the walk at once, so the list closes its gaps; the ones left keep their
// order, and destroying one afterwards takes it out (a stale place would call a freed behaviour).
TEST_F(UpdateWalkTest, WalkKeepsOrderAndDestroysAfterManyLeave) {
  Add<Both>("first");
  std::vector<GameObject*> quiet;
  for (int i = 0; i < 150; ++i) quiet.push_back(Add<Neither>("n" + std::to_string(i))->gameObject());
  Both* middle = Add<Both>("middle");
  for (int i = 0; i < 150; ++i) Add<Neither>("m" + std::to_string(i));
  UpdateOnly* last = Add<UpdateOnly>("last");
  StepFrames(3);
  journal.clear();
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "middle.Update", "last.Update", "first.LateUpdate",
                                               "middle.LateUpdate"}));

  for (GameObject* go : quiet) DestroyImmediate(go);
  Destroy(middle->gameObject());
  DestroyImmediate(last);
  journal.clear();
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "middle.Update", "first.LateUpdate",
                                               "middle.LateUpdate"}));
  journal.clear();
  StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Update", "first.LateUpdate", "first.Update",
                                               "first.LateUpdate"}));
}

// A hook may destroy its own behaviour or one later in the walk, and add new ones.
TEST_F(UpdateWalkTest, HooksThatDestroyOrAddDuringTheWalk) {
  struct Destroyer : Tagged {
    Behaviour* victim = nullptr;
    void Update() override {
      Note("Update");
      if (victim) DestroyImmediate(victim);
      victim = nullptr;
      auto* added = gameObject()->AddComponent<UpdateOnly>();
      added->tag = "added";
      DestroyImmediate(this);
    }
  };
  Add<Neither>("quiet");
  auto* d = Add<Destroyer>("d");
  d->victim = Add<UpdateOnly>("victim");
  Add<Neither>("quiet2");
  Add<UpdateOnly>("after");
  StepFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"d.Update", "after.Update", "after.Update", "added.Update",
                                               "after.Update", "added.Update"}));
}

// A behaviour may sit out Update until a counter changes; a change made by an earlier Update of
// the same frame wakes it in that frame. Gaps closed in the list keep each one's wait its own.
TEST_F(UpdateWalkTest, UpdateSkippedUntilItsCounterChanges) {
  static std::uint64_t counter = 0;
  struct Sleeper : Tagged {
    void Update() override {
      Note("Update");
      SkipUpdateUntilChanged(&counter);
    }
  };
  struct Bumper : Tagged {
    std::uint64_t bumpAt = 0;
    void Update() override {
      if (Time::frameCount() == bumpAt) ++counter;
    }
  };
  auto* bumper = Add<Bumper>("bump");
  for (int i = 0; i < 100; ++i) Add<Neither>("n" + std::to_string(i));
  auto* sleeper = Add<Sleeper>("s");
  auto* awake = Add<UpdateOnly>("u");
  StepFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"s.Update", "u.Update", "u.Update", "u.Update"}));

  journal.clear();
  bumper->bumpAt = Time::frameCount() + 1;
  StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"s.Update", "u.Update", "u.Update"}));

  journal.clear();
  ++counter;
  StepFrames(1);
  sleeper->ResumeUpdate();
  awake->SkipUpdateUntilChanged(&counter);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"s.Update", "u.Update", "s.Update"}));
}

}  // namespace
}  // namespace engine
