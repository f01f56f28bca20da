/*
 * Signs in to the video host, reads a video's metadata, picks a rendition and plays it while it
 * downloads. SignIn fills api_ only after a 200 reply, and a load is refused while api_ is empty.
 * PlayVideo records the video and starts PlayVideoThroughController, which joins the running
 * download, opens a cached file or starts a new download behind a growing stream. Update passes
 * the progress to that stream and ends it on completion, failure or stall. download_ owns the
 * single download, so a load that needs another file drops the old one first.
 */
#include "platform/VideoHostPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/device/Application.h"
#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/video/VideoStream.h"

namespace platform {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// above 127 can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The metadata reply, or none when it is not one.
std::optional<VideoMetadata> ReadMetadata(std::string_view body, std::int64_t id) {
  auto parsed = engine::json::Parse(body);
  if (!parsed) return std::nullopt;
  const auto& v = parsed.value;
  const auto* duration = v.Find("duration");
  const auto* rate = v.Find("frame_rate");
  const auto* list = v.Find("renditions");
  if (!duration || !duration->IsNumber() || !rate || !rate->IsNumber() || !list || !list->IsArray()) return std::nullopt;
  VideoMetadata m;
  m.id = id;
  m.duration = duration->AsNumber();
  m.frameRate = rate->AsNumber();
  // Written as !(x > 0) so that NaN is turned down along with zero and negative values.
  if (!(m.duration > 0) || m.duration > engine::VideoDecoder::kMaxDuration || !(m.frameRate > 0)) return std::nullopt;
  for (std::size_t i = 0; i < list->Size(); ++i) {
    const auto* h = (*list)[i].Find("height");
    const auto* url = (*list)[i].Find("url");
    // A malformed entry is skipped; the reply as a whole fails only when no rendition is left.
    if (!h || !h->IsNumber() || !url || !url->IsString()) continue;
    const double height = h->AsNumber();
    // Only whole heights pass: 720 does, 720.5 and 0 do not, so the cast to int drops no fraction.
    if (height < 1 || height > engine::VideoDecoder::kMaxHeight || height != std::floor(height)) continue;
    m.renditions.push_back({static_cast<int>(height), std::string(url->StoredText())});
  }
  if (m.renditions.empty()) return std::nullopt;
  // The choice of a rendition relies on this order: the front is the fallback and the last match
  // is the highest.
  std::sort(m.renditions.begin(), m.renditions.end(), [](const auto& a, const auto& b) { return a.height < b.height; });
  return m;
}

}  // namespace

// --- Controller.

engine::VideoPlayer* VideoHostController::videoPlayer() {
  // The end event is hooked up only when player_ is filled, so repeated calls do not make
  // videoEnded fire several times.
  if (!player_.get()) {
    auto* existing = GetComponent<engine::VideoPlayer>();
    player_ = existing ? existing : gameObject()->AddComponent<engine::VideoPlayer>();
    player_->loopPointReached.Add([this] { videoEnded.Invoke(); });
  }
  return player_.get();
}

float VideoHostController::volume() { return videoPlayer()->volume(); }

void VideoHostController::SetVolume(float volume) { videoPlayer()->SetVolume(volume); }

// --- Player.

VideoHostController* VideoHostPlayer::Controller() {
  if (!controller.get()) {
    auto* own = GetComponent<VideoHostController>();
    controller = own ? own : gameObject()->AddComponent<VideoHostController>();
  }
  return controller.get();
}

// Cuts the address where its path, query or fragment begins and lower-cases the rest, so spellings
// of one origin compare equal. Without "://" the result is empty; without a path the whole address
// is kept.
std::string VideoHostPlayer::OriginOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const auto end = url.find_first_of("/?#", scheme + 3);
  return Lower(url.substr(0, end));
}

engine::WebRequest VideoHostPlayer::HostGet(const std::string& url, bool timeout) const {
  auto request = engine::WebRequest::Get(url);
  const std::string origin = OriginOf(url);
  // A plain HTTP address gets no token even when it matches apiBase. The empty check comes first
  // because two addresses without a scheme would otherwise count as the same origin.
  if (!token_.empty() && !origin.empty() && origin == OriginOf(apiBase) && origin.rfind("https://", 0) == 0) {
    request.SetRequestHeader("Authorization", "Bearer " + token_);
  }
  if (timeout) request.SetTimeout(kRequestTimeout);
  return request;
}

