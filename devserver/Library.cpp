#include "devserver/Library.h"

#include <algorithm>
#include <cctype>

#include "devserver/ResultCodes.h"
#include "engine/json/Json.h"
#include "engine/runtime/DateTime.h"

namespace devserver {

namespace {

using engine::json::Value;

Value Num(double n) { return Value::Number(n); }
Value Str(std::string_view s) { return Value::Text(s); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(std::string_view s) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string DateText(const engine::DateTime& d) { return d.ToString(engine::DateTime::SecondsFormat); }

CallReply Fail(int code, std::string_view message) { return Envelope(code, message).Reply(); }

Value CoverRow(const SampleCourse& course) {
  Value row = Value::NewObject();
  row.Set("no", Num(static_cast<double>(course.courseId)));
  row.Set("name", Str(course.name));
  row.Set("image_url", Str(BookContent::CoverPath(course)));
  row.Set("resource_url", Str(BookContent::PackagePath(course)));
  row.Set("resource_date", Str(course.resDate));
  row.Set("studyTalk", Str("Y"));
  return row;
}

}  // namespace

int Library::Best(std::string_view userId, const SampleCourse& course, const SampleUnit& unit,
                  const SampleActivity& a) const {
  if (!results_ || userId.empty()) return 0;
  return results_->Best(userId, course.courseId, unit.unitId, a.id).value_or(0);
}

// The unit's entries with the learner's best score of each.
Value Library::Activities(const SampleCourse& course, const SampleUnit& unit, std::string_view userId) const {
  Value list = Value::NewArray();
  for (const SampleActivity& a : unit.activities) {
    Value row = Value::NewObject();
    row.Set("id", Num(a.id));
    row.Set("type", Str(a.type));
    row.Set("name", Str(a.name));
    row.Set("score_point", Num(Best(userId, course, unit, a)));
    list.Add(std::move(row));
  }
  return list;
}

Library::Library(std::vector<SampleCourse> courses) : courses_(std::move(courses)), classes_(SampleClasses()) {}

const std::vector<std::string>& Library::Calls() {
  static const std::vector<std::string> calls{"quendle/book_list",   "quendle/book_info",   "quendle/book_search_list",
                                              "quendle/student_info", "quendle/reg_student", "quendle/del_student",
                                              "quest/list_v2",        "quest/unit_data"};
  return calls;
}

bool Library::HasCall(std::string_view call) {
  const auto& calls = Calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::vector<SampleClass> Library::SampleClasses() {
  return {{501, "QN-START", "Morning Readers", "Ms. Lane"}, {502, "QN-STARS", "Story Stars", "Mr. Oak"}};
}

void Library::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  joined_.clear();
}

void Library::ForgetUser(const std::string& userId) {
  std::lock_guard<std::mutex> lock(mutex_);
  joined_.erase(userId);
}

std::optional<Caller> Library::CallerOf(const CallRequest& request, std::string& why) const {
  const std::string named = request.fields.Get("user_id");
  std::optional<Caller> caller;
  if (callers_) {
    caller = callers_(request);
  } else {
    const engine::json::Value* no = request.claims.Find("no");
    caller = Caller{no && no->IsString() ? std::string(no->StoredText()) : named, false};
  }
  if (!caller || caller->userNo.empty()) {
    why = "not signed in";
    return std::nullopt;
  }
  if (!named.empty() && named != caller->userNo) {
    why = "user_id is not the signed-in user";
    return std::nullopt;
  }
  return caller;
}

std::optional<CallReply> Library::Handle(const CallRequest& request) {
  if (request.secondApi) return std::nullopt;
  const std::string& c = request.call;
  if (!HasCall(c)) return std::nullopt;
  if (c == "quendle/book_list") return BookList(request);
  if (c == "quendle/book_search_list") return BookSearch(request);
  std::string why;
  const std::optional<Caller> caller = CallerOf(request, why);
  if (!caller) return Fail(codes::PARAM_ERROR, why);
  if (c == "quendle/book_info") return BookInfo(request, caller->userNo);
  if (c == "quendle/student_info") return StudentInfo(caller->userNo);
  if (c == "quendle/reg_student") return RegStudent(request, *caller);
  if (c == "quendle/del_student") return DelStudent(request, caller->userNo);
  if (c == "quest/list_v2") return HomeworkList(caller->userNo);
  return UnitData(request, caller->userNo);
}

CallReply Library::BookList(const CallRequest& request) const {
  Value list = Value::NewArray();
  for (const SampleCourse& course : courses_) list.Add(CoverRow(course));
  // The caller's Kakao state, as the service writes it (lower case); nobody known: none.
  std::string why;
  const std::optional<Caller> caller = CallerOf(request, why);
  const KakaoState kakao = caller && kakaoStates_ ? kakaoStates_(caller->userNo) : KakaoState();
  Value user = Value::NewObject();
  user.Set("kakao_auid", Str(kakao.auid));
  user.Set("kakao_sync", Str(Lower(kakao.sync)));
  Value data = Value::NewObject();
  data.Set("image_domain", Str(request.origin));
  data.Set("resource_domain", Str(request.origin));
  data.Set("book_list", std::move(list));
  data.Set("user", std::move(user));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Library::BookInfo(const CallRequest& request, const std::string& user) const {
  const auto id = request.fields.GetNumber("course_id");
  if (!id) return Fail(codes::PARAM_ERROR, "course_id is not a number");
  auto it = std::find_if(courses_.begin(), courses_.end(), [&](const SampleCourse& c) { return c.courseId == *id; });
  if (it == courses_.end()) return Fail(codes::PARAM_ERROR, "no such course");
  Value units = Value::NewArray();
  for (const SampleUnit& unit : it->units) {
    // The unit's score is the truncated mean of its entries' bests.
    double sum = 0;
    for (const SampleActivity& a : unit.activities) sum += Best(user, *it, unit, a);
    const int score = unit.activities.empty() ? 0 : static_cast<int>(sum / static_cast<double>(unit.activities.size()));
    Value u = Value::NewObject();
    u.Set("id", Num(unit.unitId));
    u.Set("name", Str(unit.name));
    u.Set("sub_name", Str("Unit " + std::to_string(unit.unitId)));
    u.Set("score", Num(score));
    u.Set("activity", Activities(*it, unit, user));
    units.Add(std::move(u));
  }
  Value book = Value::NewObject();
  book.Set("id", Num(static_cast<double>(it->courseId)));
  book.Set("name", Str(it->name));
  book.Set("mod_date", Str(it->resDate));
  book.Set("noticeYN", Str("N"));
  book.Set("talkYN", Str("N"));
  book.Set("unit", std::move(units));
  Value data = Value::NewObject();
  data.Set("book_info", std::move(book));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Library::BookSearch(const CallRequest& request) const {
  const std::string key = Lower(Trim(request.fields.Get("search")));
  Value list = Value::NewArray();
  for (const SampleCourse& course : courses_)
    if (!key.empty() && Lower(course.name).find(key) != std::string::npos) list.Add(CoverRow(course));
  Value data = Value::NewObject();
  data.Set("image_domain", Str(request.origin));
  data.Set("resource_domain", Str(request.origin));
  data.Set("book_list", std::move(list));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

namespace {

Value ClassRow(const SampleClass& c) {
  Value row = Value::NewObject();
  row.Set("institute_id", Num(1));
  row.Set("teacher_seq", Num(c.classSeq * 10));
  row.Set("class_seq", Num(c.classSeq));
  row.Set("institute_name", Str("Quendle Academy"));
  row.Set("teacher_name", Str(c.teacher));
  row.Set("teacher_email", Str("teacher" + std::to_string(c.classSeq) + "@example.com"));
  row.Set("class_code", Str(c.code));
  row.Set("class_name", Str(c.name));
  return row;
}

}  // namespace

CallReply Library::StudentInfo(const std::string& user) {
  Value list = Value::NewArray();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = joined_.find(user);
    for (const SampleClass& c : classes_)
      if (it != joined_.end() && it->second.count(c.classSeq)) list.Add(ClassRow(c));
  }
  Value data = Value::NewObject();
  data.Set("class_list", std::move(list));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Library::RegStudent(const CallRequest& request, const Caller& caller) {
  if (caller.guest) return Fail(codes::SYSTEM_MESSAGE_ERROR, "Guests cannot join a class. Please sign up first.");
  const std::string code = Trim(request.fields.Get("reg_code"));
  auto c = std::find_if(classes_.begin(), classes_.end(), [&](const SampleClass& k) { return k.code == code; });
  if (c == classes_.end()) return Fail(codes::SYSTEM_MESSAGE_ERROR, "No class has this code. Please check it and try again.");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    joined_[caller.userNo].insert(c->classSeq);
  }
  Value list = Value::NewArray();
  list.Add(ClassRow(*c));
  Value data = Value::NewObject();
  data.Set("class_list", std::move(list));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Library::DelStudent(const CallRequest& request, const std::string& user) {
  const auto seq = request.fields.GetNumber("class_seq");
  if (!seq) return Fail(codes::PARAM_ERROR, "class_seq is not a number");
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = joined_.find(user);
  if (it == joined_.end() || !it->second.erase(static_cast<int>(*seq)))
    return Fail(codes::SYSTEM_MESSAGE_ERROR, "You are not a member of this class.");
  return Envelope(codes::SUCCESS).Reply();
}

bool Library::InAnyClass(std::string_view userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = joined_.find(std::string(userId));
  return it != joined_.end() && !it->second.empty();
}

std::vector<SampleHomework> Library::Homeworks(std::string_view userId) const {
  std::set<int> classes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = joined_.find(std::string(userId)); it != joined_.end()) classes = it->second;
  }
  if (classes.empty() || courses_.empty() || courses_.front().units.empty()) return {};
  const engine::DateTime today = engine::DateTime::Today();
  const SampleCourse& first = courses_.front();
  const SampleCourse& other = courses_.size() > 1 ? courses_[1] : first;
  const int firstUnit = first.units.front().unitId;
  const int lastUnit = first.units.back().unitId;
  const int secondUnit = first.units.size() > 1 ? first.units[1].unitId : firstUnit;
  const int otherUnit = other.units.empty() ? firstUnit : other.units.front().unitId;
  const std::vector<SampleHomework> all{
      {9001, 901, first.courseId, firstUnit, classes_[0].classSeq, "Read and listen",
       DateText(today.AddDays(-1).AddHours(9)), DateText(today.AddDays(1)), 2},
      {9002, 902, first.courseId, lastUnit, classes_[0].classSeq, "Words of the week",
       DateText(today.AddDays(-3).AddHours(9)), DateText(today.AddDays(-1).AddHours(23).AddMinutes(59)), 0},
      {9003, 903, first.courseId, secondUnit, classes_[0].classSeq, "Next story",
       DateText(today.AddDays(1).AddHours(9)), DateText(today.AddDays(2)), 0},
      {9004, 904, other.courseId, otherUnit, classes_[1].classSeq, "Star reading",
       DateText(today.AddDays(-1).AddHours(12)), DateText(today.AddDays(3)), 0},
  };
  std::vector<SampleHomework> mine;
  for (const SampleHomework& h : all)
    if (classes.count(h.classSeq)) mine.push_back(h);
  return mine;
}

CallReply Library::HomeworkList(const std::string& user) {
  Value list = Value::NewArray();
  for (const SampleHomework& homework : Homeworks(user)) {
    auto course = std::find_if(courses_.begin(), courses_.end(),
                               [&](const SampleCourse& c) { return c.courseId == homework.courseId; });
    if (course == courses_.end()) continue;
    auto unit = std::find_if(course->units.begin(), course->units.end(),
                             [&](const SampleUnit& u) { return u.unitId == homework.unitId; });
    if (unit == course->units.end()) continue;
    const std::size_t count = homework.items == 0 ? unit->activities.size()
                                                  : std::min(homework.items, unit->activities.size());
    Value quest = Value::NewArray();
    for (std::size_t i = 0; i < count; ++i) {
      const SampleActivity& a = unit->activities[i];
      // An item is done once a result above 0 was sent for it with this homework.
      const int score = results_ ? results_->HomeworkBest(user, homework.homeworkId, a.id).value_or(0) : 0;
      Value item = Value::NewObject();
      item.Set("activity_id", Num(a.id));
      item.Set("type", Str(a.type));
      item.Set("name", Str(a.name));
      item.Set("status", Str(score > 0 ? "S2" : "S0"));
      item.Set("reward_gold", Num(10));
      item.Set("score", Num(score));
      quest.Add(std::move(item));
    }
    Value hw = Value::NewObject();
    hw.Set("class_hw_id", Num(static_cast<double>(homework.classHomeworkId)));
    hw.Set("homework_id", Num(static_cast<double>(homework.homeworkId)));
    hw.Set("no", Num(unit->unitId));
    hw.Set("book_seq", Num(static_cast<double>(course->courseId)));
    hw.Set("book_name", Str(course->name));
    hw.Set("name", Str(unit->name));
    hw.Set("title", Str(homework.title));
    hw.Set("sort_no", Num(static_cast<double>(list.Size() + 1)));
    hw.Set("service_type", Str("VX"));
    hw.Set("begin_date", Str(homework.begin));
    hw.Set("expired_date", Str(homework.expiry));
    hw.Set("quest", std::move(quest));
    list.Add(std::move(hw));
  }
  Value data = Value::NewObject();
  data.Set("unit", std::move(list));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Library::UnitData(const CallRequest& request, const std::string& user) const {
  const auto id = request.fields.GetNumber("course_id");
  const auto unitNo = request.fields.GetNumber("unit_no");
  if (!id || !unitNo) return Fail(codes::PARAM_ERROR, "course_id and unit_no are numbers");
  auto course = std::find_if(courses_.begin(), courses_.end(), [&](const SampleCourse& c) { return c.courseId == *id; });
  if (course == courses_.end()) return Fail(codes::PARAM_ERROR, "no such course");
  auto unit = std::find_if(course->units.begin(), course->units.end(),
                           [&](const SampleUnit& u) { return u.unitId == *unitNo; });
  if (unit == course->units.end()) return Fail(codes::PARAM_ERROR, "no such unit");
  Value data = Value::NewObject();
  data.Set("course_id", Num(static_cast<double>(course->courseId)));
  data.Set("unit_no", Num(unit->unitId));
  data.Set("unit_name", Str(unit->name));
  data.Set("unit_sub_name", Str("Unit " + std::to_string(unit->unitId)));
  data.Set("book_type", Str("VX"));
  data.Set("resource_url", Str(request.origin + BookContent::PackagePath(*course)));
  data.Set("resource_date", Str(course->resDate));
  Value activities = Activities(*course, *unit, user);
  // A unit given as homework lists only the homework's entries.
  for (const SampleHomework& h : Homeworks(user)) {
    if (h.courseId != course->courseId || h.unitId != unit->unitId || h.items == 0) continue;
    Value some = Value::NewArray();
    for (std::size_t i = 0; i < std::min(h.items, activities.Size()); ++i) some.Add(activities[i]);
    activities = std::move(some);
    break;
  }
  data.Set("activity", std::move(activities));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

}  // namespace devserver
