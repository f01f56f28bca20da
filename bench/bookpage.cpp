// The book page of a book of 30 units in the shipped lobby scene, one row of 12 activity
// buttons open and the result screen up with its Next pulse and the suggestion's bubble running:
// the frame's work without a window (goal: at most 0.3 ms), and closing and opening the page
// again from its pools with the row and the result screen (goal: at most 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/LobbyScene.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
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

constexpr int kUnits = 30;
constexpr int kEntries = 12;
constexpr int kOpenUnit = 7;

struct BookPage : LobbyScene {
  UIVXBook* page = nullptr;
  std::shared_ptr<BookInfo> book = std::make_shared<BookInfo>();
  QNBookCover cover;
  SC_BookActiResult reply{R"({"result":{"code":0,"message":"","data":{"activity_id":702,"activity_type":"VXWF",
    "current_record":80,"best_record":90}}})"};

  BookPage() {
    UILobbyMenu* menu = root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    page = menu->uiBook.get();

    book->courseId = 5000;
    book->name = "A long book";
    for (int u = 1; u <= kUnits; ++u) {
      BookUnit unit;
      unit.bookId = book->courseId;
      unit.id = u;
      unit.name = "Unit " + std::to_string(u);
      unit.subName = "The part where things happen";
      for (int e = 1; e <= kEntries; ++e) {
        BookActiInfo entry;
        entry.id = u * 100 + e;
        entry.type = entry.realType = e % 2 ? BookActiType::VXWF : BookActiType::VXUNS;
        entry.name = "Activity " + std::to_string(e);
        entry.score = e < 4 ? 100 : 0;
        unit.activitiList.push_back(entry);
      }
      book->unitList.push_back(std::move(unit));
    }
    cover.courseId = book->courseId;
    Show();
    for (int i = 0; i < 120; ++i) engine->Step(1.0 / 60);
  }

  // The pool of activity buttons is the scene's; this engine's scene ends with it.
  ~BookPage() {
    engine.reset();
    UIActiBtnPoolBase::SwitchSceen();
    QNProgress::Clear();
  }

  void Show() {
    page->Open(book, cover);
    UIBookUnitItem* row = page->outUnits()[kOpenUnit - 1].get();
    row->SetState(true);
    auto unit = std::shared_ptr<BookUnit>(book, &book->unitList[kOpenUnit - 1]);
    page->uiActiResult->Open(page, unit, std::shared_ptr<BookActiInfo>(unit, &unit->activitiList[1]), reply);
  }
};

void BM_BookPageFrame(benchmark::State& state) {
  BookPage p;
  for (auto _ : state) p.engine->Step(1.0 / 60);
  state.counters["rows"] = static_cast<double>(p.page->outUnits().size());
  state.counters["pulsing"] = p.page->uiActiResult->isPulsing();
}
BENCHMARK(BM_BookPageFrame)->Unit(benchmark::kMicrosecond);

void BM_BookPageReopen(benchmark::State& state) {
  BookPage p;
  for (auto _ : state) {
    p.page->Close();
    p.Show();
  }
  state.counters["buttons made"] = static_cast<double>(UIActiBtnPoolBase::actiBtnPool()->instances());
}
BENCHMARK(BM_BookPageReopen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
