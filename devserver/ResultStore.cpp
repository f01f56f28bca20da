#include "devserver/ResultStore.h"

#include <algorithm>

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

}  // namespace devserver
