#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "book/OrderedMap.h"
#include "core/EnumText.h"
#include "engine/json/Value.h"
#include "ui/JSONObject.h"

// The learner's page-by-page progress kept on the device, so that an activity resumes at its
// first unfinished page. The backend keeps only the scores.

enum class ActiProgressStatus { NONE = 0, PROGRESS = 1, COMPLETE = 2 };
NCORE_ENUM_NAMES(ActiProgressStatus, NONE, PROGRESS, COMPLETE);

// One page of an activity.
class ActiProgressInfo {
 public:
  std::int32_t id = 0;  // the page index from 0
  std::int32_t score = 0;
  ActiProgressStatus state = ActiProgressStatus::NONE;

  ActiProgressInfo() = default;
  ActiProgressInfo(std::int32_t id, std::int32_t score, ActiProgressStatus state) : id(id), score(score), state(state) {}
  explicit ActiProgressInfo(const engine::json::Value& json);
  explicit ActiProgressInfo(const JSONObject& json) : ActiProgressInfo(json.ToValue()) {}

  JSONObject ToJson() const;
  void WriteJson(std::string& out) const;
};

// The records a level holds are shared: a screen keeps its activity's record while it is open.
template <class T>
using ProgressRef = std::conditional_t<std::is_class_v<T>, std::shared_ptr<T>, T>;

template <class T>
class IBookPorgess {
 public:
  virtual ~IBookPorgess() = default;
  virtual void Add(ProgressRef<T> item) = 0;
  virtual ProgressRef<T> Get(int key) = 0;
  virtual JSONObject ToJson() = 0;
};

class ProgressNotImplemented : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// One activity: its pages by index.
class ActiProgress : public IBookPorgess<int> {
 public:
  std::int32_t id = 0;
  std::int32_t maxStep = 0;  // the page count the screen last set; 0 until set
  OrderedMap<int, ActiProgressInfo> scoreList;

  ActiProgress() = default;
  explicit ActiProgress(std::int32_t id) : id(id) {}
  explicit ActiProgress(const engine::json::Value& json);
  explicit ActiProgress(const JSONObject& json) : ActiProgress(json.ToValue()) {}

  // Pages are added as records; the generic members have nothing to do here.
  void Add(int item) override;
  int Get(int key) override;
  void Add(const ActiProgressInfo& info) { scoreList.Put(info.id, info); }

  // Every page up to maxStep, missing ones added as unscored; {} once all pages are complete.
  JSONObject ToJson() override;
  void WriteJson(std::string& out);
};

// One unit: its activities by id.
class UnitProgress : public IBookPorgess<ActiProgress> {
 public:
  std::int32_t id = 0;
  OrderedMap<int, std::shared_ptr<ActiProgress>> actiList;

  UnitProgress() = default;
  explicit UnitProgress(std::int32_t id) : id(id) {}
  explicit UnitProgress(const engine::json::Value& json);
  explicit UnitProgress(const JSONObject& json) : UnitProgress(json.ToValue()) {}

  void Add(std::shared_ptr<ActiProgress> acti) override;
  // The activity's record, added empty when absent.
  std::shared_ptr<ActiProgress> Get(int key) override;
  JSONObject ToJson() override;
  void WriteJson(std::string& out);
};

// One book: its units by number.
class BookProgress : public IBookPorgess<UnitProgress> {
 public:
  std::int32_t id = 0;
  OrderedMap<int, std::shared_ptr<UnitProgress>> unitList;

  BookProgress() = default;
  explicit BookProgress(std::int32_t id) : id(id) {}
  explicit BookProgress(const engine::json::Value& json);
  explicit BookProgress(const JSONObject& json) : BookProgress(json.ToValue()) {}

  void Add(std::shared_ptr<UnitProgress> unit) override;
  // The unit's record, added empty when absent.
  std::shared_ptr<UnitProgress> Get(int key) override;
  JSONObject ToJson() override;
  void WriteJson(std::string& out);
};

// The store of every book's progress for the whole app, saved compressed in the save record.
class QNProgress {
 public:
  using BookList = OrderedMap<int, std::shared_ptr<BookProgress>>;

  // Null until first loaded or used.
  static std::unique_ptr<BookList> bookList;

  // The book's record, added empty when absent.
  static std::shared_ptr<BookProgress> Get(std::int32_t courseId);
  static std::shared_ptr<ActiProgress> GetActi(std::int32_t courseId, std::int32_t unitId, std::int32_t actiId);
  static void Add(std::shared_ptr<BookProgress> book);

  static JSONObject ToJson();
  // The progress text, compact.
  static std::string ToText();
  // Packs the text into the save record's progress field (written with the next save of the
  // record) and returns the packed text. Without a save record only the packed text is made.
  static std::string Save();
  // Installs a saved packed text; an empty one gives an empty store. Throws for a text that
  // does not unpack or parse.
  static void Load(const std::string& text);
  // Replaces the store by the books of a progress text; throws when it is not a JSON object.
  static void Convert(std::string_view text);
  // Forgets everything, as at signing out.
  static void Clear();
};
