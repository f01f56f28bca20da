#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/HBBehaviour.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/scene/ComponentRegistry.h"

// The sprite atlases of a scene, the second place sprites are looked up after the common one.
// In templates "Atlases" is a list of atlas resource paths ("Atlas/Lobby").
class Atlas : public HBBehaviour {
  ENGINE_COMPONENT(Atlas)
 public:
  static void DeclareFields(engine::FieldList<Atlas>& f);

  std::vector<std::shared_ptr<engine::SpriteAtlas>> Atlases;

  // The first atlas of the list that holds the sprite; null when none does.
  std::shared_ptr<engine::Sprite> Get(std::string_view spriteName) const;

  bool WantsUpdate() const override { return false; }
};

// Reads a list of atlas resource paths; an atlas that cannot be loaded is a template error.
void ReadAtlasList(std::vector<std::shared_ptr<engine::SpriteAtlas>>& out, const engine::json::Value& v,
                   engine::FieldReadContext& ctx);
std::shared_ptr<engine::SpriteAtlas> ReadAtlas(const engine::json::Value& v, engine::FieldReadContext& ctx);
