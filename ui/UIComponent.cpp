#include "ui/UIComponent.h"

#include <string>

#include "app/SceneBase.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/Debug.h"
#include "ui/Atlas.h"
#include "ui/UICommonAtlas.h"

engine::RectTransform* UIComponent::rectTransform() const {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (!rt) engine::Debug::Log(name() + " is not a UI component");
  return rt;
}

bool UIComponent::activeSelf() const { return gameObject()->activeSelf(); }

void UIComponent::SetActive(bool active) { gameObject()->SetActive(active); }

std::shared_ptr<engine::Sprite> UIComponent::GetSprite(std::string_view spriteName) const {
  if (auto sprite = UICommonAtlas::instance()->Get(spriteName)) return sprite;
  if (Atlas* atlas = SceneBase::curAtlas.get()) {
    if (auto sprite = atlas->Get(spriteName)) return sprite;
  }
  engine::Debug::Log("Sprite not found: " + std::string(spriteName));
  return nullptr;
}
