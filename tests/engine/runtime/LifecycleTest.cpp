/*
 * Drives GameObjects and Behaviours through creation, activation, frames and destruction and
 * checks which hooks run, and when. Probe writes its hook calls to a shared journal, which the
 * tests compare with an expected list after stepping frames. The fixture empties the journal
 * before each test, and tests clear it again midway to look at one stage alone. Further tests
 * cover handles to destroyed objects, delayed destruction, lookup, reparenting, scene unloading,
 * the order of a frame, and focus and quit events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

// Global so that behaviours local to a test can write to it without a pointer to the fixture.
std::vector<std::string> journal;

class Probe : public Behaviour {
 public:
  std::string tag = "p";
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; clearing afterwards also drops anything recorded while it
    // ran.
    EngineTest::SetUp();
    journal.clear();
  }
  Probe* AddProbe(GameObject* go, std::string tag) {
    auto* p = go->AddComponent<Probe>();
    // Awake/OnEnable already ran under the default tag; rename the record for readability.
    for (auto& j : journal) j.replace(0, 1, tag);
    p->tag = tag;
    return p;
  }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  auto* go = GameObject::Create("a");
  AddProbe(go, "a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
  journal.clear();
  // Switching off and on again gives OnDisable and OnEnable but no second Start, and the frame in
  // between records nothing.
  go->SetActive(false);
  StepFrames(1);
  go->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
  journal.clear();
  Destroy(go);
  EXPECT_TRUE(journal.empty()) << "Destroy is deferred to the end of the frame";
  // An object marked for destruction still gets Update and LateUpdate in that frame; OnDisable
  // then comes before OnDestroy.
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
  auto* root = GameObject::Create("root");
  // The root is switched off before the child exists, so AddComponent cannot run Awake at once.
  // That also lets the tag be set before the first record is written.
  root->SetActive(false);
  auto* child = GameObject::Create("child", root);
  auto* p = child->AddComponent<Probe>();
  p->tag = "c";
  StepFrames(1);
  EXPECT_TRUE(journal.empty());
  // The child's own flag stays true; it is inactive just because its parent is.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  root->SetActive(true);
  // Awake and OnEnable run inside SetActive, with no frame needed.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(journal.back(), "c.LateUpdate");
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyOnceEnabled) {
  auto* go = GameObject::Create("a");
  // On an active object AddComponent would run Awake and OnEnable immediately. Deactivating it
  // first leaves time to disable the behaviour before it wakes.
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->SetEnabled(false);
  go->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake"}));
  p->SetEnabled(true);
  StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                               "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourMadeDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    bool done = false;
    void Update() override {
      // Without the flag, a new probe would be spawned in every frame and the second frame's
      // journal would hold more than one.
      if (done) return;
      done = true;
      GameObject::Create("late")->AddComponent<Probe>()->tag = "late";
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  StepFrames(1);
  // Awake and OnEnable ran inside AddComponent, before the tag was assigned, so they carry the
  // default p. Start and the updates come a frame later under the new tag.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.Start", "late.Update",
                                               "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsNullThroughHandles) {
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("b", go);
  auto* p = child->AddComponent<Probe>();
  Ref<GameObject> ref(go);
  Ref<Probe> pref(p);
  // A handle to the base class made from a derived one has to notice the destruction as well.
  Ref<Behaviour> base = pref;
  // Only the parent is destroyed; the child and its component go with it, which is what the other
  // two handles check.
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_FALSE(base);
  EXPECT_EQ(pref.get(), nullptr);
  // Access through a dead handle throws instead of touching freed memory, whereas get() returns
  // null.
  EXPECT_THROW((void)pref->tag, MissingReferenceError);
  EXPECT_EQ(engine().activeScene().GetRootGameObjects().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsOutScaledTime) {
  struct Case {
    const char* name;
    float seconds;
    float timeScale;
    int framesAlive;  // 1/60 s frames after which it is still there
  };
  // At 60 frames a second, 0.5 s is 30 frames: the object is still there after 29 and gone after
  // the 30th. At half speed a frame adds 1/120 s of scaled time, so it takes 60. Zero and negative
  // delays act like a plain Destroy and end with the first frame.
  const Case cases[] = {
      {"half a second", 0.5f, 1, 29},
      {"a quarter second is 15 frames exactly", 0.25f, 1, 14},
      {"half speed doubles it", 0.5f, 0.5f, 59},
      {"zero is the end of this frame", 0, 1, 0},
      {"a negative delay too", -1, 1, 0},
  };
  for (const auto& c : cases) {
    engine().SetTimeScale(c.timeScale);
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, c.seconds);
    StepFrames(c.framesAlive);
    EXPECT_TRUE(ref) << c.name;
    StepFrames(1);
    EXPECT_FALSE(ref) << c.name;
  }
  // The time scale belongs to the engine and would otherwise stretch the delays below.
  engine().SetTimeScale(1);

  // A plain Destroy before the delay runs out wins; a component goes alone; an object already
  // gone when the delay ends is left alone.
  auto* a = GameObject::Create("a");
  Ref<GameObject> aref(a);
  Destroy(a, 1);
  Destroy(a);
  StepFrames(1);
  EXPECT_FALSE(aref);
  auto* b = GameObject::Create("b");
  Ref<Probe> pref(AddProbe(b, "b"));
  // The component is due at 0.1 s and its object at 0.2 s, so after the first step just the
  // component is gone.
  Destroy(pref.get(), 0.1f);
  Destroy(b, 0.2f);
  StepSeconds(0.1);
  EXPECT_FALSE(pref);
  EXPECT_TRUE(b->IsAlive());
  // The object goes before its own delay ends, so the pending request finds nothing when its time
  // comes in the next step and must cope with that.
  DestroyImmediate(b);
  StepSeconds(0.2);
  EXPECT_EQ(engine().activeScene().GetRootGameObjects().size(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateOfComponentKeepsObject) {
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  Ref<Probe> ref(p);
  DestroyImmediate(p);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  // Both closing hooks have run by the time DestroyImmediate returns, with no frame stepped.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOtherObjectsOfTheSameTree) {
  struct Killer : Behaviour {
    GameObject* victim = nullptr;
    // This runs while the root's children are being torn down and removes a sibling from the same
    // tree, so the teardown must cope with its list of children changing.
    void OnDestroy() override { DestroyImmediate(victim); }
  };
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", root);
  auto* b = GameObject::Create("b", root);
  a->AddComponent<Killer>()->victim = b;
  b->AddComponent<Probe>()->tag = "b";
  DestroyImmediate(root);
  EXPECT_TRUE(engine().activeScene().GetRootGameObjects().empty());
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom in update"); }
  };
  GameObject::Create("t")->AddComponent<Thrower>();
  AddProbe(GameObject::Create("a"), "a");
  // Drops the Awake and OnEnable records so that just the frame with the exception is compared.
  journal.clear();
  StepFrames(1);
  EXPECT_TRUE(log_->Contains("boom in update", LogType::Exception));
  // The probe was created after the thrower, yet it still gets its whole frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FindAndComponentLookup) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", root);
  auto* b = GameObject::Create("b", a);
  b->SetActive(false);
  b->AddComponent<Probe>();
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(root->Find("a/x"), nullptr);
  // Inactive objects are skipped unless true is passed, and b is inactive here.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
  EXPECT_EQ(b->GetPath(), "root/a/b");
  // A bare name matches below the root too: a is a child, not a root object.
  EXPECT_EQ(GameObject::FindInScenes("a"), a);
  EXPECT_EQ(GameObject::FindInScenes("root/a/b"), nullptr) << "inactive objects are not found";
}

TEST_F(LifecycleTest, ReparentingChangesActivationAndKeepsWorldPosition) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  off->transform()->SetLocalPosition({10, 0, 0});
  auto* go = GameObject::Create("go");
  go->transform()->SetLocalPosition({15, 5, 0});
  auto* p = AddProbe(go, "g");
  journal.clear();
  go->SetParent(off);
  EXPECT_FALSE(p->isActiveAndEnabled());
  EXPECT_EQ(journal, (std::vector<std::string>{"g.OnDisable"}));
  // The world position is kept, so the local one is recomputed: 15 in the world minus the parent's
  // 10 leaves 5.
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 5);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 15);
  // The object is already a child of off, so this would close a loop in the tree and is refused.
  EXPECT_THROW(off->SetParent(go), std::invalid_argument);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneUnload) {
  auto* keep = GameObject::Create("keep");
  DontDestroyOnLoad(keep);
  auto* lose = GameObject::Create("lose");
  // Handles are taken before the unload because the raw pointer to the lost object cannot be used
  // afterwards to ask whether it is alive.
  Ref<GameObject> k(keep), l(lose);
  Scene* old = &engine().activeScene();
  Scene* next = engine().CreateScene("Next");
  engine().SetActiveScene(next);
  engine().UnloadScene(old);
  EXPECT_TRUE(k);
  EXPECT_FALSE(l);
  EXPECT_EQ(&engine().activeScene(), next);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LifecycleTest, FrameRunsPhasesInOrder) {
  struct Phases : Behaviour {
    void Start() override {
      journal.push_back("Start");
      StartRoutine(Loop());
    }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    void OnDestroy() override { journal.push_back("Destroy"); }
    Routine Loop() {
      while (true) {
        // The wait comes first, so the routine's first record falls in a later frame than Start.
        co_await NextFrame();
        journal.push_back("Routine");
      }
    }
  };
  for (auto phase : {FramePhase::Render, FramePhase::Animate, FramePhase::Input, FramePhase::Web}) {
    static const char* names[] = {"Web", "Input", "Animate", "Render"};
    engine().AddSystem(phase, [phase](double) { journal.push_back(names[static_cast<int>(phase)]); });
  }
  auto* go = GameObject::Create("a");
  go->AddComponent<Phases>();
  StepFrames(1);
  // The first frame holds Start, which would not recur, so the journal is emptied before the frame
  // that is compared.
  journal.clear();
  Destroy(go);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Web", "Input", "Update", "Routine", "Animate", "LateUpdate",
                                               "Destroy", "Render"}));
}

}  // namespace
}  // namespace engine

#include "engine/device/Application.h"

namespace engine {
namespace {

TEST_F(LifecycleTest, ApplicationFocusAndQuitReachBehaviours) {
  struct App : Behaviour {
    void OnApplicationFocus(bool f) override { journal.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { journal.push_back("quit"); }
  };
  GameObject::Create("app")->AddComponent<App>();
  Application::SetFocus(false);
  Application::SetFocus(true);
  EXPECT_FALSE(engine().quitRequested());
  Application::Quit();
  // A second Quit must not notify behaviours again; the journal below holds a single quit.
  Application::Quit();
  EXPECT_TRUE(engine().quitRequested());
  // No frame is stepped in this test, so focus and quit reach the behaviours directly from the
  // Application calls.
  EXPECT_EQ(journal, (std::vector<std::string>{"blur", "focus", "quit"}));
}

}  // namespace
}  // namespace engine
