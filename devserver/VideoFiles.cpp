/*
 * Builds ffmpeg argument lists for a test clip, a scaled copy of a clip and a still, and runs
 * them. The three makers differ in their arguments; RunFfmpeg adds the common flags, writes to a
 * temporary name and renames it on success. A false result means that the tool or the rename
 * failed.
 */
#include "devserver/VideoFiles.h"

#include <unistd.h>

#include <atomic>
#include <system_error>
#include <vector>

#include "engine/device/Process.h"

namespace devserver {

namespace {

// Writes next to the target and renames, so a stopped run never leaves half a file under the
// real name.
bool RunFfmpeg(std::vector<std::string> args, const std::filesystem::path& out) {
  static std::atomic<int> made{0};
  // The process id and the counter keep names apart between processes and threads, and staying in
  // the target's folder keeps the rename on one filesystem. 720.mp4 may be written as
  // 720.mp4.making-41-1.mp4.
  const auto temp = out.parent_path() / (out.filename().string() + ".making-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++made) + out.extension().string());
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(temp.string());
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  if (!engine::RunCapture(argv)) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, out, ec);
  return !ec;
}

// Output options, so they must follow the inputs on the command line. yuv420p halves both chroma
// dimensions, which is why frame sizes have to be even.
const std::vector<std::string> kH264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                        "-movflags", "+faststart", "-f", "mp4"};

}  // namespace

bool MakeVideo(const std::filesystem::path& out, const VideoSpec& spec) {
  const std::string size = std::to_string(spec.width) + "x" + std::to_string(spec.height);
  const std::string seconds = std::to_string(spec.seconds);
  std::vector<std::string> args = {"-f", "lavfi", "-i",
                                   "testsrc=size=" + size + ":rate=" + std::to_string(spec.fps) + ":duration=" + seconds};
  if (spec.sound) {
    args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + seconds});
  }
  // Keyframes are at most one second apart, so a seek has little to decode: 30 fps gives one at
  // least every 30 frames.
  args.insert(args.end(), {"-g", std::to_string(spec.fps)});
  args.insert(args.end(), kH264.begin(), kH264.end());
  if (spec.sound) args.insert(args.end(), {"-c:a", "aac", "-b:a", "64k", "-shortest"});
  return RunFfmpeg(args, out);
}

bool MakeRendition(const std::filesystem::path& source, const std::filesystem::path& out, int height) {
  // -2 derives the width from the aspect ratio and keeps it even for the encoder: 1280x720 at
  // height 360 becomes 640x360.
  std::vector<std::string> args = {"-i", source.string(), "-vf", "scale=-2:" + std::to_string(height)};
  args.insert(args.end(), kH264.begin(), kH264.end());
  args.insert(args.end(), {"-c:a", "copy"});
  return RunFfmpeg(args, out);
}

bool MakeStill(const std::filesystem::path& source, const std::filesystem::path& out, int width) {
  return RunFfmpeg({"-i", source.string(), "-vf", "scale=" + std::to_string(width) + ":-2", "-frames:v", "1",
                    "-q:v", "4", "-f", "mjpeg"},
                   out);
}

}  // namespace devserver
