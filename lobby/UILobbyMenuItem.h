/*
 * Keeps a menu button's row from the reply and makes the button active or inactive by whether
 * there is one.
 */
#pragma once

#include <optional>

#include "engine/runtime/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/LobbyMenu.h"
#include "ui/UIComponent.h"

// A lobby menu button; shown only while the room-info reply names its type.
class UILobbyMenuItem : public UIComponent {
  ENGINE_COMPONENT(UILobbyMenuItem)
 public:
  // The scene data's key is menuType, although the member is called type.
  static void DeclareFields(engine::FieldList<UILobbyMenuItem>& f) { f.Add("menuType", &UILobbyMenuItem::type); }

  LobbyMenuType type = LobbyMenuType::None;

  // An empty value deactivates the whole object; a later call with a row brings it back.
  void SetData(std::optional<LobbyMenu> data) {
    _data = std::move(data);
    gameObject()->SetActive(_data.has_value());
  }
  const std::optional<LobbyMenu>& data() const { return _data; }
  bool WantsUpdate() const override { return false; }

 private:
  std::optional<LobbyMenu> _data;
};
