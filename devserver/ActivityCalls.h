#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BookContent.h"
#include "devserver/CallReply.h"
#include "devserver/Library.h"
#include "devserver/ResultStore.h"

namespace devserver {

// The activity calls: the content of one activity entry of a sample unit (word lists, sentences
// with their times in the unit's narration, quiz questions, videos, the role play's lines on the
// second API host) and the result of a finished run, which is recorded per user. Every file a
// reply names is in the course's package.
class ActivityCalls {
 public:
  ActivityCalls(std::vector<SampleCourse> courses, ResultStore& results, const Library& library);
  // Where results go from now on.
  void SetResults(ResultStore& results) { results_ = &results; }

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
  const Library& library_;
};

}  // namespace devserver
