/*
 * Loads sprite sheets and single pictures and hands out shared sprites by name. A reference given
 * to LoadSprite goes to an atlas if an index file exists for its leading part, otherwise to a
 * picture file. Load passes through the cache to LoadFile, which finds the sheet, and then to
 * FromJson, which fills the atlas through Add. Both caches share one mutex, and failures are
 * logged or returned as null without being cached.
 */
#include "engine/gui/SpriteAtlas.h"

#include <simdjson.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Guards both caches. It is not recursive, so nothing called while it is held may lock it again.
std::mutex cacheMutex;
// Keyed by file, so atlases read under another resource root are not mixed up.
std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> cache;
  return cache;
}
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& PictureCache() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  return cache;
}

// Reads [a, b, ...] of exactly n numbers.
bool ReadNumbers(simdjson::simdjson_result<simdjson::dom::element> e, float* out, std::size_t n) {
  simdjson::dom::array arr;
  // simdjson's get returns an error code, so true means failure. The length is checked before the
  // first write because out has room for only n values.
  if (e.get_array().get(arr) || arr.size() != n) return false;
  std::size_t i = 0;
  for (simdjson::dom::element v : arr) {
    double d;
    // A failure here leaves out partly overwritten; FromJson drops the whole entry in that case.
    if (v.get_double().get(d)) return false;
    out[i++] = static_cast<float>(d);
  }
  return true;
}

