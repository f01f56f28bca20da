#include "app/BookStamp.h"

#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "ui/JSONObject.h"

namespace {

constexpr std::string_view kTimeFormat = "o";
constexpr std::size_t kMaxStampBytes = 4096;

}  // namespace

std::optional<BookStamp> BookStamp::Read(const std::filesystem::path& folder) {
  const std::string path = PathIn(folder).string();
  engine::AtomicFile::ReadResult file = engine::AtomicFile::Read(path, kMaxStampBytes);
  if (file.status == engine::AtomicFile::ReadStatus::Missing) return std::nullopt;
  if (file.status != engine::AtomicFile::ReadStatus::Ok) {
    engine::Debug::LogWarning("Book record " + path + " cannot be read: " + file.error);
    return std::nullopt;
  }
  std::optional<JSONObject> json = JSONObject::Parse(file.data);
  BookStamp stamp;
  if (!json || !engine::DateTime::TryParseExact(json->GetStr("madeAt"), kTimeFormat, stamp.madeAt) ||
      !engine::DateTime::TryParseExact(json->GetStr("usedAt"), kTimeFormat, stamp.usedAt)) {
    engine::Debug::LogWarning("Book record " + path + " is damaged");
    return std::nullopt;
  }
  return stamp;
}

bool BookStamp::Write(const std::filesystem::path& folder, const BookStamp& stamp, std::string* error) {
  JSONObject json;
  json.SetStr("madeAt", stamp.madeAt.ToString(kTimeFormat));
  json.SetStr("usedAt", stamp.usedAt.ToString(kTimeFormat));
  std::string why;
  if (engine::AtomicFile::Write(PathIn(folder).string(), json.ToString(), 0600, &why)) return true;
  if (error) *error = why;
  return false;
}

std::optional<engine::DateTime> BookStamp::MadeAt(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  if (!stamp) return std::nullopt;
  return stamp->madeAt;
}

bool BookStamp::MarkUsed(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  if (!stamp) return false;
  stamp->usedAt = engine::DateTime::Now();
  std::string error;
  if (Write(folder, *stamp, &error)) return true;
  engine::Debug::LogWarning("Book record in " + folder.string() + " cannot be written: " + error);
  return false;
}

engine::DateTime BookStamp::LastUsed(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  return stamp ? stamp->usedAt : engine::DateTime::MinValue;
}
