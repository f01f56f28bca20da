/*
 * Turns a font name into a loaded Font. GetFont looks in its cache, then for a JSON definition in
 * the fonts folder, then for an installed family of that name, and at last uses the font called
 * Default. Installed families are found by asking fontconfig, or by scanning the font folders when
 * it gives no usable answer. LoadFamilies builds the font from a list: the first usable entry
 * becomes the font itself and later ones its fallbacks. mutex_ is locked again by nested calls on
 * the same thread, so it has to be a recursive one.
 */
#include "engine/gui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/device/Process.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Order matters: the first family that loads supplies the main face and its line metrics, and the
// later ones only fill in missing characters.
const std::vector<std::string> kBuiltInFamilies = {"Noto Sans CJK KR", "Noto Sans CJK SC", "DejaVu Sans"};

// Compares without regard to case, byte by byte. The casts matter because std::tolower is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Accepts only a single path component, so that a name joined to the fonts folder cannot point
// outside it through a separator or "..".
bool PlainName(std::string_view n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\") == std::string_view::npos &&
         n.find('\0') == std::string_view::npos;
}

// Empty pieces are kept, so fields hold their positions: "a,,b" gives three pieces and an empty
// string gives one.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = s.find(sep, start);
    out.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// fontconfig always answers with its best match, so the answer counts only when its family is
// the one asked for and, for bold, when it really is bold.
std::optional<FontFile> AskFontconfig(std::string_view family, bool bold) {
  const std::string pattern = std::string(family) + (bold ? ":weight=bold" : ":weight=regular");
  auto out = RunCapture({"fc-match", "-f", "%{file}\t%{index}\t%{family}\t%{weight}\n", pattern});
  if (!out) return std::nullopt;
  const auto fields = Split(out->substr(0, out->find('\n')), '\t');
  if (fields.size() < 4 || fields[0].empty()) return std::nullopt;
  const auto families = Split(fields[2], ',');
  // The family field may list several names for one font, separated by commas; a match with any of
  // them is enough.
  if (std::none_of(families.begin(), families.end(), [&](const std::string& f) { return SameName(f, family); }))
    return std::nullopt;
  // A variable font reports a range such as "[40 210]"; its lower end is its lightest weight.
  const std::size_t digit = fields[3].find_first_of("0123456789");
  // Reads the first number in the field: "200" gives 200 and counts as bold, while "[40 210]"
  // gives 40 and does not. A field without digits counts as 0, so it can only answer a regular
  // request.
  const int w = digit == std::string::npos ? 0 : std::atoi(fields[3].c_str() + digit);
  if (bold != (w >= 180)) return std::nullopt;  // fontconfig: 80 regular, 200 bold
  FontFile f{fields[0], std::atoi(fields[1].c_str())};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(f.path, ec)) return std::nullopt;
  return f;
}

bool IsFontFile(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

// Without fontconfig: open the faces in the usual folders and compare their names.
std::optional<FontFile> ScanFolders(std::string_view family, bool bold) {
  std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    roots.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    roots.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  FT_Library lib = nullptr;
  // This scan uses a FreeType library of its own, so it need not share a lock with the faces that
  // fonts hold open.
  if (FT_Init_FreeType(&lib) != 0) return std::nullopt;
  std::optional<FontFile> found;
  int files = 0;
  for (auto& root : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    auto it = std::filesystem::recursive_directory_iterator(root, std::filesystem::directory_options::skip_permission_denied, ec);
    // Stops at the first match, on a directory error, or after 5000 font files over all roots
    // together; files with other extensions do not count towards that limit.
    for (; !ec && it != std::filesystem::recursive_directory_iterator() && !found && files < 5000; it.increment(ec)) {
      if (!it->is_regular_file(ec) || !IsFontFile(it->path())) continue;
      ++files;
      FT_Face probe = nullptr;
      // Index -1 opens the file only to learn how many faces it holds, which can be more than one
      // in a collection.
      if (FT_New_Face(lib, it->path().c_str(), -1, &probe) != 0) continue;
      const long faces = probe->num_faces;
      FT_Done_Face(probe);
      for (long i = 0; i < faces && !found; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, it->path().c_str(), i, &face) != 0) continue;
        const bool isBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        // Italic faces are passed over, since a Font has only regular and bold faces and slants
        // the glyphs itself when italic is asked for.
        if (face->family_name && SameName(face->family_name, family) && isBold == bold && !italic)
          found = FontFile{it->path(), static_cast<int>(i)};
        FT_Done_Face(face);
      }
    }
  }
  FT_Done_FreeType(lib);
  return found;
}

}  // namespace

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() = default;

// Answers are cached for the life of the process, including the answer that nothing was found. The
// key is lower-cased, so "DejaVu Sans" and "dejavu sans" share an entry. The lock is not held
// during the slow search, so two threads may search for the same family at once; the later one
// simply stores its result over the other.
std::optional<FontFile> FontLibrary::FindFamily(std::string_view family, bool bold) {
  static std::mutex m;
  static std::map<std::pair<std::string, bool>, std::optional<FontFile>> cache;
  std::string key(family);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  {
    std::lock_guard lock(m);
    if (auto it = cache.find({key, bold}); it != cache.end()) return it->second;
  }
  auto found = AskFontconfig(family, bold);
  if (!found) found = ScanFolders(family, bold);
  std::lock_guard lock(m);
  cache[{key, bold}] = found;
  return found;
}

void FontLibrary::SetDefaultFontFile(std::optional<FontFile> regular, std::optional<FontFile> bold) {
  std::lock_guard lock(mutex_);
  defaultRegular_ = std::move(regular);
  defaultBold_ = std::move(bold);
  // Cached fonts may have been built from the old files, directly or through the default fallback,
  // so all are dropped. Callers that still hold one keep it alive.
  fonts_.clear();
}