void VideoHostPlayer::SignIn(std::string token) {
  token_ = std::move(token);
  // The earlier approval is withdrawn at once, so new loads are refused until this token is
  // confirmed.
  api_.clear();
  // A check still running is stopped, or its late reply could approve the token that was just
  // replaced.
  if (signIn_) StopRoutine(signIn_);
  signIn_ = StartRoutine(SignInRoutine(token_));
}

engine::Routine VideoHostPlayer::SignInRoutine(std::string /*token*/) {
  if (apiBase.empty()) {
    engine::Debug::LogWarning("VideoHostPlayer: no video host address");
    co_return;
  }
  auto request = HostGet(apiBase + "me");
  request.Send();
  co_await engine::Until([&request] { return request.isDone(); });
  if (request.result() == engine::WebResult::Success && request.responseCode() == 200) {
    api_ = apiBase;
  } else {
    engine::Debug::LogWarning("VideoHostPlayer: the video host did not take the sign-in (" +
                              std::to_string(request.responseCode()) + ")");
  }
}

void VideoHostPlayer::PlayVideo(std::int64_t videoId) {
  if (videoId <= 0) {
    engine::Debug::LogWarning("VideoHostPlayer: no video id");
    return;
  }
  currentVideo_ = videoId;
  currentAddress_ = apiBase + "videos/" + std::to_string(videoId);
  // Reset nowhere else, which is why a reload at another resolution does not raise OnVideoStart
  // again.
  started_ = false;
  LoadAndPlayVideo();
}

void VideoHostPlayer::LoadAndPlayVideo() { StartRoutine(PlayVideoThroughController()); }

bool VideoHostPlayer::SetupVideoController() { return Controller() != nullptr; }

void VideoHostPlayer::VideoStarted(VideoHostController* /*controller*/) {
  if (started_) return;
  started_ = true;
  OnVideoStart.Invoke();
}

// Video 42 at height 720 is kept as video/42/720 under the temporary cache path.
std::filesystem::path VideoHostPlayer::CacheFile(std::int64_t videoId, int height) const {
  // Names of digits only: nothing from the host's reply becomes part of a path.
  return std::filesystem::path(engine::Application::temporaryCachePath()) / "video" / std::to_string(videoId) /
         std::to_string(height);
}

engine::Routine VideoHostPlayer::PlayVideoThroughController() {
  // A copy, because currentVideo_ may change while the routine waits; comparing the two after each
  // wait tells whether this load has been overtaken.
  const std::int64_t id = currentVideo_;
  if (id <= 0 || api_.empty()) {
    engine::Debug::LogWarning("VideoHostPlayer: nothing to play, or not signed in");
    co_return;
  }
  auto request = HostGet(apiBase + "videos/" + std::to_string(id));
  request.Send();
  co_await engine::Until([&request] { return request.isDone(); });
  if (id != currentVideo_) co_return;
  std::optional<VideoMetadata> meta;
  if (request.result() == engine::WebResult::Success && request.responseCode() == 200) meta = ReadMetadata(request.text(), id);
  if (!meta) {
    engine::Debug::LogWarning("VideoHostPlayer: no playable metadata for video " + std::to_string(id) + " (" +
                              std::to_string(request.responseCode()) + ")");
    co_return;
  }
  metadata_ = *meta;
  // pick points into metadata_, so metadata_ must not be replaced before the last use of pick; no
  // wait lies in between.
  const VideoRendition* pick = &metadata_.renditions.front();
  // With heights 360, 720 and 1080, a selectedResolution of 800 ends on 720; at 240 nothing
  // matches and the lowest, 360, stays.
  for (const auto& r : metadata_.renditions)
    if (r.height <= selectedResolution) pick = &r;
  if (pick->url.rfind("https://", 0) != 0) {
    engine::Debug::LogWarning("VideoHostPlayer: a rendition that is not on HTTPS is not played");
    co_return;
  }

  const auto file = CacheFile(id, pick->height);
  std::shared_ptr<engine::VideoStream> stream;
  std::error_code ec;
  // Three sources in order: the download of this very file, a file already in the cache, a new
  // download. Another file's download is dropped before the cache is looked at.
  if (download_ && download_->file == file) {
    // That file is still arriving: read it again from its start as it goes on.
    stream = download_->stream;
  } else if (DropDownload(); std::filesystem::is_regular_file(file, ec)) {
    stream = engine::VideoStream::OpenFile(file);
  } else {
    std::filesystem::create_directories(file.parent_path(), ec);
    // No time limit on the request; the stall check in Update bounds it instead. The clock starts
    // now, so waiting for the first byte counts too.
    auto d = std::make_unique<Download>(Download{HostGet(pick->url, false), nullptr, file, 0, std::chrono::steady_clock::now()});
    d->request.SetDownloadFile(file);
    d->request.Send();
    d->stream = engine::VideoStream::Growing(file.string() + ".part", -1, file);
    stream = d->stream;
    download_ = std::move(d);
  }
  playingHeight_ = pick->height;

  SetupVideoController();
  auto* ctl = Controller();
  auto* player = ctl->videoPlayer();
  player->SetSource(stream);
  player->Play();
  bool failed = false;
  auto token = player->errorReceived.Add([&failed](std::string) { failed = true; });
  co_await engine::Until([player, &failed] { return failed || player->frame() >= 0; });
  // The handler refers to a local of this routine, so it must be gone before the routine ends.
  player->errorReceived.Remove(token);
  if (!failed && id == currentVideo_) VideoStarted(ctl);
}

