#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// How the next replies of a path (or of any path) are to go wrong, for tests of the app's
// transport: late, failed, with another result code, with extra cookies.
struct ReplyRule {
  enum class Action {
    Answer,      // answer as usual (after the delay, with the cookies)
    Status500,   // HTTP 500 with no envelope
    Reset,       // close the connection without a reply
    ResultCode,  // the envelope with resultCode and message instead of the call's reply
  };

  std::string path;  // the request path ("/ZDConfig/quendle_info"); empty for any request
  int times = 1;     // how many replies it changes
  std::chrono::milliseconds delay{0};
  Action action = Action::Answer;
  int resultCode = 0;
  std::string message;
  std::vector<std::string> setCookies;  // Set-Cookie values sent before the call's own
};

// The rules waiting to be used, oldest first. Each request takes the first rule that matches its
// path, which then counts down.
class ReplyRules {
 public:
  // Throws std::invalid_argument for times < 1 or a negative delay.
  void Add(ReplyRule rule);
  std::optional<ReplyRule> Take(std::string_view path);
  std::size_t pending() const;
  void Clear();

  // "/" in front when missing, so a call's path may be given as the app's registry spells it.
  static std::string NormalisePath(std::string_view path);

 private:
  mutable std::mutex mutex_;
  std::vector<ReplyRule> rules_;
};

}  // namespace devserver
