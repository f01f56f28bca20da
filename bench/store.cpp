// The development backend's store, measured at the backend (the call handler, without HTTPS):
//
// - BM_SignIn: an e-mail sign-in with the tests' password work factor (1,000 PBKDF2 iterations),
//   with the store in its file (WAL) and with the same store in memory. The file row less the
//   memory row is what keeping the accounts on disk costs a sign-in; the goal is at most 2 ms.
// - BM_ResultRows: 1,000 result-like rows, each written in a transaction of its own as 1,000
//   requests would; the goal is under a second.
// - BM_SignInWhileRowsAreWritten: the sign-in again while another thread writes 1,000 such rows a
//   second: a sign-in should take no longer than BM_SignIn/file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/Backend.h"
#include "devserver/Store.h"
#include "engine/testing/Files.h"

namespace {

constexpr int kIterations = 1000;

// The schema with a results table as later calls will add one.
std::vector<devserver::Migration> SchemaWithResults() {
  auto steps = devserver::Store::Schema();
  std::vector<devserver::Migration> out(steps.begin(), steps.end());
  out.push_back({R"sql(
CREATE TABLE bench_results (
  id INTEGER PRIMARY KEY,
  user_no INTEGER NOT NULL,
  course_id INTEGER NOT NULL,
  unit_id INTEGER NOT NULL,
  activity TEXT NOT NULL,
  score INTEGER NOT NULL,
  answers TEXT NOT NULL,
  created TEXT NOT NULL
);
CREATE INDEX bench_results_user ON bench_results(user_no, course_id);
)sql"});
  return out;
}

void WriteResult(devserver::Store& store, std::int64_t n) {
  store.Write([&] {
    store.Run("INSERT INTO bench_results(user_no, course_id, unit_id, activity, score, answers, created) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
              100001 + n % 50, 9001 + n % 3, n % 8, "word_quiz", n % 101, R"([{"q":1,"a":"apple","ok":true}])",
              "2026-12-29 10:00:00");
  });
}

devserver::CallRequest SignInRequest() {
  devserver::CallRequest r;
  r.call = "ZDUsers/login";
  r.path = "/ZDUsers/login";
  r.fields = devserver::FormFields::Parse("p_type=2&email=bench%40example.kr&pwd=bench-password");
  r.session = {};
  return r;
}

void SignIn(benchmark::State& state, devserver::Backend& backend) {
  const devserver::CallRequest request = SignInRequest();
  for (auto _ : state) {
    auto reply = backend.Handle(request);
    if (!reply || reply->setCookies.empty()) {
      state.SkipWithError("the sign-in failed");
      return;
    }
    benchmark::DoNotOptimize(reply);
  }
}

void BM_SignIn(benchmark::State& state) {
  engine::testing::TempFolder folder("quendle-bench-store");
  devserver::Backend backend;
  if (state.range(0) == 0) {
    backend.Open(folder.path(), kIterations);
  } else {
    backend.Open(folder.path(), kIterations, true);
  }
  backend.accounts().AddEmailAccount("bench@example.kr", "bench-password");
  SignIn(state, backend);
  state.SetLabel(state.range(0) == 0 ? "file" : "memory");
}
BENCHMARK(BM_SignIn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ResultRows(benchmark::State& state) {
  engine::testing::TempFolder folder("quendle-bench-store");
  const auto schema = SchemaWithResults();
  devserver::Store store(folder.path(), schema);
  std::int64_t n = 0;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) WriteResult(store, n++);
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_ResultRows)->Unit(benchmark::kMillisecond);

void BM_SignInWhileRowsAreWritten(benchmark::State& state) {
  engine::testing::TempFolder folder("quendle-bench-store");
  const auto schema = SchemaWithResults();
  devserver::Backend backend;
  backend.Open(folder.path(), kIterations, false, schema);
  backend.accounts().AddEmailAccount("bench@example.kr", "bench-password");
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> rows{0};
  // 1,000 rows a second, one each millisecond, as 1,000 result requests a second would come.
  std::thread writer([&] {
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
      WriteResult(backend.store(), rows++);
      next += std::chrono::milliseconds(1);
      std::this_thread::sleep_until(next);
    }
  });
  SignIn(state, backend);
  stop = true;
  writer.join();
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignInWhileRowsAreWritten)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
