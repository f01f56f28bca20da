#include "book/QNProgress.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Model.h"
#include "app/SaveData.h"
#include "core/StringCompress.h"
#include "engine/json/Reader.h"
#include "engine/runtime/Debug.h"

using engine::json::Value;

std::unique_ptr<QNProgress::BookList> QNProgress::bookList;

namespace {

void AppendInt(std::string& out, std::int32_t n) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, end);
}

// Writes {"id":<id>,"<key>":[child,child,...]} for a level of the store.
template <class Children>
void WriteLevel(std::string& out, std::int32_t id, std::string_view key, Children& children) {
  out += "{\"id\":";
  AppendInt(out, id);
  out += ",\"";
  out += key;
  out += "\":[";
  bool first = true;
  for (auto& [childKey, child] : children) {
    if (!first) out += ',';
    first = false;
    child->WriteJson(out);
  }
  out += "]}";
}

// The stored text is read on the value tree directly: a store of many books holds hundreds of
// thousands of pages and is read at every start.

// A whole number, truncated toward zero and held in range; 0 when missing or not a number.
std::int32_t IntOf(const Value& json, std::string_view key) {
  const Value* v = json.Find(key);
  if (!v || !v->IsNumber() || std::isnan(v->AsNumber())) return 0;
  return static_cast<std::int32_t>(std::clamp(std::trunc(v->AsNumber()), -2147483648.0, 2147483647.0));
}

// A page state by name or number; an unknown one is unscored, with a warning.
ActiProgressStatus StateOf(const Value& json) {
  const Value* v = json.Find("state");
  if (!v) return ActiProgressStatus::NONE;
  std::optional<ActiProgressStatus> state;
  if (v->IsNumber() && std::fabs(v->AsNumber()) < 1e9)
    state = static_cast<ActiProgressStatus>(static_cast<int>(v->AsNumber()));
  else if (v->IsString())
    state = NCore::ParseEnumName<ActiProgressStatus>(v->StoredText());
  if (state && NCore::IsDefined(*state)) return *state;
  engine::Debug::LogWarning("\"state\" of a saved page holds no known value; NONE is used");
  return ActiProgressStatus::NONE;
}

// The objects of the array under key; other elements are left out.
template <class F>
void ForEachObject(const Value& json, std::string_view key, F&& f) {
  const Value* v = json.Find(key);
  const engine::json::Array* array = v ? v->AsArray() : nullptr;
  if (!array) return;
  for (const Value& element : *array)
    if (element.IsObject()) f(element);
}

// The record under key, added empty when absent.
template <class T>
std::shared_ptr<T> GetOrAdd(OrderedMap<int, std::shared_ptr<T>>& records, int key) {
  if (std::shared_ptr<T>* found = records.Find(key)) return *found;
  return records.Put(key, std::make_shared<T>(key));
}

// One child record per element of the array, put under its own id; a completed activity is
// written as {} and is skipped when asked.
template <class T>
void ReadChildren(OrderedMap<int, std::shared_ptr<T>>& records, const Value& json, std::string_view key,
                  bool skipWithoutId = false) {
  ForEachObject(json, key, [&](const Value& element) {
    if (skipWithoutId && !element.Find("id")) return;
    auto record = std::make_shared<T>(element);
    records.Put(record->id, record);
  });
}

JSONObject ParseWritten(const std::string& text) {
  std::optional<JSONObject> json = JSONObject::Parse(text);
  return json ? *json : JSONObject();
}

template <class Level>
JSONObject LevelJson(Level& level) {
  std::string out;
  level.WriteJson(out);
  return ParseWritten(out);
}

}  // namespace

// --- Pages.

ActiProgressInfo::ActiProgressInfo(const Value& json)
    : id(IntOf(json, "id")), score(IntOf(json, "score")), state(StateOf(json)) {}

JSONObject ActiProgressInfo::ToJson() const {
  std::string out;
  WriteJson(out);
  return ParseWritten(out);
}

void ActiProgressInfo::WriteJson(std::string& out) const {
  out += "{\"id\":";
  AppendInt(out, id);
  out += ",\"score\":";
  AppendInt(out, score);
  out += ",\"state\":\"";
  out += NCore::EnumName(state);
  out += "\"}";
}

// --- Activities.

ActiProgress::ActiProgress(const Value& json) : id(IntOf(json, "id")) {
  // A page is keyed by its place in the array; its own "id" is rewritten to match, so that
  // the key and the written id never disagree.
  if (const Value* infos = json.Find("infos"); infos && infos->AsArray()) scoreList.Reserve(infos->AsArray()->Size());
  int index = 0;
  ForEachObject(json, "infos", [&](const Value& page) {
    ActiProgressInfo info(page);
    info.id = index;
    scoreList.Put(index, info);
    ++index;
  });
}

