#include "devserver/ResultStore.h"

#include <algorithm>

#include "devserver/Store.h"

namespace devserver {

namespace {

template <class Pred>
std::optional<int> HighestOf(const std::vector<ActivityResult>& results, Pred matches) {
  std::optional<int> best;
  for (const ActivityResult& r : results)
    if (matches(r)) best = std::max(best.value_or(r.score), r.score);
  return best;
}

}  // namespace

std::optional<int> ResultStore::Best(std::string_view userId, std::int64_t courseId, int unitId, int actiId) const {
  return HighestOf(List(userId), [&](const ActivityResult& r) {
    return r.courseId == courseId && r.unitId == unitId && r.actiId == actiId;
  });
}

std::optional<int> ResultStore::HomeworkBest(std::string_view userId, std::int64_t homeworkId, int actiId) const {
  return HighestOf(List(userId),
                   [&](const ActivityResult& r) { return r.homeworkId == homeworkId && r.actiId == actiId; });
}

void MemoryResultStore::Add(ActivityResult result) {
  std::lock_guard<std::mutex> lock(mutex_);
  results_.push_back(std::move(result));
}

std::vector<ActivityResult> MemoryResultStore::List(std::string_view userId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (userId.empty()) return results_;
  std::vector<ActivityResult> mine;
  for (const ActivityResult& r : results_)
    if (r.userId == userId) mine.push_back(r);
  return mine;
}

void MemoryResultStore::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  results_.clear();
}

void StoredResults::Add(ActivityResult r) {
  store_.Write([&] {
    store_.Run(
        "INSERT INTO results(user_id, course_id, unit_no, activity_id, activity_type, score, class_hw_id, homework_id,"
        " received) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        r.userId, r.courseId, r.unitId, r.actiId, r.activityType, r.score, r.classHomeworkId, r.homeworkId,
        r.received);
  });
}

std::vector<ActivityResult> StoredResults::List(std::string_view userId) const {
  constexpr std::string_view kColumns =
      "SELECT user_id, course_id, unit_no, activity_id, activity_type, score, class_hw_id, homework_id, received"
      " FROM results";
  return store_.Read([&] {
    Statement q = userId.empty() ? store_.Query(std::string(kColumns) + " ORDER BY id")
                                 : store_.Query(std::string(kColumns) + " WHERE user_id = ?1 ORDER BY id", userId);
    std::vector<ActivityResult> out;
    while (q.Next()) {
      ActivityResult r;
      r.userId = q.Text(0);
      r.courseId = q.Int(1);
      r.unitId = static_cast<int>(q.Int(2));
      r.actiId = static_cast<int>(q.Int(3));
      r.activityType = q.Text(4);
      r.score = static_cast<int>(q.Int(5));
      r.classHomeworkId = q.Int(6);
      r.homeworkId = q.Int(7);
      r.received = q.Text(8);
      out.push_back(std::move(r));
    }
    return out;
  });
}

void StoredResults::Clear() {
  store_.Write([&] { store_.Run("DELETE FROM results"); });
}

}  // namespace devserver
