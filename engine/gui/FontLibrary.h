#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/Font.h"

namespace engine {

// Finds and shares fonts. A font name is first looked up as a definition file
// <fonts folder>/<name>.json:
//   { "families": ["Noto Sans CJK KR", "DejaVu Sans"], "file": "X.ttf", "boldFile": "X-Bold.ttf" }
// where the first family is the font (metrics come from it), the others are fallbacks, and the
// optional files (beside the definition) replace the system lookup of the first family. A name
// without a definition is taken as a family name. System families are located through
// fontconfig (fc-match), or by scanning the usual font folders when that is not available.
class FontLibrary {
 public:
  static FontLibrary& Get();

  // The font of that name; the default font, with a warning, when it cannot be found. Null
  // only when no font at all is available on this machine.
  std::shared_ptr<Font> GetFont(std::string_view name);
  // The font named "Default" (resources/Fonts/Default.json), or the built-in family list.
  std::shared_ptr<Font> Default();

  // A font file given by a setting replaces the default font's primary face.
  void SetDefaultFontFile(std::optional<FontFile> regular, std::optional<FontFile> bold = std::nullopt);
  // Where definition files are read; Fonts under the resource root unless set (an empty path
  // goes back to that).
  void SetFontsFolder(std::filesystem::path folder);
  std::filesystem::path fontsFolder() const;
  // Forgets every loaded font (fonts in use stay alive with their users).
  void Clear();

  // The file of a system family in the given weight, when one is installed.
  static std::optional<FontFile> FindFamily(std::string_view family, bool bold = false);

 private:
  FontLibrary();
  std::shared_ptr<Font> LoadDefinition(const std::string& name);
  std::shared_ptr<Font> LoadFamilies(const std::string& name, const std::vector<std::string>& families,
                                     std::optional<FontFile> file, std::optional<FontFile> boldFile);

  mutable std::recursive_mutex mutex_;
  std::filesystem::path folder_;  // empty: the resource root's Fonts folder
  std::optional<FontFile> defaultRegular_, defaultBold_;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts_;
  std::map<std::string, bool, std::less<>> warned_;
};

}  // namespace engine
