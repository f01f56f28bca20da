#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"

namespace engine {

// A sheet of sprites: one texture and an index of named rects. On disk it is a PNG with a JSON
// index beside it, <name>.png and <name>.atlas.json (the extension keeps the index apart from a
// template of the same resource path):
//   { "texture": "CommonAtlas.png", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "btn", "rect": [x, y, w, h], "border": [l, b, r, t], "pivot": [0.5, 0.5] } ] }
// rect is in sheet pixels from the top-left corner; border and pivot may be left out.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture);

  // Parses an index for the given sheet. Entries that are not well formed are skipped with a
  // warning; null (and an error logged) when the index itself cannot be read.
  static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::shared_ptr<Texture2D> texture,
                                               std::string name);
  // Reads an index file and the sheet it names from the same folder (<name>.png by default).
  static std::shared_ptr<SpriteAtlas> LoadFile(const std::filesystem::path& jsonPath);
  // An atlas by resource path ("Atlas/CommonAtlas" is Atlas/CommonAtlas.atlas.json under the
  // resource root), loaded once and shared; null (with an error logged) when missing or broken.
  static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath);
  static constexpr std::string_view kIndexExtension = ".atlas.json";
  // A sprite as templates name it: "<atlas resource path>/<sprite name>"
  // ("Atlas/CommonAtlas/btn_ok"), or the resource path of a picture file ("Textures/logo" for
  // Textures/logo.png or .jpg), shown whole with its pivot in the centre. Null when neither exists.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view reference);
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // The sprite of that name, or null.
  std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
  bool Contains(std::string_view spriteName) const { return GetSprite(spriteName) != nullptr; }
  std::vector<std::string> GetSpriteNames() const;
  std::size_t spriteCount() const { return sprites_.size(); }
  // Adds or replaces a sprite cut from this atlas' texture.
  std::shared_ptr<Sprite> Add(std::string spriteName, Rect rect, SpriteBorder border = {},
                              Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

 private:
  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
