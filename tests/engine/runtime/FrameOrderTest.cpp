/*
 * Records what each part of a frame can observe, to pin down the order in which the engine runs
 * its subsystems and behaviours. Notes go into the fixture's list from behaviour hooks, a routine
 * and added systems, and the tests then compare the names, frame numbers, audio time and transfer
 * state in that list. The last test follows the quit path and checks that preferences reach the
 * disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/device/Application.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/web/WebRequest.h"

namespace engine {
namespace {

// The frame as the engine documents it, with the subsystems that add their own work (web
// transfers, audio, preferences) in their places.
class FrameOrderTest : public testing::EngineTest {
 public:
  struct Seen {
    std::string phase;
    std::uint64_t frame;
    bool webDone;
    double audioTime;
  };
  std::vector<Seen> seen;
  std::unique_ptr<WebRequest> request;

  void Note(const char* phase) {
    // The request is null in tests that send nothing, and then counts as not done.
    seen.push_back({phase, Time::frameCount(), request && request->isDone(), engine().audio().virtualDevice()->time()});
  }
};

TEST_F(FrameOrderTest, TimeWebAudioInputUpdatesRoutinesAnimateLateUpdateDestroysRender) {
  struct Phases : Behaviour {
    FrameOrderTest* test = nullptr;
    void Start() override { StartRoutine(Loop()); }
    void Update() override { test->Note("Update"); }
    void LateUpdate() override { test->Note("LateUpdate"); }
    void OnDestroy() override { test->Note("Destroy"); }
    Routine Loop() {
      while (true) {
        // Waiting before the first note means that starting the routine records nothing; it
        // reports from its next resume on.
        co_await NextFrame();
        test->Note("Routine");
      }
    }
  };
  // The phases are listed out of order so that the result has to come from the phase, not from the
  // order of registration.
  const std::vector<std::pair<FramePhase, const char*>> systems = {
      {FramePhase::Render, "Render"}, {FramePhase::Animate, "Animate"}, {FramePhase::Input, "Input"},
      {FramePhase::Audio, "Audio"},   {FramePhase::Web, "Web"},
  };
  for (const auto& [phase, name] : systems) engine().AddSystem(phase, [this, n = name](double) { Note(n); });
  auto* go = GameObject::Create("a");
  go->AddComponent<Phases>()->test = this;
  // This frame uses up Start and leaves the routine waiting, so the measured frame holds just the
  // recurring work.
  StepFrames(1);

  seen.clear();
  // Destroy is deferred, so the object still gets its updates in the measured frame before its
  // destroy hook runs.
  Destroy(go);
  const double audioBefore = engine().audio().virtualDevice()->time();
  const std::uint64_t frame = Time::frameCount() + 1;
  StepFrames(1);

  std::vector<std::string> order;
  for (const Seen& s : seen) order.push_back(s.phase);
  EXPECT_EQ(order, (std::vector<std::string>{"Web", "Audio", "Input", "Update", "Routine", "Animate", "LateUpdate",
                                             "Destroy", "Render"}));
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.phase);
    EXPECT_EQ(s.frame, frame) << "time advances first";
    // The web phase runs before audio moves on, so it alone still sees the old audio time.
    const bool audioAdvanced = s.phase != "Web";
    EXPECT_EQ(s.audioTime > audioBefore, audioAdvanced) << "audio advances after the web and before input";
  }
}

TEST_F(FrameOrderTest, TransferEndsInTheWebPhaseOfAFrame) {
  const std::filesystem::path file = dataDir() / "page.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request reads it.
  std::ofstream(file) << "a page";
  for (FramePhase phase : {FramePhase::Web, FramePhase::Audio, FramePhase::Input, FramePhase::Render}) {
    engine().AddSystem(phase, [this, phase](double) {
      seen.push_back({std::to_string(static_cast<int>(phase)), Time::frameCount(), request->isDone(), 0});
    });
  }
  request = std::make_unique<WebRequest>(WebRequest::Get(WebRequest::FileUrl(file)));
  // The systems above use the request without a null check, so it has to exist before the first
  // frame is stepped.
  request->Send();
  ASSERT_TRUE(StepUntil([&] { return request->isDone(); }, 2));
  // The first phase that saw it done is the engine's own web phase, ahead of every system.
  const Seen* first = nullptr;
  for (const Seen& s : seen)
    if (s.webDone && !first) first = &s;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->phase, std::to_string(static_cast<int>(FramePhase::Web)));
  EXPECT_EQ(request->text(), "a page");
}

TEST_F(FrameOrderTest, QuittingSavesThePreferencesAfterTheBehavioursHadTheirSay) {
  const std::filesystem::path prefs = dataDir() / "prefs.json";
  PlayerPrefs::Install(std::make_unique<FilePreferenceStore>(prefs.string()));
  struct Last : Behaviour {
    void OnApplicationQuit() override { PlayerPrefs::SetString("last", "quit"); }
  };
  GameObject::Create("last")->AddComponent<Last>();
  Application::Quit();
  // A second store reads the file afresh, so the check proves that the value was written out and
  // not just held in memory.
  FilePreferenceStore reread(prefs.string());
  EXPECT_EQ(reread.Get("last"), PreferenceValue(std::string("quit")));
}

}  // namespace
}  // namespace engine
