#include "engine/video/VideoStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/testing/Files.h"
#include "engine/video/VideoDecoder.h"
#include "tests/engine/video/VideoTestFiles.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::VideoFiles;

// A download into "<name>.part" that a decoder reads while it runs, as the web client writes one:
// every byte flushed before it is counted, the part file renamed once all is there.
class GrowingFile {
 public:
  explicit GrowingFile(const std::filesystem::path& final)
      : final_(final), part_(final.string() + ".part"), bytes_(testing::ReadBytes(VideoFiles::Short().string())) {
    std::filesystem::remove(final_);
    out_.open(part_, std::ios::binary | std::ios::trunc);
    stream = VideoStream::Growing(part_, -1, final_);
  }
  std::size_t size() const { return bytes_.size(); }
  void WriteTo(std::size_t end) {
    out_.write(bytes_.data() + written_, static_cast<std::streamsize>(end - written_));
    out_.flush();
    written_ = end;
  }
  void Rename() {
    out_.close();
    std::filesystem::rename(part_, final_);
  }

  std::shared_ptr<VideoStream> stream;

 private:
  std::filesystem::path final_, part_;
  std::string bytes_;
  std::ofstream out_;
  std::size_t written_ = 0;
};

// Decodes every picture; the count, or -1 when the decoder fails.
int DecodeAll(VideoDecoder& d) {
  if (!d.Open()) return -1;
  d.SetSoundEnabled(false);
  int pictures = 0;
  for (;;) {
    const auto got = d.Next();
    if (got == VideoDecoder::Got::End) return pictures;
    if (got == VideoDecoder::Got::Error) return -1;
    pictures += got == VideoDecoder::Got::Picture;
  }
}

TEST(VideoStreamTest, TheReaderFindsTheFileWhenTheDownloadRenamedItBeforeItsFirstRead) {
  GrowingFile file(VideoFiles::folder() / "renamed-early.mp4");
  file.stream->SetExpectedSize(static_cast<std::int64_t>(file.size()));
  file.WriteTo(file.size());
  file.stream->SetAvailable(file.size());
  // The transfer is over and its part file renamed; the writer has not said so yet.
  file.Rename();
  VideoDecoder d(file.stream);
  EXPECT_EQ(DecodeAll(d), 60) << d.error();
}

TEST(VideoStreamTest, ASlowWriterIsWaitedForAndAQuietOneEndsTheRead) {
  struct Case {
    const char* what;
    std::chrono::milliseconds gap;  // between two pieces of the file
    bool stalls;                    // the writer stops before the end and never finishes
    int pictures;                   // -1: the decoder fails
  };
  const Case cases[] = {
      {"pieces with pauses shorter than the limit", 60ms, false, 60},
      {"a writer that goes quiet halfway", 20ms, true, -1},
  };
  for (const auto& c : cases) {
    GrowingFile file(VideoFiles::folder() / "slow-writer.mp4");
    file.stream->SetStallLimit(400ms);
    const std::size_t pieces = 12;
    std::thread writer([&] {
      const std::size_t last = c.stalls ? pieces / 2 : pieces;
      for (std::size_t i = 1; i <= last; ++i) {
        std::this_thread::sleep_for(c.gap);
        const std::size_t end = file.size() * i / pieces;
        file.WriteTo(end);
        file.stream->SetAvailable(end);
      }
      if (!c.stalls) {
        file.Rename();
        file.stream->Finish(true);
      }
    });
    VideoDecoder d(file.stream);
    const auto from = std::chrono::steady_clock::now();
    EXPECT_EQ(DecodeAll(d), c.pictures) << c.what << ": " << d.error();
    writer.join();
    if (c.stalls) EXPECT_LT(std::chrono::steady_clock::now() - from, 5s) << "the wait has its bound";
  }
}

}  // namespace
}  // namespace engine
