// The video path at 720p: a frame decoded and converted to RGBA on the decode thread's side,
// and on the main thread the copy of a frame into the shown texture with the redraw of the
// video's rectangle at 1280 x 720 (goal: at most 4 ms and 2 ms, no allocation per frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

#include "devserver/VideoFiles.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"

// Every allocation of the program is counted, so that each benchmark can report how many it
// makes per frame once running (the goal is none).
namespace {
std::atomic<std::uint64_t> allocations{0};
}

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// The allocations made per iteration, from here on.
class AllocationCount {
 public:
  explicit AllocationCount(benchmark::State& state) : state_(state), from_(allocations.load()) {}
  ~AllocationCount() {
    state_.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.load() - from_),
                                                         benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  std::uint64_t from_;
};

const std::filesystem::path& Clip() {
  static testing::TempFolder folder("quendle-bench-video");
  static const auto path = [] {
    const auto p = folder.path() / "720.mp4";
    devserver::MakeVideo(p, {.seconds = 4, .width = 1280, .height = 720, .fps = 30, .sound = false});
    return p;
  }();
  return path;
}

// Decoding one picture and converting it into a buffer made once.
void BM_Decode720pFrameToRgba(benchmark::State& state) {
  auto decoder = std::make_unique<VideoDecoder>(VideoStream::OpenFile(Clip()));
  if (!decoder->Open()) {
    state.SkipWithError("the clip does not open");
    return;
  }
  decoder->SetSoundEnabled(false);
  std::vector<std::uint8_t> rgba(1280 * 720 * 4);
  AllocationCount count(state);
  for (auto _ : state) {
    if (decoder->Next() != VideoDecoder::Got::Picture) {
      state.PauseTiming();
      decoder->Seek(0);
      state.ResumeTiming();
      continue;
    }
    decoder->ConvertPicture(rgba.data());
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_Decode720pFrameToRgba)->Unit(benchmark::kMillisecond);

// The main thread's part of a new frame: the copy into the texture and the redraw, with the
// popup over a screen of 60 pictures and labels' worth of graphics. Argument: the frame's height
// (720: shown at its own size; 360: scaled up to the screen).
void BM_ShowFrame(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const int width = height * 16 / 9;
  Debug::SetEcho(false);
  Engine engine;
  engine.SetAudio(AudioSystem::CreateVirtual());
  Canvas::SetScreenSize(1280, 720);
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  const auto stretch = [](GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
  };
  for (int i = 0; i < 60; ++i) {
    GameObject* tile = GameObject::CreateWith<RectTransform>("Tile", root);
    auto* rt = tile->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({static_cast<float>(i % 10 * 120 - 560), static_cast<float>(i / 10 * 110 - 280)});
    rt->SetSizeDelta({100, 90});
    tile->AddComponent<Image>()->SetColor({0.2f + 0.01f * static_cast<float>(i), 0.5f, 0.7f, 0.9f});
  }
  GameObject* backdrop = GameObject::CreateWith<RectTransform>("Backdrop", root);
  stretch(backdrop);
  backdrop->AddComponent<Image>()->SetColor({0, 0, 0, 1});
  GameObject* video = GameObject::CreateWith<RectTransform>("Video", root);
  stretch(video);
  auto* image = video->AddComponent<RawImage>();
  auto texture = Texture2D::Create(width, height);
  image->SetTexture(texture);
  // A decoded frame is opaque, as every picture made from YUV is.
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4, 0x80);
  for (std::size_t i = 3; i < frame.size(); i += 4) frame[i] = 0xFF;
  Framebuffer fb(1280, 720);
  CanvasRenderer renderer;
  renderer.Render(fb);
  std::uint8_t shade = 0;
  AllocationCount count(state);
  for (auto _ : state) {
    frame[0] = ++shade;
    auto pixels = texture->GetRawDataMutable();
    std::memcpy(pixels.data(), frame.data(), frame.size());
    image->SetMaterialDirty();
    benchmark::DoNotOptimize(renderer.Render(fb).size());
  }
}
BENCHMARK(BM_ShowFrame)->Arg(720)->Arg(360)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