void FontLibrary::SetFontsFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  fonts_.clear();
}

std::filesystem::path FontLibrary::fontsFolder() const {
  std::lock_guard lock(mutex_);
  return folder_.empty() ? Resources::Root() / "Fonts" : folder_;
}

void FontLibrary::Clear() {
  std::lock_guard lock(mutex_);
  fonts_.clear();
  // With the record of warnings gone, a font that is still missing is reported once more.
  warned_.clear();
}

std::shared_ptr<Font> FontLibrary::Default() { return GetFont("Default"); }

// A name that leads nowhere is cached as an alias of the default font, so the search is not
// repeated for it. Complete failure returns null and is not cached, so the next call tries again.
std::shared_ptr<Font> FontLibrary::GetFont(std::string_view requested) {
  std::lock_guard lock(mutex_);
  const std::string name = requested.empty() ? "Default" : std::string(requested);
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;

  std::shared_ptr<Font> font = LoadDefinition(name);
  // Reached when the default has no usable definition; files given to SetDefaultFontFile come
  // before the built-in families.
  if (!font && name == "Default") font = LoadFamilies(name, kBuiltInFamilies, defaultRegular_, defaultBold_);
  if (!font && name != "Default") {
    auto file = FindFamily(name);
    if (file) {
      font = Font::Load(name, *file, FindFamily(name, true));
      if (font) {
        // An installed family gets the default font as fallback, for characters it lacks. The
        // nested call cannot recurse further, because the branches that ask for "Default" are
        // skipped for that name.
        if (auto def = GetFont("Default")) font->AddFallback(def);
      }
    }
  }
  if (!font && name != "Default") {
    if (!warned_[name]) {
      Debug::LogWarning("FontLibrary: no font \"" + name + "\"; using the default font");
      warned_[name] = true;
    }
    font = GetFont("Default");
  }
  if (!font) {
    if (!warned_[name]) {
      Debug::LogError("FontLibrary: no usable font on this machine (looked for " + kBuiltInFamilies.front() + ")");
      warned_[name] = true;
    }
    return nullptr;
  }
  fonts_[name] = font;
  return font;
}

// Returns null both when there is no definition and when it is unusable, and GetFont then goes on
// to its next source.
std::shared_ptr<Font> FontLibrary::LoadDefinition(const std::string& name) {
  if (!PlainName(name)) return nullptr;
  const std::filesystem::path folder = fontsFolder();
  const auto path = folder / (name + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  simdjson::dom::parser parser;
  simdjson::padded_string padded(json);
  simdjson::dom::element root;
  if (auto err = parser.parse(padded).get(root)) {
    Debug::LogError("FontLibrary: " + path.string() + " is not JSON: " + simdjson::error_message(err));
    return nullptr;
  }
  std::vector<std::string> families;
  simdjson::dom::array list;
  // simdjson's get returns an error code, so the negated test means success. A missing or mistyped
  // list leaves families empty, and entries that are not strings or are empty are skipped.
  if (!root["families"].get_array().get(list)) {
    for (simdjson::dom::element e : list) {
      std::string_view f;
      if (!e.get_string().get(f) && !f.empty()) families.emplace_back(f);
    }
  }
  auto fileField = [&](const char* key) -> std::optional<FontFile> {
    std::string_view v;
    if (root[key].get_string().get(v)) return std::nullopt;
    if (!PlainName(v)) {
      Debug::LogError("FontLibrary: " + path.string() + ": \"" + key + "\" must be a file name beside it");
      return std::nullopt;
    }
    return FontFile{folder / std::string(v), 0};
  };
  std::optional<FontFile> file = fileField("file"), boldFile = fileField("boldFile");
  if (name == "Default" && defaultRegular_) {
    file = defaultRegular_;
    // Both files are replaced together, even when no default bold was set, so a bold face from the
    // definition is never paired with a different regular face.
    boldFile = defaultBold_;
  }
  if (families.empty() && !file) {
    Debug::LogError("FontLibrary: " + path.string() + " names no families and no file");
    return nullptr;
  }
  return LoadFamilies(name, families, file, boldFile);
}

std::shared_ptr<Font> FontLibrary::LoadFamilies(const std::string& name, const std::vector<std::string>& families,
                                                std::optional<FontFile> file, std::optional<FontFile> boldFile) {
  std::shared_ptr<Font> primary;
  std::size_t next = 0;
  if (file) {
    primary = Font::Load(name, *file, boldFile);
    // With families A and B and a file that opens, A is not looked up and B becomes the first
    // fallback. If the file fails to open, next stays 0 and A is tried as the main face.
    if (primary && !families.empty()) next = 1;  // the file stands for the first family
  }
  while (!primary && next < families.size()) {
    const std::string& family = families[next++];
    // A missing bold face does not matter here: Font::Load then synthesises bold from the regular
    // one.
    if (auto f = FindFamily(family)) primary = Font::Load(name, *f, FindFamily(family, true));
    else Debug::LogWarning("FontLibrary: font " + name + ": family \"" + family + "\" is not installed");
  }
  if (!primary) return nullptr;
  // Continues after the entry that became the main face. Families that are not installed are left
  // out without a message, since the font works without them.
  for (; next < families.size(); ++next) {
    const std::string& family = families[next];
    if (auto f = FindFamily(family)) {
      if (auto fb = Font::Load(family, *f, FindFamily(family, true))) primary->AddFallback(fb);
    }
  }
  return primary;
}

}  // namespace engine
