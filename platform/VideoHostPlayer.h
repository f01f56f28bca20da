#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebRequest.h"

namespace platform {

// The video host player's controller: the engine video player on its object (frame, frame
// rate, prepared, speed) with its end-of-video event, and its audio output.
class VideoHostController : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "VideoHostController"; }

  // The engine video player on this object, added on first use.
  engine::VideoPlayer* videoPlayer();
  float volume();
  void SetVolume(float volume);

  // The video played to its end.
  engine::Event<> videoEnded;

  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<engine::VideoPlayer> player_;
};

// A rendition of a hosted video, as the host's metadata lists it.
struct VideoRendition {
  int height = 0;
  std::string url;
};

struct VideoMetadata {
  std::int64_t id = 0;
  double duration = 0;
  double frameRate = 0;
  std::vector<VideoRendition> renditions;  // by height, lowest first
};

// The player of the video host: signs in with the access token, plays a video by its numeric
// id (its metadata, then the rendition nearest at or below the selected resolution, which the
// engine's web client downloads into the cache while it plays), pauses, seeks and reports
// progress as fractions of the video, and reloads at another resolution. The token travels only
// as a bearer header to the configured host's origin, never in an address and never in a log.
class VideoHostPlayer : public engine::Behaviour {
 public:
  static constexpr double kRequestTimeout = 30;
  // A rendition's download has no limit on its whole time (long videos on slow lines), only on
  // a stall: this long without a byte ends it, and the player gets an error.
  static constexpr double kDownloadStall = 30;

  const char* TypeName() const override { return "VideoHostPlayer"; }

  // The host's API address, ending in "/" ("host.video.api").
  std::string apiBase;
  // The height the next load picks, or the nearest below it.
  int selectedResolution = 720;
  // Where the video plays; the controller on this object when not set.
  engine::Ref<VideoHostController> controller;

  // Checks the token with the host; api() turns non-empty once it is taken.
  void SignIn(std::string token);
  // The web interface: the host's address once the sign-in was taken, else empty.
  const std::string& api() const { return api_; }

  // Loads the video's metadata and plays it.
  void PlayVideo(std::int64_t videoId);
  void Pause();
  void Play();
  // The position as a fraction 0 to 1 of the video; 0 before one plays.
  float GetProgress();
  void Seek(float fraction);

  // Plays the current video again at the selected resolution; ends once it plays. A reload of
  // a video that already started does not raise OnVideoStart again.
  engine::Routine PlayVideoThroughController();

  // The current video; cleared, the same video loads afresh next time.
  std::int64_t currentVideoId() const { return currentVideo_; }
  const std::string& currentVideoAddress() const { return currentAddress_; }
  void ClearCurrentVideo();
  const VideoMetadata& metadata() const { return metadata_; }
  // The rendition playing (its height), 0 before one plays.
  int playingHeight() const { return playingHeight_; }

  // Raised once the video actually plays (once per video).
  engine::Event<> OnVideoStart;

  void Update() override;
  void OnDestroy() override;

 protected:
  // The player's own steps, which a derived player extends.
  void Start() override {}
  virtual bool SetupVideoController();
  virtual void LoadAndPlayVideo();
  virtual void VideoStarted(VideoHostController* controller);

  VideoHostController* Controller();

 private:
  struct Download {
    engine::WebRequest request;
    std::shared_ptr<engine::VideoStream> stream;
    std::filesystem::path file;
    std::uint64_t bytes = 0;
    std::chrono::steady_clock::time_point movedAt;  // when the last bytes came
  };

  engine::Routine SignInRoutine(std::string token);
  // A GET of the host; the bearer header only when the address is on the host's own origin.
  // Without a timeout it may take as long as it keeps moving.
  engine::WebRequest HostGet(const std::string& url, bool timeout = true) const;
  // Stops a download in flight; a reader of its file fails rather than waits.
  void DropDownload();
  static std::string OriginOf(const std::string& url);
  std::filesystem::path CacheFile(std::int64_t videoId, int height) const;

  std::string token_;
  std::string api_;
  std::int64_t currentVideo_ = 0;
  std::string currentAddress_;
  VideoMetadata metadata_;
  int playingHeight_ = 0;
  bool started_ = false;  // the current video has raised OnVideoStart
  std::unique_ptr<Download> download_;
  engine::RoutineHandle signIn_;
};

}  // namespace platform
