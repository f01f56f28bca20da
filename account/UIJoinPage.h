#pragma once

#include <string>
#include <vector>

#include "account/UIJoinPageBase.h"
#include "account/UIJoinSteper.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UICButton.h"
#include "ui/UICInputField.h"
#include "ui/UICToggle.h"

// The three-step e-mail sign-up wizard: address, password and phone; the terms; a confirmation
// that hands the new credentials to the owner after a pause. With a guest held it turns the
// guest into an e-mail account instead of making a new one.
class UIJoinPage : public UIJoinPageBase {
  ENGINE_COMPONENT(UIJoinPage)
 public:
  static void DeclareFields(engine::FieldList<UIJoinPage>& f);

  float COMPLE_JOIN_WAIT_TIME = 5;
  engine::Color NOTI_COLOR{254 / 255.f, 76 / 255.f, 76 / 255.f, 1};
  engine::Color DEFAULT_LB_COLOR{136 / 255.f, 136 / 255.f, 136 / 255.f, 1};
  engine::Color DEFAULT_LINE_COLOR{204 / 255.f, 204 / 255.f, 204 / 255.f, 1};
  SuccessHandler OnSuccess;
  JSONObject _agreeJson;
  int _curStep = 1;
  bool _dontClose = false;
  bool _isLinkAccount = false;
  engine::Ref<UICInputField> _curInputfield;

  engine::Ref<engine::GameObject> goInfo;
  engine::Ref<engine::GameObject> goTerms;
  engine::Ref<engine::GameObject> goComplete;
  engine::Ref<engine::Text> lbId;
  engine::Ref<engine::Text> lbPassword;
  engine::Ref<engine::Text> lbPwConf;
  engine::Ref<engine::Text> lbPhone;
  engine::Ref<engine::Text> lbIdNoti;
  engine::Ref<engine::Text> lbPwNoti;
  engine::Ref<engine::Text> lbPwConfNoti;
  engine::Ref<engine::Text> lbPhoneNoti;
  engine::Ref<UICInputField> inpId;
  engine::Ref<UICInputField> inpPw;
  engine::Ref<UICInputField> inpPwConf;
  engine::Ref<UICInputField> inpPhone;
  engine::Ref<engine::Image> imgIdLine;
  engine::Ref<engine::Image> imgPwLine;
  engine::Ref<engine::Image> imgPwConfLine;
  engine::Ref<engine::Image> imgPhoneLine;
  engine::Ref<UICToggle> tglAllAgree;
  engine::Ref<UICToggle> tglUse;
  engine::Ref<UICToggle> tglPrivate;
  engine::Ref<UICToggle> tglMarketing;
  engine::Ref<UICButton> btnPrev;
  engine::Ref<UICButton> btnNext;
  std::vector<engine::Ref<UIJoinSteper>> uiJoinSteperList;
  // The links to the three terms pages.
  engine::Ref<UICButton> btnUseTerms;
  engine::Ref<UICButton> btnPersonalTerms;
  engine::Ref<UICButton> btnMarketing;

  void SetData(SuccessHandler onSuccess) override;
  UIPopup* Open() override;
  // Refused while the confirmation step is shown.
  void Close() override;
  void SetStep();

  void FindSelectInputField();
  void CurInputToNextSelect();
  void PrevSelect();
  void NextSelect();

  void OnInputFieldSelect_inpIdReset();
  void OnInputFieldSelect_inpPwReset();
  void OnInputFieldSelect_inpPwConfReset();
  void OnInputFieldSelect_inpPhoneReset();

  void InpNotiSetting(engine::Text* label, engine::Text* notice, engine::Image* underline, const std::string& text);
  bool CheckStep01();
  bool CheckStep02();

  void OnButton_btnUseTerms();
  void OnButton_btnPersonalTerms();
  void OnButton_btnMarketing();
  void OnToggle_tglAllAgree(bool on);
  void OnToggle_tglAgree(bool on);
  void OnButton_btnNext();
  void OnButton_btnPrev();

  engine::Routine OnCS_EmailRegister();
  engine::Routine LastStep();

  void Awake() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  std::vector<UICInputField*> Fields() const;
  // The field being edited, or null.
  UICInputField* EditedField() const;
  void MoveFocus(UICInputField* to);

  // Which fields were being edited in the last frame, to tell when one gets selected.
  bool wasFocused_[4] = {false, false, false, false};
};
