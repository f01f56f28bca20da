/*
 * Drives scene switches through SceneLoader::Switch and steps frames until the loader is idle,
 * checking what happens at once and what happens later. The test scenes write "leave" and "enter"
 * lines to a shared journal, which gives the order of events, while the loading screen, the
 * current scene and the loader's count give the state. Most tests first bring up Login and then
 * switch away from it. A scene with a held-back entry keeps a switch open for as long as a test
 * needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppHooks.h"
#include "app/HBBehaviour.h"
#include "app/SceneLoader.h"
#include "app/ScreenLoading.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ShellTest.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;
using shelltest::TestScene;

class SceneLoaderTest : public ShellTest {
 protected:
  SceneLoader* loader() { return SceneLoader::instance(); }
  // A loader without a canvas counts as not shown, so the check can be made at any point of a
  // switch.
  bool ScreenShown() { return loader()->canvas && loader()->canvas->gameObject()->activeInHierarchy(); }
  std::string Label() { return loader()->lbLoading ? loader()->lbLoading->text() : "?"; }
  // A lobby whose scene object never finishes its entry until told.
  void SlowLobby() {
    // With initOnEnter off, isInit stays false after the scene has loaded, and the loader goes on
    // waiting until a test sets it. The file must be written before the switch that loads it.
    WriteResource("Scenes/Lobby", R"({"scene": [
      {"name": "Lobby", "rect": {}, "components": [
        {"type": "Canvas"}, {"type": "TestScene", "scene": "Lobby", "initOnEnter": false}]}]})");
  }
  TestScene* Current() { return dynamic_cast<TestScene*>(SceneBase::curScene()); }
};

TEST_F(SceneLoaderTest, SwitchLeavesClearsLoadsAndEntersBehindTheLoadingScreen) {
  ASSERT_TRUE(StartInLogin());
  int cleanups = 0;
  std::vector<std::string> entered;
  // The hooks go in after Login is up, so the counts cover this switch alone.
  AppHooks::switchScene = [&] { ++cleanups; };
  AppHooks::enterScene = [&](const SceneType& t) { entered.push_back(t.name); };
  auto* popup = engine::GameObject::CreateWith<engine::RectTransform>("Popup", sceneCanvas())->AddComponent<UIPopup>();
  popup->Open();
  // Two shows are left open, one visible and one hidden, so the switch has to drop a count of two
  // and not just one.
  HBBehaviour::ShowLoading(false);
  HBBehaviour::ShowLoading(true);
  TestScene::journal.clear();

  SceneLoader::Switch(SceneType::Lobby, false);
  // No frame has been stepped yet: leaving the old scene, closing popups, clearing the overlay and
  // calling the cleanup hook all happen inside Switch itself.
  EXPECT_TRUE(loader()->isLoading());
  EXPECT_TRUE(ScreenShown());
  EXPECT_EQ(TestScene::journal, std::vector<std::string>{"leave Login"});
  EXPECT_EQ(SceneBase::curScene(), nullptr);
  EXPECT_TRUE(UIPopup::openPopups().empty());
  EXPECT_FALSE(HBBehaviour::screenLoading()->isShow()) << "requests in flight lose their overlay at a switch";
  EXPECT_EQ(cleanups, 1);

  ASSERT_TRUE(StepUntil([&] { return !loader()->isLoading(); }, 2));
  EXPECT_FALSE(ScreenShown());
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->scene, "Lobby");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Lobby");
  EXPECT_EQ(TestScene::journal, (std::vector<std::string>{"leave Login", "enter Lobby"}));
  EXPECT_EQ(entered, std::vector<std::string>{"Lobby"});
  EXPECT_EQ(loader()->refCount(), 0);
  // This is the late hide of a request that was in flight at the switch. The count was already
  // cleared and must stay at zero instead of going to -1.
  HBBehaviour::HideLoading();
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

TEST_F(SceneLoaderTest, ASwitchAskedForDuringASwitchIsDropped) {
  ASSERT_TRUE(StartInLogin());
  TestScene::journal.clear();
  SceneLoader::Switch(SceneType::Lobby, false);
  // One frame puts the second request in the middle of the first switch.
  StepFrames(1);
  SceneLoader::Switch(SceneType::Login, false);
  ASSERT_TRUE(StepUntil([&] { return !loader()->isLoading(); }, 2));
  // The extra half second would reveal a request that had been queued rather than dropped.
  StepSeconds(0.5);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->scene, "Lobby");
  EXPECT_EQ(TestScene::journal, (std::vector<std::string>{"leave Login", "enter Lobby"}));

  // Once the first is through, the next switch is taken.
  SceneLoader::Switch(SceneType::Login, false);
  ASSERT_TRUE(StepUntil([&] { return !loader()->isLoading(); }, 2));
  EXPECT_EQ(Current()->scene, "Login");
}

TEST_F(SceneLoaderTest, TheScreenStaysUpUntilTheNewSceneHasFinishedItsEntry) {
  SlowLobby();
  ASSERT_TRUE(StartInLogin());
  SceneLoader::Switch(SceneType::Lobby, false);
  // The wait is on the current scene and not on isLoading, which stays true until the entry is
  // finished.
  ASSERT_TRUE(StepUntil([&] { return Current() != nullptr; }, 2));
  StepSeconds(1);
  EXPECT_TRUE(ScreenShown());
  EXPECT_TRUE(loader()->isLoading());
  SceneLoader::Switch(SceneType::Login, false);
  StepFrames(3);
  EXPECT_EQ(Current()->scene, "Lobby") << "a switch is refused while the lobby has not finished";

  // Finishing the entry by hand is what releases the loader; it gets two frames to notice.
  Current()->isInit = true;
  StepFrames(2);
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(loader()->isLoading());
}

TEST_F(SceneLoaderTest, LoadingLabelCountsDotsEveryThirdOfASecond) {
  SlowLobby();
  ASSERT_TRUE(StartInLogin());
  const std::string plain = Label();
  ASSERT_FALSE(plain.empty());
  SceneLoader::Switch(SceneType::Lobby, false);
  // Sampled halfway between the steps.
  const std::vector<std::string> expected = {plain, plain + ".", plain + "..", plain + "...", plain, plain + "."};
  // The label changes every 0.3 s, so samples fall at 0.15, 0.45, 0.75, 1.05, 1.35 and 1.65 s.
  // Four labels make a round of 1.2 s, which is why the fifth sample is plain again.
  StepSeconds(0.15);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Label(), expected[i]) << "at " << 0.15 + 0.3 * static_cast<double>(i) << " s";
    StepSeconds(0.3);
  }
  ASSERT_NE(Current(), nullptr);
  Current()->isInit = true;
  StepFrames(2);
  EXPECT_EQ(Label(), plain);
  // One second spans three label steps, enough to show a dot routine that was still running.
  StepSeconds(1);
  EXPECT_EQ(Label(), plain) << "the dots stop with the screen";
}

TEST_F(SceneLoaderTest, ResetLoaderAbandonsAStuckSwitch) {
  SlowLobby();
  ASSERT_TRUE(StartInLogin());
  SceneLoader::Switch(SceneType::Lobby, false);
  ASSERT_TRUE(StepUntil([&] { return Current() != nullptr; }, 2));
  StepSeconds(0.5);
  TestScene::journal.clear();
  // Passing true lets this switch through although the lobby is unfinished; with false the same
  // request is refused.
  SceneLoader::Switch(SceneType::Login, true);
  ASSERT_TRUE(StepUntil([&] { return !loader()->isLoading(); }, 2));
  EXPECT_EQ(Current()->scene, "Login");
  EXPECT_EQ(TestScene::journal, (std::vector<std::string>{"leave Lobby", "enter Login"}));
  // The abandoned switch must give back its hold on the screen as well, or the count would stay
  // above zero.
  EXPECT_EQ(loader()->refCount(), 0);
}

TEST_F(SceneLoaderTest, NoTypeIsAnError) {
  SceneLoader::Switch(nullptr, false);
  EXPECT_TRUE(log_->Contains("Scene Type Error", engine::LogType::Error));
  EXPECT_FALSE(loader()->isLoading());
}

TEST_F(SceneLoaderTest, AMissingSceneLeavesTheWayOpen) {
  ASSERT_TRUE(StartInLogin());
  // The file is removed once Login is up, so only the load of the lobby fails.
  std::filesystem::remove(resources_->path() / "Scenes/Lobby.json");
  SceneLoader::Switch(SceneType::Lobby, false);
  StepFrames(3);
  EXPECT_TRUE(log_->Contains("Lobby", engine::LogType::Error));
  EXPECT_FALSE(ScreenShown()) << "the error alert must not be hidden behind the loading screen";
  // A failed load has to end the switch too; a loader left busy would refuse later switches made
  // with false.
  EXPECT_FALSE(loader()->isLoading());
}

TEST_F(SceneLoaderTest, LoaderIsOnePersistentObjectNamedAfterItsTemplate) {
  // Taken before any scene is loaded, so the pointer comparison at the end covers both the start
  // in Login and the switch.
  SceneLoader* first = loader();
  EXPECT_EQ(first->gameObject()->name, "SceneLoading");
  ASSERT_TRUE(StartInLogin());
  SceneLoader::Switch(SceneType::Lobby, false);
  ASSERT_TRUE(StepUntil([&] { return !loader()->isLoading(); }, 2));
  EXPECT_EQ(loader(), first);
}

}  // namespace
