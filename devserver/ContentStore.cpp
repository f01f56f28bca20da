/*
 * Holds the constants and the language document in memory and finds static files in the folder
 * they were loaded from. Load fills two copies of each document: the setters change the current
 * one, the Json methods write it out, and Reset brings back the loaded one. One mutex guards the
 * documents and the folder, so requests and control calls may come from different threads.
 */
#include "devserver/ContentStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/Json.h"
#include "engine/storage/SafePath.h"

namespace devserver {
namespace {

using engine::json::Value;

constexpr std::string_view kConstantsFile = "upload/api/json/orrinvale_const.json";
constexpr std::string_view kLanguageFile = "cdn/language.json";

// Reads in binary so the bytes reach the parser unchanged. Failure to open or parse throws with
// the path in the message; the caller gets no half-read value.
Value ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("content file " + path.string() + " cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = engine::json::Parse(text.str());
  if (!parsed) throw std::runtime_error("content file " + path.string() + " is not JSON: " + parsed.error);
  return std::move(parsed.value);
}

// The extension is compared exactly, so an unknown one, one in capitals or none at all ends as
// plain bytes.
std::string ContentType(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".ogg") return "audio/ogg";
  if (ext == ".wav") return "audio/wav";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".zip") return "application/zip";
  return "application/octet-stream";
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// A set and non-empty environment variable wins. Otherwise the folder is looked for beside the
// resource folder: /app/res leads to /app/devserver/content.
std::filesystem::path ContentStore::DefaultFolder() {
  if (const char* source = std::getenv("QUENDLE_SOURCE_DIR"); source && *source)
    return std::filesystem::path(source) / "devserver" / "content";
  return std::filesystem::path(QUENDLE_RESOURCE_DIR).parent_path() / "devserver" / "content";
}

void ContentStore::Load(const std::filesystem::path& folder) {
  Value constants = ReadJson(folder / kConstantsFile);
  if (!constants.IsArray()) throw std::runtime_error("content file " + (folder / kConstantsFile).string() + " is not a JSON array");
  // Each row needs its three entries as texts, numbers included, which is also the form
  // SetConstant writes.
  for (const Value& row : *constants.AsArray()) {
    for (const char* key : {"Cid", "Types", "Value"}) {
      const Value* v = row.Find(key);
      if (!v || !v->IsString())
        throw std::runtime_error("content file " + (folder / kConstantsFile).string() + ": a row has no text \"" + key + "\"");
    }
  }
  Value language = ReadJson(folder / kLanguageFile);
  const Value* ver = language.Find("ver");
  if (!language.IsObject() || !ver || !ver->IsString())
    throw std::runtime_error("content file " + (folder / kLanguageFile).string() + " is not an object with a text \"ver\"");

  // The lock comes after reading and checking, so a bad file throws while the earlier content is
  // still whole, and readers do not wait for the disk.
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = folder;
  // The copy must be taken before the move on the next line empties the value.
  loadedConstants_ = constants;
  constants_ = std::move(constants);
  loadedLanguage_ = language;
  language_ = std::move(language);
}

std::string ContentStore::ConstantsJson(std::string_view origin) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The placeholder is filled in the written text on each request, so the stored constants keep it
  // and can be given out under different origins.
  return ReplaceAll(engine::json::Write(constants_), "{{origin}}", origin);
}

void ContentStore::SetConstant(std::string_view id, std::string_view type, std::string_view value) {
  if (type != "STR" && type != "FLOAT" && type != "LIST")
    throw std::invalid_argument("a constant's type is STR, FLOAT or LIST");
  Value row = Value::NewObject();
  row.Set("Cid", Value::Text(id));
  row.Set("Types", Value::Text(type));
  row.Set("Value", Value::Text(value));
  std::lock_guard<std::mutex> lock(mutex_);
  // The first row with this id is replaced in place and keeps its position; an unknown id is added
  // at the end. Dereferencing AsArray relies on Load having accepted only an array.
  for (Value& existing : *constants_.AsArray()) {
    const Value* cid = existing.Find("Cid");
    if (cid && cid->StoredText() == id) {
      existing = std::move(row);
      return;
    }
  }
  constants_.Add(std::move(row));
}

std::string ContentStore::LanguageJson() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return engine::json::Write(language_);
}

std::string ContentStore::LanguageVersion() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const Value* ver = language_.Find("ver");
  return ver ? std::string(ver->StoredText()) : std::string();
}

void ContentStore::SetLanguageVersion(std::string_view version) {
  std::lock_guard<std::mutex> lock(mutex_);
  language_.Set("ver", Value::Text(version));
}

// Gives none for a path that is refused, missing or not a regular file, and also before a folder
// is loaded.
std::optional<ContentStore::StaticFile> ContentStore::Find(std::string_view relative) const {
  std::filesystem::path base;
  {
    // Only the folder is copied under the lock, so the file checks below do not hold up other
    // calls.
    std::lock_guard<std::mutex> lock(mutex_);
    base = folder_;
  }
  if (base.empty()) return std::nullopt;
  engine::SafePathResult joined = engine::SafePath::Join(base, relative);
  if (!joined) return std::nullopt;
  if (!engine::SafePath::CheckNoSymlinks(base, *joined.path)) return std::nullopt;
  std::error_code ec;
  // symlink_status looks at the entry itself and not at a link's target, so a link does not count
  // as a regular file. With the error code, a missing file gives none instead of an exception.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(*joined.path, ec))) return std::nullopt;
  return StaticFile{*joined.path, ContentType(*joined.path)};
}

// Copies rather than moves, so the loaded state survives for the next reset. The folder stays as
// it is.
void ContentStore::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  constants_ = loadedConstants_;
  language_ = loadedLanguage_;
}

}  // namespace devserver
