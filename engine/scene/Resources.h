#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

namespace engine {

// The app's own resource files, by resource path: "Prefabs/Alert" is <root>/Prefabs/Alert.json.
// The root is the build's resource folder unless set otherwise. Paths are relative, "/"-separated,
// with no empty, "." or ".." segment; anything else is refused.
class Resources {
 public:
  // Changes the folder resources are read from and forgets the cached templates.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // The parsed template (or scene) file, cached. Null with a logged warning when there is no such
  // file, null with a logged error when it cannot be parsed.
  static TemplateHandle Load(std::string_view path);
  // The text of <path>.txt, <path>.json or <path> itself, in that order; nothing (with a logged
  // warning) when none exists.
  static std::optional<std::string> LoadText(std::string_view path);
  // The existing file for a resource path with the first of the extensions (".png", or "" for the
  // path as given) that exists.
  static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);
  static bool IsValidPath(std::string_view path);
  static void ClearCache();
};

}  // namespace engine
