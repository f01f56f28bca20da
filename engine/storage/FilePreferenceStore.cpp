/*
 * Holds the preferences in a map that is filled from the file at construction and written back
 * whole. Load passes the bytes from AtomicFile to PreferenceFile::Decode, and contents that are
 * too large or do not decode go to SetAside. Changes touch only the map and raise dirty_; Save
 * encodes the map, replaces the file and lowers the flag once the write has succeeded.
 */
#include "engine/storage/FilePreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PreferenceFile.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link still counts as taken. So does a name that
  // cannot be examined, because only ENOENT shows that it is free.
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { Load(); }

FilePreferenceStore::~FilePreferenceStore() {
  if (dirty_) Guarded([this] { Save(); });
}

// Each early return leaves values_ empty, and dirty_ stays false throughout, so loading alone
// never causes the destructor to write.
void FilePreferenceStore::Load() {
  auto read = AtomicFile::Read(path_, PreferenceFile::MaxFileBytes);
  switch (read.status) {
    case AtomicFile::ReadStatus::Missing:
      return;
    case AtomicFile::ReadStatus::Failed:
      // Unreadable is not damaged: leave the file where it is.
      Debug::LogWarning("Preferences not loaded: " + read.error + "; starting empty");
      return;
    case AtomicFile::ReadStatus::TooLarge:
      SetAside(read.error);
      return;
    case AtomicFile::ReadStatus::Ok:
      break;
  }
  auto decoded = PreferenceFile::Decode(read.data);
  if (!decoded.ok) {
    SetAside(decoded.error);
    return;
  }
  values_ = std::move(decoded.values);
}

void FilePreferenceStore::SetAside(const std::string& why) {
  std::string base = path_ + ".corrupt-" + Clock::UtcNow().ToString("yyyyMMdd'T'HHmmss");
  std::string target = base;
  // The time has one-second resolution, so two damaged files can want the same name; the second
  // gets "-1", the next "-2", up to "-999".
  for (int n = 1; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), target.c_str()) == 0) {
    setAsidePath_ = target;
    Debug::LogWarning("Preferences file " + path_ + " is damaged (" + why + "); moved to " + target +
                      " and starting empty");
  } else {
    Debug::LogWarning("Preferences file " + path_ + " is damaged (" + why + ") and could not be moved aside (" +
                      std::strerror(errno) + "); starting empty");
  }
}

std::optional<PreferenceValue> FilePreferenceStore::Get(std::string_view key) const {
  // The map's transparent comparison lets find take the string_view directly, without building a
  // std::string.
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FilePreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

bool FilePreferenceStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void FilePreferenceStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key changes nothing, so it must not cause a write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void FilePreferenceStore::Clear() {
  values_.clear();
  dirty_ = true;
}

bool FilePreferenceStore::Save() {
  std::string bytes;
  try {
    bytes = PreferenceFile::Encode(values_);
  } catch (const std::length_error& e) {
    // dirty_ stays set on both failure paths, so a later Save or the destructor tries again.
    Debug::LogWarning("Preferences not saved to " + path_ + ": " + e.what());
    return false;
  }
  std::string error;
  if (!AtomicFile::Write(path_, bytes, 0600, &error)) {
    Debug::LogWarning("Preferences not saved: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace engine
