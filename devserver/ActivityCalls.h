#pragma once

#include <functional>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BookContent.h"
#include "devserver/CallReply.h"
#include "devserver/Library.h"
#include "devserver/ResultStore.h"
#include "devserver/VideoHost.h"

namespace devserver {

class Store;

// The activity calls: the content of one activity entry of a sample unit (word lists, sentences
// with their times in the unit's narration, quiz questions, videos, the role play's lines on the
// second API host) and the result of a finished run, which is recorded per user. Every file a
// reply names is in the course's package.
class ActivityCalls {
 public:
  ActivityCalls(std::vector<SampleCourse> courses, ResultStore& results, const Library& library);
  // Where results go from now on.
  void SetResults(ResultStore& results) { results_ = &results; }
  // Where what was watched of the videos is kept; none: nothing is kept.
  void SetStore(Store* store) { store_ = store; }
  // The length in seconds of a hosted video: the one its files are made with (a test holds the
  // files to it), so that a content row never waits for the files to be made.
  static int VideoLength(const HostedVideo& video) { return video.seconds; }
  // The hosted videos an entry of that type shows: two for the lecture entry, else one.
  static std::vector<const HostedVideo*> VideosOf(std::string_view activityType);

  // A video of another service that plays on its web page, outside the app ("YOUKU").
  struct WebVideo {
    int courseId = 0, unitId = 0;  // the story video entry of that unit shows it
    int contentSeq = 0;
    int seconds = 0;
    std::string page;  // under the backend's "/web/"
  };
  static const WebVideo& WebSample();
  // One row of a video list, of either kind.
  struct VideoRow {
    int contentSeq = 0;
    std::string videoId;
    int contentType = 0;  // 0 hosted (VIMEO), 4 YOUKU
    std::string url;
    int length = 0;
  };
  static std::vector<VideoRow> RowsOf(const SampleCourse& course, const SampleUnit& unit, const SampleActivity& activity,
                                      const std::string& origin);

  // The calls this answers, as paths under their host.
  static const std::vector<std::string>& MainCalls();
  static const std::vector<std::string>& SecondCalls();

  // The reply of one of those calls; none for any other call.
  std::optional<CallReply> Handle(const CallRequest& request);

  // The activity types a content call serves ("vexmoor/quiz": VXMQ and VXWQ); empty for a call
  // that is not a content call.
  static std::vector<std::string> TypesOf(std::string_view call);

 private:
  CallReply Content(const CallRequest& request) const;
  CallReply RolePlay(const CallRequest& request) const;
  CallReply SaveResult(const CallRequest& request);

  std::vector<SampleCourse> courses_;
  ResultStore* results_;
  Store* store_ = nullptr;
  const Library& library_;
};

}  // namespace devserver
