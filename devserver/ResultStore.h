#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class Store;

// One finished activity run a learner reported.
struct ActivityResult {
  std::string userId;
  std::int64_t courseId = 0;
  int unitId = 0;
  int actiId = 0;
  std::string activityType;  // as sent
  int score = 0;
  std::int64_t classHomeworkId = 0;  // 0 outside a homework
  std::int64_t homeworkId = 0;
  std::string received;  // "yyyy-MM-dd HH:mm:ss", local time
};

// Where the results of the run are kept.
class ResultStore {
 public:
  virtual ~ResultStore() = default;
  virtual void Add(ActivityResult result) = 0;
  // Every result, oldest first; only the user's when userId is not empty.
  virtual std::vector<ActivityResult> List(std::string_view userId = {}) const = 0;
  virtual void Clear() = 0;

  // The user's highest score for the activity; none before a first result.
  std::optional<int> Best(std::string_view userId, std::int64_t courseId, int unitId, int actiId) const;
  // The user's highest score for the activity within one homework; none before a first result.
  std::optional<int> HomeworkBest(std::string_view userId, std::int64_t homeworkId, int actiId) const;
};

// The results in memory, for the life of the server.
class MemoryResultStore : public ResultStore {
 public:
  void Add(ActivityResult result) override;
  std::vector<ActivityResult> List(std::string_view userId = {}) const override;
  void Clear() override;

 private:
  mutable std::mutex mutex_;
  std::vector<ActivityResult> results_;
};

// The results in the backend's store, kept across runs in its data folder.
class StoredResults : public ResultStore {
 public:
  explicit StoredResults(Store& store) : store_(store) {}
  void Add(ActivityResult result) override;
  std::vector<ActivityResult> List(std::string_view userId = {}) const override;
  void Clear() override;

 private:
  Store& store_;
};

}  // namespace devserver