void VideoHostPlayer::Update() {
  if (!download_) return;
  auto& d = *download_;
  const auto now = std::chrono::steady_clock::now();
  if (const auto bytes = d.request.downloadFileBytes(); bytes != d.bytes) {
    // The length comes with the reply's head, before its first byte reaches the reader.
    if (d.bytes == 0) {
      const std::string length = d.request.GetResponseHeader("Content-Length");
      std::int64_t n = -1;
      // The whole text must be a number: "1234" is taken, while "" and "12x" leave the size
      // unknown at -1.
      if (auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
          ec != std::errc() || end != length.data() + length.size()) {
        n = -1;
      }
      d.stream->SetExpectedSize(n);
    }
    d.bytes = bytes;
    d.movedAt = now;
    d.stream->SetAvailable(bytes);
  }
  if (!d.request.isDone()) {
    if (now - d.movedAt < std::chrono::duration<double>(kDownloadStall)) return;
    engine::Debug::LogWarning("VideoHostPlayer: the video download stalled");
    DropDownload();
    return;
  }
  // Codes below 400 are accepted here, whereas the sign-in and metadata requests insist on 200.
  const bool ok = d.request.result() == engine::WebResult::Success && d.request.responseCode() < 400;
  if (!ok) {
    engine::Debug::LogWarning("VideoHostPlayer: the video download failed (" + std::to_string(d.request.responseCode()) + ")");
  }
  // The player may hold the stream longer than download_ does, so it is told the outcome before
  // the record goes.
  d.stream->Finish(ok, d.file);
  download_.reset();
}

void VideoHostPlayer::DropDownload() {
  if (!download_) return;
  download_->request.Abort();
  download_->stream->Finish(false);
  download_.reset();
}

void VideoHostPlayer::OnDestroy() { DropDownload(); }

void VideoHostPlayer::Pause() {
  if (auto* c = Controller()) c->videoPlayer()->Pause();
}

void VideoHostPlayer::Play() {
  if (auto* c = Controller()) c->videoPlayer()->Play();
}

float VideoHostPlayer::GetProgress() {
  auto* player = Controller()->videoPlayer();
  const double length = player->length();
  // Catches zero, negative and NaN lengths before the division.
  if (!(length > 0)) return 0;
  return static_cast<float>(std::clamp(player->time() / length, 0.0, 1.0));
}

void VideoHostPlayer::Seek(float fraction) {
  auto* player = Controller()->videoPlayer();
  // In a video of length 120, 0.25 goes to 30; fractions outside 0 to 1 land on the nearer end.
  player->SetTime(std::clamp(static_cast<double>(fraction), 0.0, 1.0) * player->length());
}

void VideoHostPlayer::ClearCurrentVideo() { currentAddress_.clear(); }

}  // namespace platform
