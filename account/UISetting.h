/*
 * Declares the settings popup as a layer over UILinkAccount, which it extends by overriding three
 * protected hooks. Presses, toggles and sliders each have a handler here, while work that has to
 * wait, such as sign-out and the Kakao unlink, is declared as a routine. The Kakao terms answer
 * comes in through a hook and is handed to a public method, so both entrances share one path.
 */
#pragma once

#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "account/UILinkAccount.h"
#include "lobby/KakaoSyncData.h"
#include "ui/UICToggle.h"
#include "ui/JSONObject.h"

// Only a pointer to UILobby appears in this header, so the forward declaration is enough; a source
// file that uses its members has to include the full class.
class UILobby;

// The lobby's settings: version, volumes, push messages, the guest's account linking, and the
// member's sign-out, withdrawal, class connection, Kakao channel and Kakao unlink.
class UISetting : public UILinkAccount {
  ENGINE_COMPONENT(UISetting)
 public:
  static void DeclareFields(engine::FieldList<UISetting>& f);

  // Channels run from 0 to 1, written as a byte value over 255: 118 / 255.0f is about 0.463. The
  // divisor has to stay floating point, since the integer division 118 / 255 would give 0.
  static constexpr engine::Color UI_COLOR_BLUE{0 / 255.0f, 118 / 255.0f, 249 / 255.0f, 1};
  static constexpr engine::Color UI_COLOR_GRAY{136 / 255.0f, 136 / 255.0f, 136 / 255.0f, 1};

  engine::Ref<engine::ScrollRect> scvSetting;
  engine::Ref<engine::Slider> prgBGM;
  engine::Ref<engine::Slider> prgEffect;
  engine::Ref<engine::Text> lbVer;
  engine::Ref<UICToggle> tglPush;
  engine::Ref<engine::Button> btnWithdraw;
  engine::Ref<engine::GameObject> goGuestSet;
  engine::Ref<engine::GameObject> goMemberSet;
  engine::Ref<engine::Button> btnUnlinkKakao;
  engine::Ref<engine::Button> btnLogout;
  engine::Ref<engine::Button> btnClassConn;
  engine::Ref<engine::Button> btnChannelKakao;
  engine::Ref<engine::Button> btnClose;
  // The guest's linking set.
  engine::Ref<engine::Button> btnEmail;
  engine::Ref<engine::Button> btnNaverConn;
  engine::Ref<engine::Button> btnFaceBookConn;
  engine::Ref<engine::Button> btnGoogle;  // no code reads it; its press is bound like the others
  engine::Ref<engine::Button> btnAppleConn;
  engine::Ref<engine::Button> btnKakaoConn;

  void Awake() override;
  void SetData(UILobby* uiLobby);
  void LoginState();
  UIPopup* Open() override;
  void Close() override;

  void OnToggle_tglPush(bool on);
  void OnSlider_prgBGM(float v);
  void OnSlider_prgEffect(float v);
  void OnButton_btnLogout();
  engine::Routine OnCS_Logout();
  void OnButton_btnWithdraw();
  void OnButton_btnClassConn();
  void OnButton_btnChannelKakao();
  void SetStateKakaoSync(KakaoSyncType type);
  void Onbutton_btnKakaoUnLink();
  engine::Routine CKakaoUnLink();
  // The id is taken by value because a coroutine copies its parameters into its frame; a reference
  // could outlive the caller's string once the routine has paused.
  engine::Routine CCKakaoRollBack(std::string auid);
  // Goes through this class's Close override, so a press on the button closes the popup the same
  // way as a direct call.
  void OnButton_btnClose() { Close(); }

  void OnButton_btnEmail();
  void OnButton_BtnNaverConn();
  void OnButton_BtnFaceBookConn();
  void OnButton_BtnGoogleConn();
  void OnButton_BtnAppleConn();
  // Also started by the Kakao event popup and the lobby's Kakao sync button, the settings closed.
  void OnButton_btnKakaoConn();
  void OnJoinSuccess(bool isLinkAccount, std::string id, std::string pw);
  void KakaoOnTermsAgree(JSONObject termsJson);

 protected:
  bool ChecksKakaoOnModel() const override { return true; }
  void ReLoginRegistered() override;
  void BeforeKakaoReLogin() override;
  // The parameter is moved onward, so nothing added after the call may read termsJson.
  void OnKakaoTermsAgreed(JSONObject termsJson) override { KakaoOnTermsAgree(std::move(termsJson)); }

 private:
  void ShowPushLabel(bool on);
};
