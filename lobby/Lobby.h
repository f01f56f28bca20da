#pragma once

#include "app/SceneBase.h"
#include "app/SceneType.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

class UILobby;

// The lobby scene: asks for the shelf on entry and counts as loaded once the lobby is built.
class Lobby : public SceneBase {
  ENGINE_COMPONENT(Lobby)
 public:
  static void DeclareFields(engine::FieldList<Lobby>& f);

  engine::Ref<UILobby> uiLobby;

  const SceneType& sceneType() const override { return SceneType::Lobby; }
  void Awake() override;
  void Start() override;
  void OnEnter() override;
  void OnLeave() override;
  bool OnBack() override;
  void MoveToLogin();

  // The book list at entry failed and the learner was sent back to the login scene.
  bool loadFailed() const { return loadFailed_; }

 private:
  engine::Routine LoadScene();
  bool loadFailed_ = false;
};
