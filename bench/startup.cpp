// From launch to the login screen against the local backend, and the memory the app holds once a
// guest has reached the lobby. The app runs in this process as the end-to-end tests run it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/runtime/GameObject.h"
#include "tests/support/AppBackendTest.h"

namespace {

constexpr const char* kGuestButton = "UILogin/goBeforeLogin/btnGuestLogin";

// Resident set size of this process in megabytes.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    std::getline(status, key);
  }
  return 0;
}

class Run : public apptest::AppBackendTest {
 public:
  void TestBody() override {}
  void Begin() { SetUp(); }
  void End() { TearDown(); }
  bool LaunchApp() { return Launch(); }
  bool LoginShown() {
    engine::GameObject* guest = Find(kGuestButton);
    return guest && guest->activeInHierarchy();
  }
  bool GuestToLobby() { return Tap(kGuestButton) && StepUntilReal([] { return InScene("Lobby"); }, 10); }
};

void BM_LaunchToLoginScreen(benchmark::State& state) {
  double rss = 0;
  for (auto _ : state) {
    Run run;
    run.Begin();
    auto start = std::chrono::steady_clock::now();
    bool shown = run.LaunchApp() && run.LoginShown();
    auto end = std::chrono::steady_clock::now();
    if (!shown) state.SkipWithError("the login screen did not come up");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (shown && run.GuestToLobby()) rss = ResidentMegabytes();
    run.End();
  }
  state.counters["rss_in_lobby_MB"] = rss;
}
BENCHMARK(BM_LaunchToLoginScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
