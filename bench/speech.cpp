// The speech streamer on the virtual microphone: what handing one half-second block to the
// recognizer costs once the take is running (goal: no allocation), and the main-thread time of
// the frames that carry it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCount.h"
#include "book/speech/TarvelSTT.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "platform/SpeechRecognizer.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPerFrame = 735;       // 44,100 Hz at 60 frames a second
constexpr int kFramesPerBlock = 30;  // half a second
// A take as long as a long sentence's recording; then the next take starts.
constexpr int kBlocksPerTake = 16;

// A recognizer that only looks at what it is sent, as a network client would copy it out.
class CountingRecognizer : public platform::SpeechRecognizer {
 public:
  void Send(const platform::SpeechAudioChunk& chunk) override {
    ++blocks;
    peaks += chunk.peak;
    samples += static_cast<long>(chunk.samples.size());
  }
  long blocks = 0;
  long samples = 0;
  double peaks = 0;
};

struct Streamer {
  engine::Engine engine;
  CountingRecognizer recognizer;
  TarvelSTT* stt = nullptr;
  std::vector<float> frame = std::vector<float>(kPerFrame);
  long fed = 0;

  Streamer() {
    engine::Debug::SetEcho(false);
    engine.SetAudio(engine::AudioSystem::CreateVirtual());
    stt = engine::GameObject::Create("stt")->AddComponent<TarvelSTT>();
    stt->SetRecognizer(&recognizer);
    engine.Step(kFrame);
  }
  ~Streamer() { stt->SetRecognizer(nullptr); }

  engine::VirtualMicrophone& mic() { return *engine.audio().virtualMicrophone(); }

  // One frame of speech fed and stepped.
  void Frame() {
    for (int k = 0; k < kPerFrame; ++k)
      frame[static_cast<std::size_t>(k)] = 0.3f * std::sin(static_cast<float>(fed + k) * 0.05f);
    fed += kPerFrame;
    mic().Feed(frame);
    engine.Step(kFrame);
  }
  // Takes a new take up to its first block: the streamer is running from then on.
  void NewTake() {
    stt->CancelSTT();
    stt->StartSTT();
    const long before = recognizer.blocks;
    while (recognizer.blocks == before) Frame();
  }
};

void BM_BlockHandedToTheRecognizer(benchmark::State& state) {
  Streamer s;
  s.NewTake();
  long counted = 0;
  long blocks = 0;
  int inTake = 0;
  for (auto _ : state) {
    if (inTake == kBlocksPerTake) {
      state.PauseTiming();
      s.NewTake();
      inTake = 0;
      state.ResumeTiming();
    }
    const long before = benchalloc::allocations.load();
    const long sent = s.recognizer.blocks;
    for (int i = 0; i < kFramesPerBlock; ++i) s.Frame();
    counted += benchalloc::allocations.load() - before;
    blocks += s.recognizer.blocks - sent;
    ++inTake;
  }
  s.stt->CancelSTT();
  if (blocks != static_cast<long>(state.iterations())) state.SkipWithError("a block a half second was not kept");
  state.counters["allocs_per_block"] = blocks > 0 ? static_cast<double>(counted) / static_cast<double>(blocks) : -1;
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_BlockHandedToTheRecognizer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
