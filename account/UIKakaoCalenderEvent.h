#pragma once

#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICToggle.h"
#include "ui/UIPopup.h"

class UISetting;

// The popup of the Kakao account-sync promotion, and the page where Kakao linking shows its result.
class UIKakaoCalenderEvent : public UIPopup {
  ENGINE_COMPONENT(UIKakaoCalenderEvent)
 public:
  enum class State { Main = 0, Result = 1, Regist = 2 };

  static void DeclareFields(engine::FieldList<UIKakaoCalenderEvent>& f);

  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbDesc;
  engine::Ref<engine::Text> lbDate;
  engine::Ref<engine::Text> lbCase01;
  engine::Ref<engine::Text> lbCase02;
  engine::Ref<engine::GameObject> goMain;
  engine::Ref<engine::GameObject> goSuccess;
  engine::Ref<engine::GameObject> goRegist;
  engine::Ref<engine::Button> btnJoin;
  engine::Ref<engine::Button> btnRegistKakao;
  engine::Ref<UICToggle> tglDontShow;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  void SetData(UISetting* setting);
  // Opens on the success page, or on the main page unless "don't show today" was used less than
  // a whole day ago; false when it stays hidden.
  bool Open(bool isShowResult);
  void ShowConnectResult(bool isSuccess);
  void ShowResultPage(bool isSuccess);
  void ChangeState(State state);
  void OnButton_btnJoin();
  void OnButton_btnRegistKakao();
  void OnToggle_tglDontShow(bool isOn);
  void OnButton_btnClose() { Close(); }

  State state() const { return _state; }
  // Whole days from the moment "don't show today" was used to now, truncated toward zero.
  static int WholeDaysSince(engine::DateTime checked, engine::DateTime now);
  // The date part of a date-time text: the text before its first space.
  static std::string DatePart(const std::string& dateTime);

 private:
  using UIPopup::Open;
  engine::Ref<UISetting> _uiSetting;
  State _state = State::Main;
};