void ActiProgress::Add(int) { throw ProgressNotImplemented("ActiProgress::Add(int) is not implemented"); }

int ActiProgress::Get(int) { throw ProgressNotImplemented("ActiProgress::Get(int) is not implemented"); }

JSONObject ActiProgress::ToJson() { return LevelJson(*this); }

void ActiProgress::WriteJson(std::string& out) {
  int complete = 0;
  for (const auto& [index, page] : scoreList)
    if (page.state == ActiProgressStatus::COMPLETE) ++complete;
  // A finished activity keeps no pages, so that its next run starts at the first page.
  if (maxStep > 0 && complete >= maxStep) {
    out += "{}";
    return;
  }
  out += "{\"id\":";
  AppendInt(out, id);
  out += ",\"infos\":[";
  for (int index = 0; index < maxStep; ++index) {
    if (index > 0) out += ',';
    // Pages are mostly stored in page order; the lookup is for the others.
    auto* placed = scoreList.At(static_cast<std::size_t>(index));
    const ActiProgressInfo* page = placed && placed->first == index ? &placed->second : scoreList.Find(index);
    if (!page) page = &scoreList.Put(index, ActiProgressInfo(index, 0, ActiProgressStatus::NONE));
    page->WriteJson(out);
  }
  out += "]}";
}

// --- Units.

UnitProgress::UnitProgress(const Value& json) : id(IntOf(json, "id")) { ReadChildren(actiList, json, "acties", true); }

void UnitProgress::Add(std::shared_ptr<ActiProgress> acti) {
  if (acti) actiList.Put(acti->id, std::move(acti));
}

std::shared_ptr<ActiProgress> UnitProgress::Get(int key) { return GetOrAdd(actiList, key); }

JSONObject UnitProgress::ToJson() { return LevelJson(*this); }

void UnitProgress::WriteJson(std::string& out) { WriteLevel(out, id, "acties", actiList); }

// --- Books.

BookProgress::BookProgress(const Value& json) : id(IntOf(json, "id")) { ReadChildren(unitList, json, "units"); }

void BookProgress::Add(std::shared_ptr<UnitProgress> unit) {
  if (unit) unitList.Put(unit->id, std::move(unit));
}

std::shared_ptr<UnitProgress> BookProgress::Get(int key) { return GetOrAdd(unitList, key); }

JSONObject BookProgress::ToJson() { return LevelJson(*this); }

void BookProgress::WriteJson(std::string& out) { WriteLevel(out, id, "units", unitList); }

// --- The store.

std::shared_ptr<BookProgress> QNProgress::Get(std::int32_t courseId) {
  if (!bookList) bookList = std::make_unique<BookList>();
  return GetOrAdd(*bookList, courseId);
}

std::shared_ptr<ActiProgress> QNProgress::GetActi(std::int32_t courseId, std::int32_t unitId, std::int32_t actiId) {
  return Get(courseId)->Get(unitId)->Get(actiId);
}

void QNProgress::Add(std::shared_ptr<BookProgress> book) {
  if (!book) return;
  if (!bookList) bookList = std::make_unique<BookList>();
  bookList->Put(book->id, std::move(book));
}

JSONObject QNProgress::ToJson() { return ParseWritten(ToText()); }

std::string QNProgress::ToText() {
  if (!bookList) bookList = std::make_unique<BookList>();
  // The text is rewritten whole at every save and changes little between saves.
  static std::size_t lastSize = 256;
  std::string out;
  out.reserve(lastSize + lastSize / 8);
  out += "{\"books\":[";
  bool first = true;
  for (auto& [courseId, book] : *bookList) {
    if (!first) out += ',';
    first = false;
    book->WriteJson(out);
  }
  out += "]}";
  lastSize = out.size();
  return out;
}

std::string QNProgress::Save() {
  std::string packed = NCore::StringCompress::Compress(ToText());
  if (Model* model = Model::instance(); model && model->saveData()) model->saveData()->bookProgress = packed;
  return packed;
}

void QNProgress::Load(const std::string& text) {
  // Nothing saved yet is an empty store, not a bad record; a bad record leaves it empty too.
  bookList = std::make_unique<BookList>();
  if (text.empty()) return;
  Convert(NCore::StringCompress::Decompress(text));
}

void QNProgress::Convert(std::string_view text) {
  engine::json::ParseResult parsed = engine::json::Parse(text);
  if (!parsed) throw std::runtime_error("the progress text is not JSON: " + parsed.error);
  if (!parsed.value.IsObject()) throw std::runtime_error("the progress text is not a JSON object");
  auto books = std::make_unique<BookList>();
  ReadChildren(*books, parsed.value, "books");
  bookList = std::move(books);
}

void QNProgress::Clear() { bookList = std::make_unique<BookList>(); }
