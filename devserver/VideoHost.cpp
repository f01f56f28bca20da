/*
 * Answers requests for a fixed set of sample videos and makes their files on demand. Answer routes
 * a path to a still, the metadata or a rendition; Still and Rendition go through Ensure, which
 * runs the ffmpeg helpers when the files on disk don't match the description. mutex_ guards both
 * the making of files and the test controls (token, cuts, speed). It is not recursive, so Answer
 * must have released it before it calls Still or Rendition.
 */
#include "devserver/VideoHost.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "devserver/VideoFiles.h"
#include "engine/json/Json.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"

namespace devserver {

namespace {

using engine::json::Value;

constexpr int kFrameRate = 30;

// Takes the whole text as a positive number or nothing: "12a", "0" and "-5" all give nullopt.
// Eighteen digits always fit an int64, so longer text is refused up front.
std::optional<std::int64_t> ParseId(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return std::nullopt;
  return n;
}

// substr clamps the count, so a text shorter than the prefix compares unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

VideoHost::Reply Status(int status, std::string_view message) {
  VideoHost::Reply r;
  r.status = status;
  Value v = Value::NewObject();
  v.Set("error", Value::Text(message));
  r.body = engine::json::Write(v);
  return r;
}

// What the files of a video were made from; a change makes them again.
std::string Description(const HostedVideo& video) {
  // Compared byte for byte with made.txt. A change to the encoder arguments in VideoFiles.cpp
  // remakes nothing unless this text changes as well.
  return "testsrc 1280x720@" + std::to_string(kFrameRate) + " " + std::to_string(video.seconds) + "s 440Hz; 360p 720p; still " +
         std::to_string(VideoHost::kStillWidth) + "\n";
}

// A file that can't be opened reads as an empty string, so a missing made.txt counts as out of
// date.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

const std::vector<HostedVideo>& VideoHost::Samples() {
  // Never destroyed: a server thread may still answer a still while the process exits.
  static const auto* samples = new std::vector<HostedVideo>{
      {100001, 9001, "The Little Red Hen", 5},
      {100002, 9002, "Hello, Sun", 4},
      {100003, 9003, "Counting Stars", 3},
  };
  return *samples;
}

const HostedVideo* VideoHost::FindByContentSeq(int contentSeq) {
  for (const auto& v : Samples())
    if (v.contentSeq == contentSeq) return &v;
  return nullptr;
}

// token_ is declared before initialToken_, so it is initialised first and copies the argument
// before the move empties it.
VideoHost::VideoHost(std::filesystem::path folder, std::string token)
    : folder_(std::move(folder)), token_(token), initialToken_(std::move(token)) {}

bool VideoHost::Handles(std::string_view path) { return StartsWith(path, kApiPrefix) || StartsWith(path, kStillPrefix); }

std::filesystem::path VideoHost::Folder(std::int64_t videoId) const { return folder_ / std::to_string(videoId); }

// Under mutex_, so that two requests never make the same files at once.
void VideoHost::Ensure(const HostedVideo& video) {
  const auto dir = Folder(video.videoId);
  const auto made = dir / "made.txt";
  // The text of made.txt is checked as well as the files themselves, so a deleted rendition or
  // still is noticed even when the description matches.
  const auto present = [&] {
    bool all = ReadAll(made) == Description(video);
    for (int h : kHeights) all = all && std::filesystem::exists(dir / (std::to_string(h) + ".mp4"));
    return all && std::filesystem::exists(dir / "still.jpg");
  };
  // Every request comes here: when all is there, without queueing behind other backends' locks.
  if (present()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Backends on one folder (test runs) take turns, so each video is made once.
  const int lock = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Blocks until the other holder is done. Closing the descriptor in Unlock releases the lock on
  // every way out, the throw below included.
  if (lock >= 0) ::flock(lock, LOCK_EX);
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{lock};
  // Another backend may have made the files while this one waited for the lock.
  if (present()) return;
  // The marker goes first and comes back last. A run stopped in between leaves no made.txt, so the
  // next request starts over instead of trusting a mix of old and new files.
  std::filesystem::remove(made, ec);
  const auto top = dir / "720.mp4";
  // The 720p file has to come first, because the 360p rendition and the still are both made from
  // it.
  if (!MakeVideo(top, {.seconds = static_cast<double>(video.seconds), .width = 1280, .height = 720, .fps = kFrameRate, .sound = true}) ||
      !MakeRendition(top, dir / "360.mp4", 360) || !MakeStill(top, dir / "still.jpg", kStillWidth)) {
    throw std::runtime_error("the video host cannot make video " + std::to_string(video.videoId) + " (is ffmpeg installed?)");
  }
  std::ofstream(made, std::ios::binary | std::ios::trunc) << Description(video);
}

// Holds mutex_ across all the samples, so requests that need the lock wait until the last video is
// ready.
void VideoHost::MakeAll() const {
  std::lock_guard lock(mutex_);
  for (const auto& v : Samples()) const_cast<VideoHost*>(this)->Ensure(v);
}

// The first request for a video can take as long as ffmpeg needs, and Ensure's exception passes
// through to the caller. Must not be called with mutex_ held.
std::optional<std::filesystem::path> VideoHost::Rendition(std::int64_t videoId, int height) const {
  for (const auto& v : Samples()) {
    if (v.videoId != videoId) continue;
    for (int h : kHeights) {
      if (h != height) continue;
      std::lock_guard lock(mutex_);
      const_cast<VideoHost*>(this)->Ensure(v);
      return Folder(videoId) / (std::to_string(h) + ".mp4");
    }
  }
  return std::nullopt;
}

// An unknown id gives an empty path, which Answer turns into a 404.
std::filesystem::path VideoHost::Still(std::int64_t videoId) const {
  for (const auto& v : Samples()) {
    if (v.videoId != videoId) continue;
    std::lock_guard lock(mutex_);
    const_cast<VideoHost*>(this)->Ensure(v);
    return Folder(videoId) / "still.jpg";
  }
  return {};
}

int VideoHost::Length(std::int64_t videoId) const {
  auto file = Rendition(videoId, 360);
  if (!file) return 0;
  engine::VideoDecoder decoder(engine::VideoStream::OpenFile(*file));
  if (!decoder.Open()) return 0;
  // The small addition keeps a duration just under a whole second from losing one: 4.9995 gives 5,
  // while 4.98 still gives 4.
  return static_cast<int>(std::floor(decoder.info().duration + 1e-3));
}

// The path must have passed Handles: whatever isn't a still is cut at the length of kApiPrefix
// without another check.
VideoHost::Reply VideoHost::Answer(std::string_view path, std::string_view authorization, const std::string& origin) const {
  // Stills are answered before the token check, which makes them public.
  if (StartsWith(path, kStillPrefix)) {
    const std::string_view rest = path.substr(kStillPrefix.size());
    std::optional<std::int64_t> id;
    if (StartsWith(rest, "vimeo/") && rest.ends_with("_640.jpg")) {
      // 6 is the length of "vimeo/" and 8 that of "_640.jpg", so "vimeo/9001_640.jpg" leaves
      // "9001". The bound in the next test keeps the cast to int from changing the number.
      const auto seq = ParseId(rest.substr(6, rest.size() - 6 - 8));
      if (seq && *seq < (1LL << 31))
        if (const auto* v = FindByContentSeq(static_cast<int>(*seq))) id = v->videoId;
    } else if (StartsWith(rest, "youtube/") && rest.ends_with("/0.jpg")) {
      // In "youtube/0.jpg" prefix and suffix share the slash, so the count wraps around and substr
      // returns "0.jpg"; ParseId refuses that and the answer is 404.
      id = ParseId(rest.substr(8, rest.size() - 8 - 6));
    }
    const auto still = id ? Still(*id) : std::filesystem::path();
    if (still.empty()) return Status(404, "no such still");
    Reply r;
    r.file = still;
    r.contentType = "image/jpeg";
    return r;
  }
  {
    // The block ends the lock here, since Rendition takes the same mutex further down.
    std::lock_guard lock(mutex_);
    if (authorization != "Bearer " + token_) return Status(401, "sign in with the access token");
  }
  const std::string_view rest = path.substr(kApiPrefix.size());
  if (rest == "me") {
    Reply r;
    r.body = R"({"ok":true})";
    return r;
  }
  if (StartsWith(rest, "videos/")) {
    const auto id = ParseId(rest.substr(7));
    // Besides making the files, this proves that the id is one of the samples. The search below
    // therefore finds a video, and the 720 rendition exists.
    if (!id || !Rendition(*id, 360)) return Status(404, "no such video");
    const HostedVideo* video = nullptr;
    for (const auto& v : Samples())
      if (v.videoId == *id) video = &v;
    engine::VideoDecoder decoder(engine::VideoStream::OpenFile(*Rendition(*id, 720)));
    if (!decoder.Open()) return Status(500, "the video file does not open");
    Value v = Value::NewObject();
    v.Set("id", Value::Number(static_cast<double>(*id)));
    v.Set("title", Value::Text(video->title));
    v.Set("duration", Value::Number(decoder.info().duration));
    v.Set("frame_rate", Value::Number(decoder.info().frameRate));
    Value list = Value::NewArray();
    for (int h : kHeights) {
      Value item = Value::NewObject();
      item.Set("height", Value::Number(h));
      // kApiPrefix starts and ends with a slash, so the origin must not end with one. The result
      // is the origin followed by /video-host/api/files/100001/360.mp4.
      item.Set("url", Value::Text(origin + std::string(kApiPrefix) + "files/" + std::to_string(*id) + "/" +
                                  std::to_string(h) + ".mp4"));
      list.Add(std::move(item));
    }
    v.Set("renditions", std::move(list));
    Reply r;
    r.body = engine::json::Write(v);
    return r;
  }
  if (StartsWith(rest, "files/") && rest.ends_with(".mp4")) {
    // "files/100001/360.mp4" leaves "100001/360", which is split at the slash into id and height.
    const std::string_view name = rest.substr(6, rest.size() - 6 - 4);
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return Status(404, "no such file");
    const auto id = ParseId(name.substr(0, slash));
    const auto height = ParseId(name.substr(slash + 1));
    // The limit makes the cast to int lossless; Rendition then accepts just the heights in
    // kHeights.
    auto file = id && height && *height < 10000 ? Rendition(*id, static_cast<int>(*height)) : std::nullopt;
    if (!file) return Status(404, "no such file");
    Reply r;
    r.file = *file;
    r.contentType = "video/mp4";
    // Taken after Rendition has let go of the mutex. The controls are copied into the reply, so a
    // later change affects later answers.
    std::lock_guard lock(mutex_);
    if (auto it = cuts_.find({*id, static_cast<int>(*height)}); it != cuts_.end()) r.cutAt = it->second;
    r.bytesPerSecond = bytesPerSecond_;
    return r;
  }
  return Status(404, "no such call");
}

void VideoHost::SetToken(std::string token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

// The id and height are not checked. A cut for a rendition that doesn't exist stays unused until
// it is removed or the controls are reset.
void VideoHost::Truncate(std::int64_t videoId, int height, std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  if (bytes == 0) cuts_.erase({videoId, height});
  else cuts_[{videoId, height}] = bytes;
}

void VideoHost::Throttle(std::uint64_t bytesPerSecond) {
  std::lock_guard lock(mutex_);
  bytesPerSecond_ = bytesPerSecond;
}

void VideoHost::ResetControls() {
  std::lock_guard lock(mutex_);
  // Copied, not moved, so that the controls can be reset again and again.
  token_ = initialToken_;
  cuts_.clear();
  bytesPerSecond_ = 0;
}

}  // namespace devserver
