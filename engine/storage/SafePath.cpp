/*
 * Turns relative names from outside into paths below a base folder, or gives the reason for
 * refusing them. SplitRelative cuts the text at each '/' and puts every piece through
 * CheckComponent, and Join appends the accepted pieces to the base. Those steps look only at the
 * text; CheckNoSymlinks then consults the file system, and JoinForWrite runs both in that order.
 */
#include "engine/storage/SafePath.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Spelled out because std::isalpha depends on the current locale.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

SafePathCheck SafePath::CheckComponent(std::string_view name) {
  if (name.empty()) return SafePathCheck::Refused("empty name");
  if (name == ".") return SafePathCheck::Refused("name is \".\"");
  if (name == "..") return SafePathCheck::Refused("name is \"..\"");
  for (char c : name) {
    if (c == '/') return SafePathCheck::Refused("name contains '/'");
    if (c == '\\') return SafePathCheck::Refused("name contains '\\'");
    if (c == '\0') return SafePathCheck::Refused("name contains a NUL byte");
  }
  // "C:" or "C:name" is a drive-relative path on Windows.
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':')
    return SafePathCheck::Refused("name starts with a drive letter");
  return SafePathCheck::Ok();
}

std::optional<std::vector<std::string>> SafePath::SplitRelative(std::string_view relative,
                                                                std::string* reason) {
  auto refuse = [&](std::string why) -> std::optional<std::vector<std::string>> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  // The whole-path tests come first to give a clearer reason: "/a" would otherwise be refused as
  // having an empty first component.
  if (relative.empty()) return refuse("empty path");
  if (relative.front() == '/') return refuse("absolute path");
  if (relative.find('\\') != std::string_view::npos) return refuse("path contains '\\'");

  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    // "a/b" gives "a", then "b" with npos as the length, which takes the rest. "a/" leaves an
    // empty last piece and is refused.
    std::string_view part = relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (SafePathCheck check = CheckComponent(part); !check)
      return refuse("component \"" + std::string(part) + "\": " + check.reason);
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

SafePathResult SafePath::Join(const fs::path& base, std::string_view relative) {
  SafePathResult result;
  auto parts = SplitRelative(relative, &result.reason);
  if (!parts) return result;
  fs::path joined = base;
  // Appending an absolute path with /= would discard the base, so only checked components may
  // reach this loop.
  for (const std::string& part : *parts) joined /= part;
  result.path = std::move(joined);
  return result;
}

SafePathCheck SafePath::CheckNoSymlinks(const fs::path& base, const fs::path& target) {
  const fs::path normalBase = base.lexically_normal();
  // Worked out from the text alone: from "/data", "/data/a/b" gives "a/b" and "/etc" gives
  // "../etc", which the loop refuses at its first part. It is empty when no relative form exists,
  // such as between an absolute and a relative path.
  const fs::path rel = target.lexically_normal().lexically_relative(normalBase);
  if (rel.empty()) return SafePathCheck::Refused("path is not inside the base folder");
  if (rel == ".") return SafePathCheck::Ok();
  fs::path walk = normalBase;
  for (const fs::path& part : rel) {
    if (part == "..") return SafePathCheck::Refused("path leads outside the base folder");
    if (part.empty() || part == ".") continue;
    // Appended before the test, so the base itself is never examined.
    walk /= part;
    std::error_code ec;
    // Unlike status, symlink_status describes the link itself and not what it points to.
    fs::file_status st = fs::symlink_status(walk, ec);
    if (ec || !fs::exists(st)) break;  // nothing deeper exists yet, so nothing deeper is a link
    if (fs::is_symlink(st))
      return SafePathCheck::Refused("\"" + walk.string() + "\" is a symbolic link");
  }
  return SafePathCheck::Ok();
}

SafePathResult SafePath::JoinForWrite(const fs::path& base, std::string_view relative) {
  SafePathResult result = Join(base, relative);
  if (!result) return result;
  if (SafePathCheck check = CheckNoSymlinks(base, *result.path); !check) {
    // The result converts to true whenever path is set, so a refusal has to clear it as well as
    // give a reason.
    result.path.reset();
    result.reason = check.reason;
  }
  return result;
}

}  // namespace engine
