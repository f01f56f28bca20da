/*
 * Turns the atlas paths of a template into loaded atlases and searches them in list order, so when
 * two hold a sprite of the same name the earlier one wins.
 */
#include "ui/Atlas.h"

#include <string>

#include "engine/scene/FieldList.h"

std::shared_ptr<engine::SpriteAtlas> ReadAtlas(const engine::json::Value& v, engine::FieldReadContext& ctx) {
  if (v.IsNull()) return nullptr;
  if (!v.IsString()) ctx.Fail(std::string("expected an atlas resource path, got ") + engine::fields::KindOf(v));
  std::string path = engine::fields::TextOf(v);
  if (path.empty()) return nullptr;
  auto atlas = engine::SpriteAtlas::Load(path);
  if (!atlas) ctx.Fail("no sprite atlas \"" + path + "\"");
  return atlas;
}

void ReadAtlasList(std::vector<std::shared_ptr<engine::SpriteAtlas>>& out, const engine::json::Value& v,
                   engine::FieldReadContext& ctx) {
  out.clear();
  if (v.IsNull()) return;
  if (!v.IsArray()) ctx.Fail(std::string("expected a list of atlas paths, got ") + engine::fields::KindOf(v));
  for (std::size_t i = 0; i < v.Size(); ++i) {
    engine::FieldReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    // A null or empty path adds no entry, so later atlases move up: "A", "", "B" gives a list of
    // two.
    if (auto atlas = ReadAtlas(v[i], ctx)) out.push_back(std::move(atlas));
  }
}

void Atlas::DeclareFields(engine::FieldList<Atlas>& f) {
  // The clone step copies shared pointers, so the copy refers to the same loaded atlases as its
  // source.
  f.Custom(
      "Atlases", [](Atlas& self, const engine::json::Value& v, engine::FieldReadContext& ctx) {
        ReadAtlasList(self.Atlases, v, ctx);
      },
      [](const Atlas& src, Atlas& dst, const engine::CloneMap&) { dst.Atlases = src.Atlases; });
}

std::shared_ptr<engine::Sprite> Atlas::Get(std::string_view spriteName) const {
  for (const auto& atlas : Atlases) {
    // The list is public, so a null entry can be put in without passing through the reader.
    if (!atlas) continue;
    if (auto sprite = atlas->GetSprite(spriteName)) return sprite;
  }
  return nullptr;
}
