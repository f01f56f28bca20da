#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The outcome of a path check: ok, or the reason it was refused.
struct SafePathCheck {
  bool ok = false;
  std::string reason;

  explicit operator bool() const { return ok; }
  static SafePathCheck Ok() { return {true, {}}; }
  static SafePathCheck Refused(std::string why) { return {false, std::move(why)}; }
};

// A path built from an outside name, or the reason it was refused.
struct SafePathResult {
  std::optional<std::filesystem::path> path;
  std::string reason;

  explicit operator bool() const { return path.has_value(); }
};

// The one gate for file names that come from outside (a server reply, an archive entry, a URL).
// Names are split on '/' only; the checks are textual and the same on every platform, so a name
// that would be harmless here but dangerous on another system ("C:x", "a\\b") is refused too.
class SafePath {
 public:
  // One file-name component: refuses "", ".", "..", '/', '\\', NUL and drive prefixes ("C:").
  static SafePathCheck CheckComponent(std::string_view name);

  // A relative path of components joined by '/': refuses absolute paths, backslashes, empty
  // components ("a//b") and every component CheckComponent refuses. Gives the components.
  static std::optional<std::vector<std::string>> SplitRelative(std::string_view relative,
                                                               std::string* reason = nullptr);

  // base / relative, after SplitRelative's checks. The base itself is trusted as given.
  static SafePathResult Join(const std::filesystem::path& base, std::string_view relative);

  // Refuses writing at target when any existing component below base (target included) is a
  // symbolic link, or when target does not lie lexically inside base. The base itself may be a
  // link (a data folder can be); nothing beneath it may.
  static SafePathCheck CheckNoSymlinks(const std::filesystem::path& base,
                                       const std::filesystem::path& target);

  // Join followed by CheckNoSymlinks: the usual call before creating a file from an outside name.
  static SafePathResult JoinForWrite(const std::filesystem::path& base, std::string_view relative);
};

}  // namespace engine
