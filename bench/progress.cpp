// Saving and loading the learners' local progress: 10 books x 8 units x 12 activities x 20 pages,
// about 0.8 MB of text. Saving should take at most twice what zlib alone takes to gzip that
// text (the "ratio_to_gzip" counter); loading should take at most 10 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "book/QNProgress.h"
#include "core/StringCompress.h"
#include "engine/codec/Gzip.h"

namespace {

// Fills the static QNProgress store with a fixed set of records and times packing it and reading
// it back. Each benchmark starts with Fill, which clears the store, so none depends on the records
// an earlier one left. The gzip benchmark is registered first and leaves its time in a global,
// from which the save benchmark works out its ratio.
void Fill() {
  QNProgress::Clear();
  for (int book = 1; book <= 10; ++book)
    for (int unit = 1; unit <= 8; ++unit)
      for (int acti = 1; acti <= 12; ++acti) {
        auto progress = QNProgress::GetActi(1000 + book, unit, unit * 10 + acti);
        progress->maxStep = 20;
        for (int page = 0; page < 20; ++page) {
          // Mixes the three states. For book 1, unit 1, activity 1, page 0 sums to 15 and scores 0
          // (NONE), and page 1 sums to 16 and scores 99 (PROGRESS). Only a page 0 can reach 100:
          // book 2, unit 1, activity 1 sums to 22 and is COMPLETE.
          const int score = (book * 7 + unit * 5 + acti * 3 + page) % 3 == 0 ? 0 : 100 - page;
          progress->Add(ActiProgressInfo(page, score,
                                         score >= 100 ? ActiProgressStatus::COMPLETE
                                         : score > 0  ? ActiProgressStatus::PROGRESS
                                                      : ActiProgressStatus::NONE));
        }
      }
}

// Average seconds of one gzip run; 0 means it was not measured.
double gzipSecondsPerRun = 0;

void BM_ZlibGzipOfTheText(benchmark::State& state) {
  Fill();
  // Made before the clock starts, so only the compression is timed.
  const std::string text = QNProgress::ToText();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Gzip::Compress(text));
  gzipSecondsPerRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ZlibGzipOfTheText)->Unit(benchmark::kMillisecond);

void BM_QNProgressSave(benchmark::State& state) {
  Fill();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(QNProgress::Save());
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
  // A save of 30 ms against a gzip of 20 ms gives 1.5. Run alone by a filter, this benchmark
  // reports no ratio.
  if (gzipSecondsPerRun > 0) state.counters["ratio_to_gzip"] = perRun / gzipSecondsPerRun;
}
BENCHMARK(BM_QNProgressSave)->Unit(benchmark::kMillisecond);

void BM_QNProgressLoad(benchmark::State& state) {
  Fill();
  const std::string packed = QNProgress::Save();
  // From the second pass on, the store already holds the records of the load before.
  for (auto _ : state) QNProgress::Load(packed);
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_QNProgressLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
