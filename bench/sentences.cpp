// The sentence screens from the shipped book page, without a window: filling a blank of a
// summary of 3,000 characters with 30 blanks, its text laid out and scrolled (goal: at most
// 1 ms); a frame of that summary's 30-button layout (goal: at most 0.3 ms of frame work); a frame
// of an unscramble sentence whose 15 pieces all move (goal: at most 0.3 ms).
#include "bench/LobbyScene.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/activities/UISummary.h"
#include "book/activities/UIUnscramble.h"
#include "engine/gui/Canvas.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kBlanks = 30;
constexpr int kPieces = 15;

struct Screens {
  LobbyScene lobby;
  UIVXBook* page = nullptr;
  std::shared_ptr<BookInfo> book = std::make_shared<BookInfo>();

  Screens() {
    UILobbyMenu* menu = lobby.root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    page = menu->uiBook.get();
    page->SetData();
    book->courseId = 5000;
    BookUnit unit;
    unit.bookId = book->courseId;
    unit.id = 1;
    unit.name = "Unit 1";
    for (auto [id, type] : {std::pair{11, BookActiType::VXUNS}, {12, BookActiType::VXBFS}}) {
      BookActiInfo e;
      e.id = id;
      e.type = e.realType = type;
      unit.activitiList.push_back(e);
    }
    book->unitList.push_back(unit);
  }
  ~Screens() {
    lobby.engine.reset();
    UIActiBtnPoolBase::SwitchSceen();
    QNProgress::Clear();
  }
  std::shared_ptr<BookUnit> unit() { return std::shared_ptr<BookUnit>(book, &book->unitList[0]); }
  std::shared_ptr<BookActiInfo> entry(int i) {
    auto u = unit();
    return std::shared_ptr<BookActiInfo>(u, &u->activitiList[static_cast<std::size_t>(i)]);
  }
};

std::string Reply(const std::string& data) { return R"({"result":{"code":0,"message":"","data":)" + data + "}}"; }

// About 3,000 characters: 30 sentences of some 90 characters, a blank in each; 31 answers, so
// that every blank can be filled without the activity ending.
std::shared_ptr<SC_SummaryInfo> LongSummary() {
  std::string script, answers;
  for (int i = 0; i < kBlanks; ++i) {
    script += "Sentence " + std::to_string(i) + " tells how the little hen looked for _______ in the yard all day long. ";
    answers += std::string(i ? "," : "") + "\"word" + std::to_string(i) + "\"";
  }
  answers += ",\"spare\"";
  return std::make_shared<SC_SummaryInfo>(Reply(R"({"script":")" + script + R"(","mod_date":"","answer":[)" + answers + "]}"));
}

UISummary* OpenSummary(Screens& s, const std::shared_ptr<SC_SummaryInfo>& reply) {
  auto* sum = dynamic_cast<UISummary*>(s.page->uiSummary.get());
  sum->Open(s.page, s.book->courseId, s.unit(), s.entry(1), reply);
  return sum;
}

void BM_SummaryFillBlank(benchmark::State& state) {
  Screens s;
  const auto reply = LongSummary();
  UISummary* sum = OpenSummary(s, reply);
  while (sum->isLayingOut()) s.lobby.engine->Step(kFrame);
  int next = 0;
  for (auto _ : state) {
    if (next == kBlanks) {
      state.PauseTiming();
      sum->Close();
      sum = OpenSummary(s, reply);
      while (sum->isLayingOut()) s.lobby.engine->Step(kFrame);
      next = 0;
      state.ResumeTiming();
    }
    const std::string word = "word" + std::to_string(next++);
    for (const auto& b : sum->outItems())
      if (b->text() == word) {
        sum->OnSelectAnswer(b.get());
        break;
      }
    s.lobby.engine->Step(kFrame);  // the label lays the new text out
  }
  state.counters["text bytes"] = static_cast<double>(sum->lbSentence->text().size());
}
BENCHMARK(BM_SummaryFillBlank)->Unit(benchmark::kMicrosecond);

void BM_SummaryButtonLayoutFrame(benchmark::State& state) {
  Screens s;
  const auto reply = LongSummary();
  UISummary* sum = OpenSummary(s, reply);
  for (auto _ : state) {
    if (!sum->isLayingOut()) {
      state.PauseTiming();
      sum->Close();
      sum = OpenSummary(s, reply);
      state.ResumeTiming();
    }
    s.lobby.engine->Step(kFrame);
  }
}
BENCHMARK(BM_SummaryButtonLayoutFrame)->Unit(benchmark::kMicrosecond);

void BM_UnscrambleFrameWithMovingPieces(benchmark::State& state) {
  Screens s;
  std::string chunks, script;
  for (int i = 0; i < kPieces; ++i) {
    chunks += std::string(i ? "," : "") + "\"piece" + std::to_string(i) + "\"";
    script += std::string(i ? " /" : "") + "piece" + std::to_string(i);
  }
  auto reply = std::make_shared<SC_UnscrambleInfo>(Reply(R"({"sound_url":"","mod_date":"","sentence":[{"script":")" +
                                                         script + R"(","chunk":[)" + chunks + "]}]}"));
  auto* uns = dynamic_cast<UIUnscramble*>(s.page->uiUnscramble.get());
  uns->Open(s.page, s.book->courseId, s.unit(), s.entry(0), reply);
  for (int i = 0; i < 3; ++i) s.lobby.engine->Step(kFrame);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 12 == 0) {
      state.PauseTiming();
      // Every piece flies to another piece's place and back, as after a wrong answer.
      const auto& items = uns->outItems();
      for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->MoveTween((frame / 12) % 2 ? items[(i + 1) % items.size()]->defPos : items[i]->defPos);
      state.ResumeTiming();
    }
    s.lobby.engine->Step(kFrame);
  }
  state.counters["pieces"] = static_cast<double>(uns->outItems().size());
}
BENCHMARK(BM_UnscrambleFrameWithMovingPieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
