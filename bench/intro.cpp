// Intro listening from the shipped book page, without a window: a frame of an intro whose seek
// bar holds 40 segments while its narration plays sentence after sentence (goal: at most 0.1 ms
// of frame work).
#include "bench/LobbyScene.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/activities/UIBookIntro.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/Address.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "tests/support/ToneFiles.h"
#include "ui/TutorialPager.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSentences = 40;
constexpr int kCourse = 5000;

// 40 sentences of a second each, with two word links apiece.
std::shared_ptr<SC_BookIntroInfo> Reply() {
  std::string sentences;
  for (int i = 0; i < kSentences; ++i)
    sentences += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i + 1) + R"(,"text":"The hen )" +
                 std::to_string(i) + R"( looks at the cat.","start_time":)" + std::to_string(i * 1000) +
                 R"(,"end_time":)" + std::to_string((i + 1) * 1000) + R"(,"image_url":""})";
  return std::make_shared<SC_BookIntroInfo>(
      R"({"result":{"code":0,"message":"","data":{"sound_file":"unit.ogg","words":[)"
      R"({"id":1,"text":"hen","same_text":["hen"]},{"id":2,"text":"cat","same_text":["cat"]}],"sentence":[)" +
      sentences + "]}}}");
}

struct Intro {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "quendle_bench_intro";
  LobbyScene lobby;
  UIBookIntro* intro = nullptr;
  std::shared_ptr<BookInfo> book = std::make_shared<BookInfo>();

  Intro() {
    Address::bookdataDir = folder.string();
    std::filesystem::create_directories(folder / std::to_string(kCourse));
    engine::testing::WriteToneOgg((folder / std::to_string(kCourse) / "unit.ogg").string(), kSentences);
    UILobbyMenu* menu = lobby.root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    UIVXBook* page = menu->uiBook.get();
    page->SetData();
    book->courseId = kCourse;
    BookUnit unit;
    unit.bookId = kCourse;
    unit.id = 1;
    BookActiInfo e;
    e.id = 11;
    e.type = e.realType = BookActiType::VXITR;
    unit.activitiList.push_back(e);
    book->unitList.push_back(unit);
    auto u = std::shared_ptr<BookUnit>(book, &book->unitList[0]);
    intro = dynamic_cast<UIBookIntro*>(page->uiBookIntro.get());
    intro->Open(page, kCourse, u, std::shared_ptr<BookActiInfo>(u, &u->activitiList[0]), Reply());
    // The tutorial of a first visit is closed, as a learner would.
    if (intro->uiTutorial && intro->uiTutorial->gameObject()->activeSelf()) intro->uiTutorial->Close();
    SoundManager::WaitBookSounds();
    for (int i = 0; i < 3; ++i) lobby.engine->Step(kFrame);
  }
  ~Intro() {
    SoundManager::ReleaseBookSounds();
    lobby.engine.reset();
    UIActiBtnPoolBase::SwitchSceen();
    UILnRActivity::ResetPool();
    QNProgress::Clear();
    std::filesystem::remove_all(folder);
  }
};

void BM_IntroFrameWith40Segments(benchmark::State& state) {
  Intro s;
  int restarts = 0;
  for (auto _ : state) {
    if (!s.intro->isPlay()) {
      ++restarts;
      // The narration reached its end: it starts again from the first sentence.
      state.PauseTiming();
      s.intro->OnSelectAudioItem(s.intro->outAudioList().front().get());
      SoundManager::WaitBookSounds();
      state.ResumeTiming();
    }
    s.lobby.engine->Step(kFrame);
  }
  state.counters["segments"] = static_cast<double>(s.intro->outAudioList().size());
  state.counters["runs to the end"] = restarts;
}
BENCHMARK(BM_IntroFrameWith40Segments)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
