/*
 * Holds the one shared atlas object. The first call to instance() spawns it from its template,
 * marks it to survive scene switches and remembers it; later calls return the same object while it
 * exists.
 */
#include "ui/UICommonAtlas.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Resources.h"
#include "ui/Atlas.h"

namespace {
// An empty reference here is what makes instance() spawn the atlas.
engine::Ref<UICommonAtlas>& Instance() {
  static engine::Ref<UICommonAtlas> instance;
  return instance;
}
}  // namespace

void UICommonAtlas::DeclareFields(engine::FieldList<UICommonAtlas>& f) {
  f.Custom(
      "_atlas",
      [](UICommonAtlas& self, const engine::json::Value& v, engine::FieldReadContext& ctx) {
        self._atlas = ReadAtlas(v, ctx);
      },
      [](const UICommonAtlas& src, UICommonAtlas& dst, const engine::CloneMap&) { dst._atlas = src._atlas; });
}

UICommonAtlas* UICommonAtlas::instance() {
  engine::Ref<UICommonAtlas>& instance = Instance();
  if (instance) return instance.get();
  engine::GameObject* go = SpawnObj(LoadTemplate("Atlas/CommonAtlas"), nullptr, false);
  auto* atlas = go ? go->GetComponent<UICommonAtlas>() : nullptr;
  if (!atlas) {
    // A spawned object without the component is destroyed before the throw, so a failed attempt
    // leaves nothing in the scene and the next call starts afresh.
    if (go) engine::DestroyImmediate(go);
    throw newException("CommonAtlas Load Fail");
  }
  engine::DontDestroyOnLoad(atlas->gameObject());
  instance = atlas;
  return atlas;
}

std::shared_ptr<engine::Sprite> UICommonAtlas::Get(std::string_view spriteName) const {
  // Null when no atlas was read, just as for a lookup that finds nothing, so callers need one
  // check.
  return _atlas ? _atlas->GetSprite(spriteName) : nullptr;
}

bool UICommonAtlas::Contains(std::string_view) const { return false; }
