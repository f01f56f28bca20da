#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// A video the host keeps: made at first start from the test pattern, in two renditions.
struct HostedVideo {
  std::int64_t videoId = 0;  // the host's numeric id
  int contentSeq = 0;        // the content row that shows it (its still is named by this)
  std::string title;
  int seconds = 0;
};

// The video host of the development backend: the sample videos as 360p and 720p H.264/AAC MP4
// files with their index at the front and a 640-wide JPEG still, made with the ffmpeg tool in
// the data folder and made again only when missing or when their description changed. It serves
//   <api>/me                       the sign-in check: 200 with the right bearer token, else 401
//   <api>/videos/<id>              metadata: duration, frame rate, renditions by height (401, 404)
//   <api>/files/<id>/<height>.mp4  a rendition, with Range (401, 404)
//   <still>/vimeo/<content_seq>_640.jpg   public stills, by the content row
//   <still>/youtube/<video id>/0.jpg      and by the video id
class VideoHost {
 public:
  static constexpr std::string_view kApiPrefix = "/video-host/api/";
  static constexpr std::string_view kStillPrefix = "/video-host/still/";
  static constexpr int kHeights[] = {360, 720};
  static constexpr int kStillWidth = 640;

  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::optional<std::filesystem::path> file;
    std::optional<std::uint64_t> cutAt;  // serve only the first bytes of the file
    std::uint64_t bytesPerSecond = 0;    // serve it slowly (0: at once)
  };

  static const std::vector<HostedVideo>& Samples();
  static const HostedVideo* FindByContentSeq(int contentSeq);

  // Makes what is missing or out of date; throws std::runtime_error when ffmpeg fails.
  VideoHost(std::filesystem::path folder, std::string token);

  // Makes every sample's files now, where they are missing or out of date, rather than at the
  // first request for them.
  void MakeAll() const;

  static bool Handles(std::string_view path);
  // `origin` is the server's own ("https://127.0.0.1:<port>"), for the rendition addresses.
  Reply Answer(std::string_view path, std::string_view authorization, const std::string& origin) const;

  // The file of a rendition; none for an unknown id or height.
  std::optional<std::filesystem::path> Rendition(std::int64_t videoId, int height) const;
  std::filesystem::path Still(std::int64_t videoId) const;
  // Its length in seconds as the file says (what the content rows report).
  int Length(std::int64_t videoId) const;

  // --- Test controls.
  void SetToken(std::string token);
  // Serves a rendition cut after that many bytes (0 takes the cut away).
  void Truncate(std::int64_t videoId, int height, std::uint64_t bytes);
  // Serves every rendition at that many bytes a second, as a slow line would (0: at once).
  void Throttle(std::uint64_t bytesPerSecond);
  void ResetControls();

 private:
  void Ensure(const HostedVideo& video);
  std::filesystem::path Folder(std::int64_t videoId) const;

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::string token_;
  std::string initialToken_;
  std::map<std::pair<std::int64_t, int>, std::uint64_t> cuts_;
  std::uint64_t bytesPerSecond_ = 0;
};

}  // namespace devserver
