/*
 * Maps resource paths to files under one process-wide root and keeps parsed templates in a cache
 * keyed by the path as given. Load tries the cache, then checks the path, finds the .json file,
 * reads it whole and parses it; a failure on the way returns null and is not cached, so a later
 * call tries again. LoadText finds its file the same way but caches nothing. One mutex guards root
 * and cache and is not held during disk reads or parsing.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/runtime/Debug.h"

#ifndef QUENDLE_RESOURCE_DIR
#define QUENDLE_RESOURCE_DIR "resources"
#endif

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::filesystem::path root = QUENDLE_RESOURCE_DIR;
  std::map<std::string, TemplateHandle, std::less<>> cache;
};

// Built on first use, which the language makes thread-safe, so it is ready even for calls made
// during static initialisation.
State& TheState() {
  static State state;
  return state;
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = std::move(s).str();
  // An empty file sets the fail bit on s, not on in, so it still counts as read and gives an empty
  // string.
  return !in.bad();
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.root = std::move(root);
  // Entries are keyed by resource path alone, so those read under the old root would answer for
  // the new one. Handles already given out stay valid through shared ownership.
  s.cache.clear();
}

std::filesystem::path Resources::Root() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.root;
}

void Resources::ClearCache() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
}

bool Resources::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // The <= gives a trailing slash one more round: for "a/" start becomes 2, the segment is empty
  // and the path is refused.
  while (start <= path.size()) {
    auto end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (c == '\\' || c == '\0' || c == ':') return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
  if (!IsValidPath(path)) return std::nullopt;
  std::filesystem::path base = Root() / std::filesystem::path(std::string(path));
  for (std::string_view ext : extensions) {
    std::filesystem::path file = base;
    // Appends to the name as it stands, so "icon.v2" becomes "icon.v2.png"; replace_extension
    // would drop ".v2".
    file += std::string(ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

TemplateHandle Resources::Load(std::string_view path) {
  State& s = TheState();
  {
    // The lock must end with this block: FindFile calls Root(), which takes the same non-recursive
    // mutex.
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(path);
    if (it != s.cache.end()) return it->second;
  }
  if (!IsValidPath(path)) {
    Debug::LogWarning("Resources.Load: '" + std::string(path) + "' is not a valid resource path");
    return nullptr;
  }
  auto file = FindFile(path, {".json"});
  if (!file) {
    Debug::LogWarning("Resources.Load: no template '" + std::string(path) + "' (" +
                      (Root() / (std::string(path) + ".json")).string() + ")");
    return nullptr;
  }
  std::string text;
  if (!ReadFile(*file, text)) {
    Debug::LogError("Resources.Load: cannot read " + file->string());
    return nullptr;
  }
  TemplateHandle t;
  try {
    auto slash = path.rfind('/');
    t = Template::Parse(text, file->string(), std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  } catch (const TemplateError& e) {
    Debug::LogError(std::string("Resources.Load: ") + e.what());
    return nullptr;
  }
  // Two threads may both miss and parse the same file. emplace keeps the entry that came first,
  // and both callers get that one.
  std::lock_guard lock(s.mutex);
  return s.cache.emplace(std::string(path), t).first->second;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = FindFile(path, {".txt", ".json", ""});
  std::string text;
  if (!file || !ReadFile(*file, text)) {
    Debug::LogWarning("Resources.LoadText: no text resource '" + std::string(path) + "'");
    return std::nullopt;
  }
  return text;
}

}  // namespace engine
