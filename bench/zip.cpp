// Unpacking a book-sized package: our safe extractor against the unzip tool on the same file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/codec/ZipExtractor.h"
#include "engine/testing/Files.h"

namespace fs = std::filesystem;

namespace {

// Also the count BM_SafeExtract compares filesWritten with, so a change here carries over to that
// check.
constexpr int kFiles = 500;
constexpr size_t kAverageSize = 100 * 1024;  // about 50 MB in all

// A temporary folder holding one generated package, removed when the program ends.
class Package {
 public:
  // The package is built on the first call, which both benchmarks make before their timed loop, so
  // generating it is not measured. Later calls reuse the same archive.
  static Package& Get() {
    static Package package;
    return package;
  }
  const fs::path& Archive() const { return archive_; }
  fs::path Target() const { return root_ / "out"; }
  uint64_t UnpackedBytes() const { return unpacked_; }


 private:
  Package() {
    root_ = folder_.path();
    archive_ = root_ / "package.zip";
    Build();
  }

  // Half the files are text-like and deflated, half random (pictures and sounds) and stored,
  // as a packager that does not deflate what will not shrink would write them.
  void Build() {
    // A fixed seed gives the same sizes and contents on each run, which keeps results comparable.
    std::mt19937_64 rng(7);
    const char* words[] = {"the ", "cat ", "sat ", "on ", "a ", "mat ", "and ", "read ", "book ", "story ", "\n"};
    int error = 0;
    zip_t* za = zip_open(archive_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) throw std::runtime_error("zip_open failed");
    // The buffers must live until zip_close, because the sources added below only point into them.
    // The vector has its full length from the start, so no string moves while files are added.
    std::vector<std::string> contents(kFiles);
    for (int i = 0; i < kFiles; ++i) {
      // Sizes run from 51200 to 153599 bytes, around the average of 102400.
      size_t size = kAverageSize / 2 + rng() % kAverageSize;
      std::string& data = contents[i];
      data.reserve(size + 16);
      const bool random = i % 2 == 1;
      if (random) {
        while (data.size() < size) {
          uint64_t v = rng();
          data.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
      } else {
        while (data.size() < size) data += words[rng() % std::size(words)];
      }
      // The last append can overshoot, by up to 7 bytes for random data and 5 for words; the extra
      // 16 bytes reserved above hold that without a reallocation.
      data.resize(size);
      unpacked_ += size;
      // Fifty numbers share a folder: file 137 is odd, so it becomes sound/2/file137.ogg.
      std::string name = (random ? "sound/" : "text/") + std::to_string(i / 50) + "/file" + std::to_string(i) +
                         (random ? ".ogg" : ".txt");
      // The last argument, 0, leaves the buffer with the caller; libzip does not free it.
      zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
      zip_int64_t index = src ? zip_file_add(za, name.c_str(), src, 0) : -1;
      if (index < 0) throw std::runtime_error("zip_file_add failed");
      if (random) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // libzip reads the sources and writes the archive here, so failures in compressing or writing
    // show up at this call.
    if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
  }

  engine::testing::TempFolder folder_{"zipbench"};
  fs::path root_, archive_;
  uint64_t unpacked_ = 0;
};

// A folder that does not exist yet counts as nothing to remove, and errors go into ec, which is
// dropped, instead of being thrown.
void Clear(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The argument is the extractor's buffer size in bytes: 256 KiB, and 2 KiB to show what a small
// buffer costs.
void BM_SafeExtract(benchmark::State& state) {
  Package& package = Package::Get();
  engine::ZipLimits limits;
  limits.bufferSize = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    // Removing the previous output stays outside the timing, and each round unpacks into a folder
    // that is not there yet.
    state.PauseTiming();
    Clear(package.Target());
    state.ResumeTiming();
    auto report = engine::ZipExtractor::ExtractAll(package.Archive(), package.Target(), limits);
    // A partial extraction ends the benchmark with an error instead of passing for a fast one.
    if (!report || report->filesWritten != kFiles) {
      state.SkipWithError(report ? "files were skipped" : report.Error().c_str());
      break;
    }
  }
  // Counts unpacked bytes, not archive bytes, in both benchmarks, so their throughputs can be
  // compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.UnpackedBytes()));
  state.counters["unpacked_MB"] = static_cast<double>(package.UnpackedBytes()) / 1e6;
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(package.Archive())) / 1e6;
}
BENCHMARK(BM_SafeExtract)->Arg(256 * 1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipTool(benchmark::State& state) {
  Package& package = Package::Get();
  // With -o the tool does not stop to ask about existing files, and -q drops the listing. The
  // quotes keep paths with spaces whole.
  const std::string command =
      "/usr/bin/unzip -o -q '" + package.Archive().string() + "' -d '" + package.Target().string() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    Clear(package.Target());
    state.ResumeTiming();
    // The time includes starting a shell and the tool, not just the unpacking.
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("unzip failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.UnpackedBytes()));
}
// Wall time is needed here: the work happens in a child process, whose CPU time is not counted as
// this process's own.
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
