#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BookContent.h"
#include "devserver/CallReply.h"
#include "engine/json/Value.h"

namespace devserver {

class Accounts;
class Store;

// The course boards of the second API host: posts with pictures, replies, likes, reports and
// hides, the learners' board profiles and the operator's notices, all in the backend's store.
// Every call is a member's: the caller is the access token's user, else the session's; guests
// and unknown callers are refused.
class Community {
 public:
  static constexpr int kMaxTextLength = 350;          // code points of a post
  static constexpr int kMaxNickLength = 16;           // code points of a nickname
  static constexpr std::size_t kMaxPictureBytes = 5 * 1024 * 1024;
  static constexpr int kMaxPictureSide = 4096;
  static constexpr int kReportsToRemove = 3;
  static constexpr int kNoticeCourse = 2000;          // the list call's course for the notices

  Community(Accounts& accounts, std::vector<SampleCourse> courses = BookContent::SampleCourses());
  void SetStore(Store* store) { store_ = store; }

  // The calls under the second host, by their path.
  static std::vector<std::string> Calls();
  CallReply Handle(const CallRequest& request);

  // A GET under the second host's "board/": a picture still shown (a removed post's is not), or
  // a notice's page ("board/notice?notice_id=..").
  struct Page {
    int status = 404;
    std::string contentType = "text/plain";
    std::string body;
    std::optional<std::filesystem::path> file;
  };
  static bool Serves(std::string_view underSecondHost);
  Page Serve(std::string_view underSecondHost, std::string_view query) const;

  // --- For tests and the control endpoints.
  // Adds count posts to a course by a seeded author; the first `pictures` of them carry a picture
  // and the next `hidden` ones are hidden. Gives the new posts' numbers, oldest first.
  std::vector<std::int64_t> Seed(std::int64_t courseId, int count, int pictures, int hidden);
  // The posts of a course, newest first, with their likes and reports.
  engine::json::Value List(std::int64_t courseId) const;
  // Removes the posts of a course (every course when 0) and their pictures.
  void Reset(std::int64_t courseId);

 private:
  struct Caller {
    std::string userNo;
  };
  Store& store() const;
  std::optional<Caller> CallerOf(const CallRequest& request) const;
  const SampleCourse* Course(std::string_view text) const;

  CallReply ListPosts(const CallRequest& request, const Caller& caller);
  CallReply Write(const CallRequest& request, const Caller& caller);
  CallReply Hide(const CallRequest& request, const Caller& caller);
  CallReply Report(const CallRequest& request, const Caller& caller);
  CallReply Like(const CallRequest& request, const Caller& caller);
  CallReply GetProfile(const CallRequest& request, const Caller& caller);
  CallReply SetProfile(const CallRequest& request, const Caller& caller);
  engine::json::Value ProfileData(const CallRequest& request, const Caller& caller);

  Accounts& accounts_;
  std::vector<SampleCourse> courses_;
  Store* store_ = nullptr;
};

}  // namespace devserver
