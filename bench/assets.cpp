// A book package downloaded over loopback HTTPS and unpacked by the downloader one file per
// frame: how many frames unpacking takes and how much work the worst frame does. Pages that
// show the progress must stay live, so no frame should spend more than 4 ms on it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AssetManager.h"
#include "app/Settings.h"
#include "engine/codec/ZipExtractor.h"
#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "tests/support/HttpsServer.h"
#include "engine/testing/Files.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// CPU time of this thread: the work a frame did, apart from waiting for the machine.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

namespace {

constexpr int kFiles = 500;
constexpr std::size_t kLargest = 1 << 20;

// 500 entries in a few folders: every 20th is 1 MB, the rest up to 128 KB. Text-like entries are
// deflated; noise (pictures, sounds) is stored, as packagers store what does not shrink.
class Package {
 public:
  static Package& Get() {
    static Package package;
    return package;
  }
  const fs::path& Archive() const { return archive_; }
  const fs::path& Root() const { return root_; }
  std::uint64_t UnpackedBytes() const { return unpacked_; }

 private:
  Package() {
    root_ = folder_.path();
    archive_ = root_ / "package.zip";
    std::mt19937_64 rng(11);
    const char* words[] = {"the ", "hen ", "found ", "some ", "wheat ", "and ", "baked ", "bread ", "\n"};
    int error = 0;
    zip_t* za = zip_open(archive_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) throw std::runtime_error("zip_open failed");
    std::vector<std::string> contents(kFiles);
    for (int i = 0; i < kFiles; ++i) {
      const std::size_t size = i % 20 == 0 ? kLargest : 1024 + rng() % (128 * 1024);
      const bool noise = i % 2 == 1 || i % 40 == 0;
      std::string& data = contents[i];
      data.reserve(size + 16);
      while (data.size() < size) {
        if (noise) {
          const std::uint64_t v = rng();
          data.append(reinterpret_cast<const char*>(&v), sizeof v);
        } else {
          data += words[rng() % std::size(words)];
        }
      }
      data.resize(size);
      unpacked_ += size;
      const std::string name = std::string(noise ? "sounds/" : "pages/") + std::to_string(i / 100) + "/f" +
                               std::to_string(i) + (noise ? ".ogg" : ".json");
      zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
      const zip_int64_t index = src ? zip_file_add(za, name.c_str(), src, 0) : -1;
      if (index < 0) throw std::runtime_error("zip_file_add failed");
      if (noise) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
  }

  engine::testing::TempFolder folder_{"assetsbench"};
  fs::path root_, archive_;
  std::uint64_t unpacked_ = 0;
};

class Host : public engine::Behaviour {};

void BM_DownloadAndUnpackBook(benchmark::State& state) {
  Package& package = Package::Get();
  const fs::path data = package.Root() / "data";
  engine::Application::SetDataFolders(data.string(), (package.Root() / "cache").string());
  Address::Init();
  engine::Debug::SetEchoMinimum(engine::LogType::Error);
  testsupport::HttpsServer server(package.Root() / "certs");
  const std::string archive = [&] {
    std::ifstream in(package.Archive(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  server.Route("/book.zip", [&archive](const httplib::Request&, httplib::Response& res) {
    res.set_header("Connection", "close");
    res.set_content(archive, "application/zip");
  });
  engine::WebClient::Get().SetCaBundle(server.certificates().caCert);
  // A package of this size is larger than the development cap on unpacked bytes.
  Settings::Set("zip.maxUnpackedBytes", std::to_string(2 * package.UnpackedBytes()));

  // From the frame that finishes the download to the end: the worst frame's work, and the
  // mean over the frames that unpack a file.
  double worstCpuMs = 0, worstWallMs = 0, unpackCpuMs = 0;
  std::size_t unpackFrames = 0, unpackFramesMeasured = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(data, ec);
    state.ResumeTiming();
    {
      engine::Engine engine;
      Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
      AssetManager* assets = AssetManager::Instance();
      float last = 0;
      bool downloaded = false;
      int frame = 0, firstUnpack = -1, finished = -1;
      auto handle = host->StartRoutine(assets->DownloadBook(
          server.Url("/book.zip"), Address::bookdataDir + "/1/book.zip", [&](float p) {
            if (p == 0.5f) downloaded = true;
            if (p > 0.5f && firstUnpack < 0) firstUnpack = frame;
            if (p == 1.0f) finished = frame;
            last = p;
          }));
      while (handle.IsRunning()) {
        ++frame;
        const auto start = Clock::now();
        const double cpu = ThreadCpuMs();
        const bool unpacking = firstUnpack >= 0;
        engine.Step(1.0 / 60);
        if (!downloaded) continue;
        const double cpuMs = ThreadCpuMs() - cpu;
        worstCpuMs = std::max(worstCpuMs, cpuMs);
        worstWallMs = std::max(worstWallMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (unpacking || firstUnpack == frame) {
          unpackCpuMs += cpuMs;
          ++unpackFramesMeasured;
        }
      }
      if (last != 1.0f || finished < 0) {
        state.SkipWithError("the book was not unpacked");
        break;
      }
      unpackFrames = static_cast<std::size_t>(finished - firstUnpack + 1);
    }
  }
  engine::WebClient::Get().SetCaBundle({});
  state.counters["unpack_frames"] = static_cast<double>(unpackFrames);
  state.counters["worst_frame_cpu_ms"] = worstCpuMs;
  state.counters["worst_frame_wall_ms"] = worstWallMs;
  state.counters["mean_unpack_frame_cpu_ms"] =
      unpackFramesMeasured ? unpackCpuMs / static_cast<double>(unpackFramesMeasured) : 0;
  state.counters["unpacked_MB"] = static_cast<double>(package.UnpackedBytes()) / 1e6;
}
BENCHMARK(BM_DownloadAndUnpackBook)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's work on the largest entry: a 1 MB entry, deflated or stored, by copy buffer size.
void BM_UnpackOneLargeEntry(benchmark::State& state) {
  Package& package = Package::Get();
  const bool stored = state.range(0) != 0;
  const fs::path archive = package.Root() / (stored ? "large-stored.zip" : "large-deflated.zip");
  if (!fs::exists(archive)) {
    std::string data;
    std::mt19937_64 rng(5);
    while (data.size() < kLargest) data += stored ? std::to_string(rng()) : "the hen baked bread ";
    data.resize(kLargest);
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_source_t* src = za ? zip_source_buffer(za, data.data(), data.size(), 0) : nullptr;
    const zip_int64_t index = src ? zip_file_add(za, "big.bin", src, 0) : -1;
    if (index < 0) throw std::runtime_error("zip_file_add failed");
    if (stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
  }
  engine::ZipLimits limits;
  limits.bufferSize = static_cast<std::size_t>(state.range(1));
  const fs::path target = package.Root() / "one";
  for (auto _ : state) {
    state.PauseTiming();
    auto extractor = engine::ZipExtractor::Open(archive, target, limits);
    if (!extractor) {
      state.SkipWithError(extractor.Error().c_str());
      break;
    }
    state.ResumeTiming();
    extractor->ExtractNext();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLargest));
}
BENCHMARK(BM_UnpackOneLargeEntry)
    ->ArgNames({"stored", "buffer"})
    ->Args({0, 2048})
    ->Args({0, 64 * 1024})
    ->Args({1, 2048})
    ->Args({1, 64 * 1024})
    ->Args({0, 256 * 1024})
    ->Args({1, 256 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
