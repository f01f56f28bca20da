#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BookContent.h"
#include "devserver/CallReply.h"
#include "devserver/ResultStore.h"

namespace devserver {

// A homework a learner was given: one unit of a course, some of its entries, between two dates
// ("yyyy-MM-dd HH:mm:ss", local time).
struct SampleHomework {
  std::int64_t classHomeworkId = 0;
  std::int64_t homeworkId = 0;
  std::int64_t courseId = 0;
  int unitId = 0;
  int classSeq = 0;
  std::string title;
  std::string begin;
  std::string expiry;
  std::size_t items = 0;  // the first this many entries of the unit; 0 for all
};

// Who is calling, as the accounts know it.
struct Caller {
  std::string userNo;
  bool guest = false;
};

// An account's Kakao id and the sync state the book list reports for it.
struct KakaoState {
  std::string auid;
  std::string sync = "N";  // "N", "Y", "O" or "F"
};

// A class learners can join with its code.
struct SampleClass {
  int classSeq = 0;
  std::string code;
  std::string name;
  std::string teacher;
};

// The library and school calls of the main API host: the shelf, one book's units, the book
// search, classes (join by code, leave) and homework, over the sample courses. Every signed-in
// user is granted every course; class memberships are kept per user for the run.
class Library {
 public:
  explicit Library(std::vector<SampleCourse> courses = BookContent::SampleCourses());

  // The calls this answers, as paths under the main API host ("quendle/book_list").
  static const std::vector<std::string>& Calls();
  static bool HasCall(std::string_view call);

  // The reply of one of Calls(); none for any other call.
  std::optional<CallReply> Handle(const CallRequest& request);

  static std::vector<SampleClass> SampleClasses();
  // The homework of the user's classes, dated from today (the engine's clock): the first class
  // has one running from yesterday 09:00 to tomorrow 00:00, one that ended yesterday 23:59 and one
  // that begins tomorrow; the second has one running of another course.
  std::vector<SampleHomework> Homeworks(std::string_view userId) const;
  bool InAnyClass(std::string_view userId) const;
  // How a call's caller is found: from the access token's "no" claim, else the session. Without
  // one, the token's claim or the form's "user_id" is taken as it is.
  void SetCallers(std::function<std::optional<Caller>(const CallRequest&)> lookup) { callers_ = std::move(lookup); }
  void SetKakaoStates(std::function<KakaoState(const std::string& userNo)> lookup) { kakaoStates_ = std::move(lookup); }
  // The caller of a request; none, with the reason, when there is none or the form's "user_id"
  // names another account.
  std::optional<Caller> CallerOf(const CallRequest& request, std::string& why) const;
  // Where the learners' best scores come from; none shows every score as 0.
  void SetResults(const ResultStore* results) { results_ = results; }
  // Forgets the memberships of the run.
  void Reset();
  // Forgets one user's memberships (a withdrawn account).
  void ForgetUser(const std::string& userId);

 private:
  CallReply BookList(const CallRequest& request) const;
  CallReply BookInfo(const CallRequest& request, const std::string& user) const;
  CallReply BookSearch(const CallRequest& request) const;
  CallReply StudentInfo(const std::string& user);
  CallReply RegStudent(const CallRequest& request, const Caller& caller);
  CallReply DelStudent(const CallRequest& request, const std::string& user);
  CallReply HomeworkList(const std::string& user);
  CallReply UnitData(const CallRequest& request, const std::string& user) const;

  engine::json::Value Activities(const SampleCourse& course, const SampleUnit& unit, std::string_view userId) const;
  int Best(std::string_view userId, const SampleCourse& course, const SampleUnit& unit, const SampleActivity& a) const;

  std::vector<SampleCourse> courses_;
  std::vector<SampleClass> classes_;
  const ResultStore* results_ = nullptr;
  std::function<std::optional<Caller>(const CallRequest&)> callers_;
  std::function<KakaoState(const std::string& userNo)> kakaoStates_;
  mutable std::mutex mutex_;
  std::map<std::string, std::set<int>> joined_;  // user id -> class seqs
};

}  // namespace devserver
