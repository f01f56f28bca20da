#pragma once

#include <string>

#include "account/KakaoProfile.h"
#include "app/LoginType.h"
#include "app/UIBridge.h"
#include "engine/gui/Button.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/KakaoSyncData.h"

class Lobby;
class SC_QNBookList;
class UIConnClass;
class UILobbyMenu;
class UIRegister;
class UISetting;
class UIWithdrawal;

// The lobby scene's UI root: builds the lobby from the book list and wires its screens.
class UILobby : public UIBridge {
  ENGINE_COMPONENT(UILobby)
 public:
  static void DeclareFields(engine::FieldList<UILobby>& f);

  engine::Ref<UILobbyMenu> uiLobbyMenu;
  engine::Ref<UIConnClass> uiConnClass;
  std::string pfConnClass;  // the class popup's template, made when the scene has none
  engine::Ref<engine::Button> btnKakaoSync;
  engine::Ref<engine::Button> btnSignIn;
  engine::Ref<engine::Button> btnSetting;
  engine::Ref<engine::Button> btnClassConn;
  engine::Ref<engine::Button> btnSearch;
  engine::Ref<engine::Button> btnMoveToLogin;
  engine::Ref<engine::Button> btnRegister;
  // The settings, register and withdrawal popups, made from their templates when the lobby wakes.
  engine::Ref<UISetting> uiSetting;
  engine::Ref<UIRegister> uiRegister;
  engine::Ref<UIWithdrawal> uiWithdraw;
  std::string settingTemplate;
  std::string registerTemplate;
  std::string withdrawTemplate;

  void Awake() override;
  using UIBridge::Init;
  void Init(Lobby* lobby, const SC_QNBookList& reply);
  void SetStateKakaoSync(KakaoSyncType type);

  void OnButton_btnSetting();
  void OnButton_btnClassConn();
  void OnButton_btnSearch();
  void OnButton_btnMoveToLogin();
  void OnButton_btnRegister();
  // Members offered the Kakao sync start the settings' Kakao linking.
  void OnButton_btnKakaoSync();

  void MoveToLogin();
  void OpenWithdraw();
  void StopGuestEvent();
  // A re-login signed the guest out and gave no character to play with: whatever it signed in
  // is dropped and the login scene takes over.
  void EndFailedReLogin();

  // Signs the guest out and in again as the registered account, without leaving the lobby;
  // guest mode stops once a character is current. A sign-in that fails after the sign-out
  // leaves no user, so it goes on to the login scene.
  void ReLogin(std::string uid, std::string email, LoginType type);
  void ReLoginWithKakao(KakaoProfile profile);
  engine::Routine WaitLogout(std::string uid, std::string email, LoginType type);
  engine::Routine WaitLogoutForKakao(KakaoProfile profile);
  engine::Routine OnCS_Logout(bool moveToLogin);
  engine::Routine OnCS_snsLogin(LoginType type, std::string udid, std::string email);
  engine::Routine OnCS_KakaoLogin(KakaoProfile profile);
  // The character list, then its first character or a new "M" one; then guest mode ends.
  engine::Routine OnCS_GetCharList();
  Lobby* lobby() const { return _lobby.get(); }

  // The survey invitation, when one is running, has not been answered and the learner is in
  // Korea. A survey end date that is missing or unreadable means there is no survey.
  void OfferSurvey();

 private:
  engine::Routine GetStudentInfo();
  engine::Ref<Lobby> _lobby;
};
