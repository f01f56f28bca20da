#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/LoginType.h"
#include "app/SceneBase.h"
#include "app/SceneType.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

class SC_Login;
class ServerSelector;
class UILogin;

// The login scene: runs the start-up hand-off, then signs in again with the saved session or
// waits for a choice, and after every successful sign-in fetches the character list and enters
// the lobby.
class Login : public SceneBase {
  ENGINE_COMPONENT(Login)
 public:
  static void DeclareFields(engine::FieldList<Login>& f);

  // Whether the device can reach the internet. The engine has no reachability probe, so until
  // one is installed the network counts as reachable and failures show at the first request.
  static inline std::function<bool()> isInternetReachable;

  engine::Ref<UILogin> uiLogin;
  engine::Ref<engine::GameObject> beforeLogin;
  // The developer server switch, made hidden from its template when the scene wakes; nothing
  // opens it.
  engine::Ref<ServerSelector> serverSelector;
  std::string serverSelectorTemplate;

  const SceneType& sceneType() const override { return SceneType::Login; }
  void Awake() override;
  void Start() override;
  void OnEnter() override;
  void OnLeave() override;
  bool OnBack() override;

  engine::Routine LoadScene();
  engine::Routine OnCS_guestLogin();
  engine::Routine OnCS_emailLogin(std::string id, std::string pw);
  engine::Routine OnCS_snsLogin(LoginType type, std::string udid, std::string email);
  // Makes the reply the current user and goes on to the character list.
  void LoginAction(const SC_Login& packet);
  engine::Routine OnCS_GetCharList();
  engine::Routine CreateCharacter(std::string sex);
  void MoveLobby();
};