// Turns away "../x.png" for its slash and ".." by name; both kinds of slash count on every
// platform.
bool PlainFileName(std::string_view n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos &&
         n.find('\\') == std::string_view::npos && n.find('\0') == std::string_view::npos;
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view json, std::shared_ptr<Texture2D> texture,
                                                   std::string name) {
  simdjson::dom::parser parser;
  // simdjson needs spare bytes after the text, which this copy provides. Strings read from the
  // document are views that end with the parser, so names are copied before they are kept.
  simdjson::padded_string padded(json);
  simdjson::dom::element root;
  if (auto err = parser.parse(padded).get(root)) {
    Debug::LogError("SpriteAtlas " + name + ": index is not JSON: " + simdjson::error_message(err));
    return nullptr;
  }
  simdjson::dom::array list;
  if (root["sprites"].get_array().get(list)) {
    Debug::LogError("SpriteAtlas " + name + ": index has no \"sprites\" list");
    return nullptr;
  }
  float defaultPpu = 100.0f;
  double ppu;
  if (!root["pixelsPerUnit"].get_double().get(ppu) && ppu > 0) defaultPpu = static_cast<float>(ppu);

  auto atlas = std::make_shared<SpriteAtlas>(name, std::move(texture));
  std::size_t index = 0;
  for (simdjson::dom::element entry : list) {
    std::string_view spriteName;
    float r[4], b[4] = {0, 0, 0, 0}, pv[2] = {0.5f, 0.5f};
    const bool named = !entry["name"].get_string().get(spriteName) && !spriteName.empty();
    // r is filled only for a named entry, and the size tests run only after a successful read, so
    // unset numbers are never used.
    const bool hasRect = named && ReadNumbers(entry["rect"], r, 4) && r[2] > 0 && r[3] > 0;
    // Optional fields: absent is fine, present must be well formed.
    const bool borderOk = entry["border"].error() == simdjson::NO_SUCH_FIELD || ReadNumbers(entry["border"], b, 4);
    const bool pivotOk = entry["pivot"].error() == simdjson::NO_SUCH_FIELD || ReadNumbers(entry["pivot"], pv, 2);
    if (!hasRect || !borderOk || !pivotOk) {
      Debug::LogWarning("SpriteAtlas " + name + ": sprite entry " + std::to_string(index) +
                        (named ? " (" + std::string(spriteName) + ")" : std::string()) + " is not well formed; skipped");
      // Skipped entries count too, so the number in a warning is the zero-based position in the
      // list.
      ++index;
      continue;
    }
    float spritePpu = defaultPpu;
    if (!entry["pixelsPerUnit"].get_double().get(ppu) && ppu > 0) spritePpu = static_cast<float>(ppu);
    // A name that occurs twice keeps the later entry, since Add replaces.
    atlas->Add(std::string(spriteName), {r[0], r[1], r[2], r[3]}, {b[0], b[1], b[2], b[3]}, {pv[0], pv[1]},
               spritePpu);
    ++index;
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::filesystem::path& jsonPath) {
  std::string name = jsonPath.filename().string();
  // "CommonAtlas.atlas.json" becomes "CommonAtlas"; stem() alone would leave "CommonAtlas.atlas".
  if (name.size() > kIndexExtension.size() && name.ends_with(kIndexExtension)) name.resize(name.size() - kIndexExtension.size());
  else name = jsonPath.stem().string();
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) {
    Debug::LogError("SpriteAtlas: cannot read " + jsonPath.string());
    return nullptr;
  }
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string textureName = name + ".png";
  {
    // This parse only looks up the sheet's name; FromJson parses the same text again for the
    // sprites. The name is copied because the view does not outlive this block.
    simdjson::dom::parser parser;
    simdjson::padded_string padded(json);
    simdjson::dom::element root;
    if (auto err = parser.parse(padded).get(root)) {
      Debug::LogError("SpriteAtlas " + name + ": index is not JSON: " + simdjson::error_message(err));
      return nullptr;
    }
    std::string_view t;
    if (!root["texture"].get_string().get(t)) textureName = std::string(t);
  }
  if (!PlainFileName(textureName)) {
    Debug::LogError("SpriteAtlas " + name + ": texture name \"" + textureName + "\" must be a file name beside the index");
    return nullptr;
  }
  const auto texturePath = jsonPath.parent_path() / textureName;
  if (!std::filesystem::is_regular_file(texturePath)) {
    Debug::LogError("SpriteAtlas " + name + ": sheet " + texturePath.string() + " is missing");
    return nullptr;
  }
  auto texture = Texture2D::FromFile(texturePath);
  // An undecodable picture comes back as a placeholder, not null, and must be turned into a
  // failure here.
  if (texture->isPlaceholder()) {
    Debug::LogError("SpriteAtlas " + name + ": sheet " + texturePath.string() + " is not a readable picture");
    return nullptr;
  }
  texture->name = name;
  return FromJson(json, std::move(texture), name);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath) {
  if (!Resources::IsValidPath(resourcePath)) {
    Debug::LogError("SpriteAtlas: refused resource path \"" + std::string(resourcePath) + "\"");
    return nullptr;
  }
  const auto file = Resources::Root() / (std::string(resourcePath) + std::string(kIndexExtension));
  const std::string key = file.lexically_normal().string();
  // Held through the load, so two threads asking for the same atlas read it once. A failed load is
  // not stored, and the next call tries again.
  std::lock_guard lock(cacheMutex);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto atlas = LoadFile(file);
  if (atlas) cache.emplace(key, atlas);
  return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::LoadSprite(std::string_view reference) {
  if (!Resources::IsValidPath(reference)) return nullptr;
  const std::size_t slash = reference.rfind('/');
  if (slash != std::string_view::npos) {
    const std::string_view atlasPath = reference.substr(0, slash);
    // "Atlas/CommonAtlas/btn_ok" splits at the last slash. Once the index exists the atlas decides
    // alone: an unknown sprite name gives null, with no search for a picture.
    if (Resources::FindFile(atlasPath, {kIndexExtension})) {
      auto atlas = Load(atlasPath);
      return atlas ? atlas->GetSprite(reference.substr(slash + 1)) : nullptr;
    }
  }
  auto picture = Resources::FindFile(reference, {".png", ".jpg", ".jpeg"});
  if (!picture) return nullptr;
  const std::string key = picture->lexically_normal().string();
  // Locked only after the atlas branch, because Load takes the same mutex and would deadlock.
  std::lock_guard lock(cacheMutex);
  auto& cache = PictureCache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto texture = Texture2D::FromFile(*picture);
  if (texture->isPlaceholder()) return nullptr;
  auto sprite = Sprite::FromTexture(std::move(texture));
  // Replaces the name taken from the texture with the last part of the reference: "Textures/logo"
  // gives "logo".
  sprite->name = std::string(reference.substr(slash == std::string_view::npos ? 0 : slash + 1));
  cache.emplace(key, sprite);
  return sprite;
}

// Sprites and atlases still held elsewhere live on; later loads create new objects beside them.
void SpriteAtlas::ClearCache() {
  std::lock_guard lock(cacheMutex);
  Cache().clear();
  PictureCache().clear();
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

// Names come out in sorted order, as the map keeps them.
std::vector<std::string> SpriteAtlas::GetSpriteNames() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (auto& [n, s] : sprites_) out.push_back(n);
  return out;
}

std::shared_ptr<Sprite> SpriteAtlas::Add(std::string spriteName, Rect rect, SpriteBorder border, Vector2 pivot,
                                         float pixelsPerUnit) {
  auto s = Sprite::Create(texture_, rect, pivot, pixelsPerUnit, border);
  // Copied here before the next line moves the string into the map. Holders of a replaced sprite
  // keep the old one.
  s->name = spriteName;
  sprites_[std::move(spriteName)] = s;
  return s;
}

}  // namespace engine
