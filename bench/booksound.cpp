// A book's narration: the next sentence of a 5-minute Ogg Vorbis narration, once the activity
// holds the decoded sound (goal: at most 1 ms of main-thread work in the frame it starts), and
// the main thread's part of the first sentence, whose decode runs on a worker.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "tests/support/ToneFiles.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNarration = 300;

const std::string& NarrationFile() {
  static const std::string path = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "quendle_bench_narration.ogg";
    engine::testing::WriteToneOgg(p.string(), kNarration, 22050);
    return p.string();
  }();
  return path;
}

// An engine with virtual audio and the sound service made.
struct Host {
  engine::Engine engine;
  Host() {
    engine::Debug::SetEcho(false);
    engine.SetAudio(engine::AudioSystem::CreateVirtual());
    SoundManager::instance();
    engine.Step(kFrame);
  }
};

void BM_NextSentenceOfALongNarration(benchmark::State& state) {
  Host host;
  const std::string& path = NarrationFile();
  engine::Engine& engine = host.engine;
  SoundManager::Play(path, 0, 3, nullptr, nullptr, false);
  SoundManager::WaitBookSounds();
  engine.Step(kFrame);
  float start = 3;
  for (auto _ : state) {
    SoundManager::Play(path, start, start + 3, nullptr, nullptr, false);
    engine.Step(kFrame);
    start = start + 3 >= kNarration - 3 ? 0 : start + 3;
  }
  SoundManager::ReleaseBookSounds();
}
BENCHMARK(BM_NextSentenceOfALongNarration)->Unit(benchmark::kMicrosecond);

void BM_FirstSentenceMainThreadPart(benchmark::State& state) {
  Host host;
  const std::string& path = NarrationFile();
  engine::Engine& engine = host.engine;
  for (auto _ : state) {
    SoundManager::Play(path, 0, 3, nullptr, nullptr, false);
    engine.Step(kFrame);
    state.PauseTiming();
    SoundManager::WaitBookSounds();
    SoundManager::ReleaseBookSounds();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSentenceMainThreadPart)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
