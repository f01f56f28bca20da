/*
 * Loads scenes by name and checks what happens to the old scene, persistent objects and the
 * returned operation. Each test starts in the scene First with one object moved to the persistent
 * scene. An asynchronous load only queues work: nothing changes until StepFrames runs the frame
 * that swaps the scenes and completes the operation. Names that can't be loaded give no operation
 * at all, while a scene that fails to build gives one that ends with an error and leaves First in
 * place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace engine::scenetest {
namespace {

using Strings = std::vector<std::string>;

class SceneManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    keeper = GameObject::FindInScenes("Keeper");
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(keeper);
    // Runs the pending Start hooks now, so they can't show up in the journal after it is cleared.
    StepFrames(1);
    journal.clear();
  }
  GameObject* keeper = nullptr;
};

TEST_F(SceneManagerTest, LoadTakesAFrameReplacesTheSceneAndKeepsPersistentObjects) {
  Strings loaded;
  SceneManager::sceneLoaded().Add([&](Scene& s) { loaded.push_back(s.name()); });
  GameObject* world = GameObject::FindInScenes("World");
  ASSERT_NE(world, nullptr);

  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  int completed = 0;
  op->completed().Add([&](AsyncOperation& o) {
    ++completed;
    EXPECT_TRUE(o.isDone());
  });
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_TRUE(world->IsAlive());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_TRUE(journal.empty());

  StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(op->error().empty());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loaded, Strings{"Second"});
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  // The old scene goes before the new one wakes; the new objects start in the same frame.
  EXPECT_EQ(journal, (Strings{"world.OnDestroy", "panel.Awake", "panel.OnEnable", "hud.Awake", "hud.OnEnable",
                              "panel.Start", "hud.Start"}));
  EXPECT_EQ(GameObject::FindInScenes("World"), nullptr);
  EXPECT_TRUE(keeper->IsAlive());
  EXPECT_EQ(keeper->scene(), &engine().persistentScene());

  GameObject* hud = GameObject::FindInScenes("Hud");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->scene(), &SceneManager::GetActiveScene());
  auto* probe = hud->GetComponent<Probe>();
  EXPECT_EQ(probe->buddy.get(), GameObject::FindInScenes("Canvas/panel")->GetComponent<Probe>())
      << "references across the scene's roots";
  EXPECT_EQ(probe->target.get(), GameObject::FindInScenes("Canvas"));
  EXPECT_TRUE(probe->buddySetAtAwake);

  for (Scene* s : engine().scenes())
    EXPECT_TRUE(s == &engine().persistentScene() || s->name() == "Second") << s->name();
  // Further frames must not raise completion a second time.
  StepFrames(2);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneManagerTest, UnknownSceneGivesNoOperation) {
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log_->Contains("Nowhere", LogType::Error));
  EXPECT_EQ(SceneManager::LoadSceneAsync("../Prefabs/Panel"), nullptr);
  // This path would lead back to a scene that does load as First, so it is the form of the name
  // that is refused.
  EXPECT_EQ(SceneManager::LoadSceneAsync("../Scenes/First"), nullptr);
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_NE(GameObject::FindInScenes("World"), nullptr);
}

TEST_F(SceneManagerTest, BrokenSceneLeavesTheCurrentOne) {
  // Switched after SetUp has loaded First from the normal fixtures, so only the next load sees the
  // broken folder.
  Resources::SetRoot(FixturesDir() / "Broken");
  auto op = SceneManager::LoadSceneAsync("Bad");
  ASSERT_TRUE(op);
  StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(op->error().find("Bad.json: Root: Probe.target"), std::string::npos) << op->error();
  EXPECT_TRUE(log_->Contains("Bad.json", LogType::Error));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_NE(GameObject::FindInScenes("World"), nullptr);
  EXPECT_TRUE(journal.empty());
  // First and the persistent scene; a half-built Bad would make it three.
  EXPECT_EQ(engine().scenes().size(), 2u);
}

TEST_F(SceneManagerTest, ATemplateIsNotAScene) {
  std::filesystem::path scenes = dataDir() / "Scenes";
  std::filesystem::create_directories(scenes);
  // The copy sits where scene names are looked up, so the file is found and refused for its
  // content.
  std::filesystem::copy_file(FixturesDir() / "Prefabs/Inactive.json", scenes / "Prefab.json");
  Resources::SetRoot(dataDir());
  EXPECT_EQ(SceneManager::LoadSceneAsync("Prefab"), nullptr);
  EXPECT_TRUE(log_->Contains("is a template, not a scene", LogType::Error));
}

}  // namespace
}  // namespace engine::scenetest
