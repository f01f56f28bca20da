/*
 * Start enters the scene itself when no load is running; during a load it leaves OnEnter uncalled.
 */
#include "lobby/PlaceholderLobby.h"

#include "app/SceneLoader.h"

void PlaceholderLobby::Start() {
  SceneBase::Start();
  curScene_ = this;
  if (!SceneLoader::instance()->isLoading()) OnEnter();
}

void PlaceholderLobby::OnEnter() {
  SceneBase::OnEnter();
  SetUI(gameObject());
  isInit = true;
}
