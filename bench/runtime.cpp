// One frame over a populated scene, and what a resumed routine allocates.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "engine/runtime/Runtime.h"

namespace {

// Builds a scene of plain objects, updating behaviours and waiting routines, and times one engine
// step over it. Each Waiter counts how often its routine resumes; the second benchmark sets that
// count against the heap allocations of a step. World steps once before timing, so starting the
// routines is not measured.
class Spinner : public engine::Behaviour {
 public:
  void Update() override { angle += engine::Time::deltaTime(); }
  float angle = 0;
};

class Waiter : public engine::Behaviour {
 public:
  long resumes = 0;
  engine::Routine Loop() {
    // Never finishes by itself; each pass hands control back until the next frame.
    while (true) {
      co_await engine::NextFrame();
      ++resumes;
    }
  }
};

struct World {
  engine::Engine engine;
  std::vector<Waiter*> waiters;
  World() {
    engine::Debug::SetEcho(false);
    auto* root = engine::GameObject::Create("root");
    for (int i = 0; i < 1000; ++i) {
      // Each tenth object has no parent, so the scene has 100 top-level objects beside root.
      auto* go = engine::GameObject::Create("o" + std::to_string(i), i % 10 ? root : nullptr);
      if (i < 300) go->AddComponent<Spinner>();
    }
    for (int i = 0; i < 100; ++i) {
      auto* w = engine::GameObject::Create("w" + std::to_string(i), root)->AddComponent<Waiter>();
      w->StartRoutine(w->Loop());
      waiters.push_back(w);
    }
    engine.Step(1.0 / 60);
  }
};

void BM_EngineStep(benchmark::State& state) {
  World world;
  for (auto _ : state) world.engine.Step(1.0 / 60);
  // Root is left out of this count, and the Waiters out of the behaviours.
  state.counters["objects"] = 1100;
  state.counters["behaviours"] = 300;
  state.counters["routines"] = 100;
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerResumedRoutine(benchmark::State& state) {
  World world;
  long before = 0, after = 0, resumesBefore = 0, resumesAfter = 0;
  for (auto _ : state) {
    for (auto* w : world.waiters) resumesBefore += w->resumes;
    before = benchalloc::allocations.load();
    world.engine.Step(1.0 / 60);
    after = benchalloc::allocations.load();
    for (auto* w : world.waiters) resumesAfter += w->resumes;
  }
  long resumed = resumesAfter - resumesBefore;
  // The allocations are those of the last step alone, while the resumes add up over all passes,
  // hence the division: 10,000 resumes in 100 passes are 100 per step, and 50 allocations would
  // give 0.5. The whole step's allocations are counted, not just the routines'.
  state.counters["allocs_per_resume"] =
      resumed > 0 ? static_cast<double>(after - before) / (resumed / static_cast<double>(state.iterations())) : 0;
}
BENCHMARK(BM_AllocationsPerResumedRoutine)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
