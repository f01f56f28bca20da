#pragma once

#include <memory>
#include <string_view>

#include "app/HBBehaviour.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/scene/ComponentRegistry.h"

// The sprites every scene shares, from the template "Atlas/CommonAtlas"; its "_atlas" field is
// the atlas resource path.
class UICommonAtlas : public HBBehaviour {
  ENGINE_COMPONENT(UICommonAtlas)
 public:
  static void DeclareFields(engine::FieldList<UICommonAtlas>& f);

  // Made on first use and kept across scene switches; throws "CommonAtlas Load Fail" when the
  // template is missing.
  static UICommonAtlas* instance();

  std::shared_ptr<engine::Sprite> Get(std::string_view spriteName) const;
  // Never consulted: lookups ask Get directly.
  bool Contains(std::string_view spriteName) const;

  bool WantsUpdate() const override { return false; }

  std::shared_ptr<engine::SpriteAtlas> _atlas;
};
