// The lobby's homework panel over 1,000 homework, headless: a frame while the list scrolls
// steadily (rows rebound, never made), and a tab switch over the whole list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/LobbyScene.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/runtime/DateTime.h"
#include "lobby/HomeWork.h"
#include "lobby/UIHomeworkScroll.h"

namespace {

// Fills the lobby's homework list with generated entries and times the list's work on them. Panel
// finds the list in the lobby scene, activates it, hands it the data and steps a frame after each,
// so the setup is done before timing starts. One benchmark moves the scroll position a little and
// steps the engine; the other switches between two tabs without a step. Both report how many row
// cells exist.
struct Panel : LobbyScene {
  UIHomeworkScroll* list = nullptr;

  explicit Panel(int count) {
    list = root->GetComponentInChildren<UIHomeworkScroll>(true);
    list->ParentSetActive(true);
    engine->Step(1.0 / 60);
    // Every homework runs today, so the Today tab holds them all.
    const engine::DateTime today = engine::DateTime::Today();
    std::vector<std::shared_ptr<HomeWork>> all;
    for (int i = 0; i < count; ++i) {
      auto hw = std::make_shared<HomeWork>();
      hw->hwId = i;
      hw->bookName = "Book " + std::to_string(i);
      hw->name = "Unit";
      hw->title = "Homework " + std::to_string(i);
      hw->beginDate = today.AddDays(-1);
      // The end dates fall one to three days ahead in turn: entry 5 gets 1 + 5 % 3 = 3 days.
      hw->expriedDate = today.AddDays(1 + i % 3);
      all.push_back(std::move(hw));
    }
    list->SetHomeworkList(std::move(all));
    engine->Step(1.0 / 60);
  }
  std::size_t rowBound() const {
    const float view = engine::RectTransform::Of(list->gameObject())->rect().height;
    // Rows that fit in the view plus the padding at both ends, rounded down, and two more for rows
    // partly inside. A view of 500 with padding 50, cells of 90 and spacing 10 gives 600 / 100 + 2
    // = 8. The number of homework plays no part.
    return static_cast<std::size_t>((view + 2 * list->activePadding) / (list->defaultCellSize + list->spacing)) + 2;
  }
};

void BM_HomeworkScrollFrame(benchmark::State& state) {
  Panel panel(static_cast<int>(state.range(0)));
  float pos = 1;
  float dir = -0.002f;
  for (auto _ : state) {
    pos += dir;
    // Turns around once the position has left 0 to 1, so it overshoots by about one step of 0.002;
    // one way through the list takes about 500 frames.
    if (pos > 1 || pos < 0) dir = -dir;
    panel.list->scrollRect()->SetVerticalNormalizedPosition(pos);
    panel.engine->Step(1.0 / 60);
  }
  state.counters["rows"] = static_cast<double>(panel.list->Cells().size());
  state.counters["row_bound"] = static_cast<double>(panel.rowBound());
}
BENCHMARK(BM_HomeworkScrollFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HomeworkTabSwitch(benchmark::State& state) {
  Panel panel(static_cast<int>(state.range(0)));
  bool past = false;
  for (auto _ : state) {
    // The tabs alternate, so two passes in a row never pick the same one.
    past = !past;
    (past ? panel.list->tglPast : panel.list->tglToday)->SetIsOn(true);
  }
  state.counters["rows"] = static_cast<double>(panel.list->Cells().size());
}
BENCHMARK(BM_HomeworkTabSwitch)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
