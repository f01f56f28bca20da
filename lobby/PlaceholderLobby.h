#pragma once

#include "app/SceneBase.h"
#include "app/SceneType.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// PLACEHOLDER until the lobby is built: the lobby scene's object registers as the current scene
// and counts as entered at once, so that the switch from the login scene completes. The real
// lobby scene object replaces it (and this file) in resources/Scenes/Lobby.json.
class PlaceholderLobby : public SceneBase {
  ENGINE_COMPONENT(PlaceholderLobby)
 public:
  static void DeclareFields(engine::FieldList<PlaceholderLobby>& f) { SceneBase::DeclareFields(f); }

  const SceneType& sceneType() const override { return SceneType::Lobby; }
  void Start() override;
  void OnEnter() override;
};
