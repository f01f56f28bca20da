/*
 * Shows one popup with three pages, exactly one of which is active at a time: the event's main
 * page, a result page and a page for guests. SetData() hands over the settings screen and fills
 * the texts, and Open() decides whether the popup appears at all. The buttons lead from the main
 * page to the linking that the settings screen runs, and ShowConnectResult() brings the outcome
 * back here. The moment stored in the save data by the toggle is what later holds the main page
 * back.
 */
#include "account/UIKakaoCalenderEvent.h"
#include "account/UISetting.h"

#include <cmath>

#include "account/ButtonBinding.h"
#include "app/ConstanceKey.h"
#include "app/GD.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/runtime/Debug.h"
#include "ui/Lt.h"

namespace {
// Null while there is no model, so callers must check the result before reading the save data.
SaveData* Save() {
  Model* model = Model::instance();
  return model ? model->saveData() : nullptr;
}
}  // namespace

void UIKakaoCalenderEvent::DeclareFields(engine::FieldList<UIKakaoCalenderEvent>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("lbTitle", &UIKakaoCalenderEvent::lbTitle);
  f.Ref("lbDesc", &UIKakaoCalenderEvent::lbDesc);
  f.Ref("lbDate", &UIKakaoCalenderEvent::lbDate);
  f.Ref("lbCase01", &UIKakaoCalenderEvent::lbCase01);
  f.Ref("lbCase02", &UIKakaoCalenderEvent::lbCase02);
  f.Ref("goMain", &UIKakaoCalenderEvent::goMain);
  f.Ref("goSuccess", &UIKakaoCalenderEvent::goSuccess);
  f.Ref("goRegist", &UIKakaoCalenderEvent::goRegist);
  f.Ref("btnJoin", &UIKakaoCalenderEvent::btnJoin);
  f.Ref("btnRegistKakao", &UIKakaoCalenderEvent::btnRegistKakao);
  f.Ref("tglDontShow", &UIKakaoCalenderEvent::tglDontShow);
  f.Ref("btnClose", &UIKakaoCalenderEvent::btnClose);
}

void UIKakaoCalenderEvent::Awake() {
  BindButton(btnJoin, this, &UIKakaoCalenderEvent::OnButton_btnJoin);
  BindButton(btnRegistKakao, this, &UIKakaoCalenderEvent::OnButton_btnRegistKakao);
  BindButton(btnClose, this, &UIKakaoCalenderEvent::OnButton_btnClose);
  BindToggle(tglDontShow, this, &UIKakaoCalenderEvent::OnToggle_tglDontShow);
}

// "2024-05-01 00:00:00" gives "2024-05-01"; a text without a space comes back whole.
std::string UIKakaoCalenderEvent::DatePart(const std::string& dateTime) {
  const std::size_t space = dateTime.find(' ');
  return space == std::string::npos ? dateTime : dateTime.substr(0, space);
}

// 23 hours is about 0.96 days and gives 0, 36 hours is 1.5 days and gives 1. Truncation works
// toward zero on both sides, so a stored moment 12 hours in the future also gives 0.
int UIKakaoCalenderEvent::WholeDaysSince(engine::DateTime checked, engine::DateTime now) {
  return static_cast<int>(std::trunc((now - checked).TotalDays()));
}

void UIKakaoCalenderEvent::SetData(UISetting* setting) {
  _uiSetting = setting;
  const std::string start = DatePart(GD::GetStrConst(ConstanceKey::KAKAO_EVENT_START_DATE));
  const std::string end = DatePart(GD::GetStrConst(ConstanceKey::KAKAO_EVENT_END_DATE));
  if (lbDate) lbDate->SetText(Lt::text("KAKAO_EVENT_DATE_MESSAGE", start, end));
  if (lbCase01) lbCase01->SetText(Lt::text("KAKAO_EVENT_CASE", 1));
  if (lbCase02) lbCase02->SetText(Lt::text("KAKAO_EVENT_CASE", 2));
}

bool UIKakaoCalenderEvent::Open(bool isShowResult) {
  if (isShowResult) {
    // The page is chosen before the popup opens, and this path never looks at the stored date.
    ShowResultPage(true);
    UIPopup::Open();
    return true;
  }
  SaveData* save = Save();
  // Without save data the oldest date stands in, so the day count is far from 0 and the popup
  // opens.
  const engine::DateTime checked = save ? save->checkKakaoEventDate : engine::DateTime::MinValue;
  const engine::DateTime now = engine::DateTime::Now();
  const int days = WholeDaysSince(checked, now);
  engine::Debug::Log("Kakao event: now " + now.ToString() + ", don't-show-today used " + checked.ToString() +
                     ", " + std::to_string((now - checked).TotalDays()) + " days, " + std::to_string(days) + " whole");
  if (days == 0) return false;
  ChangeState(State::Main);
  UIPopup::Open();
  return true;
}

void UIKakaoCalenderEvent::ShowResultPage(bool isSuccess) {
  if (lbTitle) lbTitle->SetText(Lt::text(isSuccess ? "KAKAO_EVENT_SUCCESS" : "KAKAO_EVENT_FAIL"));
  if (lbDesc) lbDesc->SetText(Lt::text(isSuccess ? "KAKAO_SUCCESS_MESSAGE" : "KAKAO_FAIL_MESSAGE"));
  ChangeState(State::Result);
}

// Every page is set on each call, so switching needs no knowledge of the page shown before.
void UIKakaoCalenderEvent::ChangeState(State state) {
  _state = state;
  if (goMain) goMain->SetActive(state == State::Main);
  if (goSuccess) goSuccess->SetActive(state == State::Result);
  if (goRegist) goRegist->SetActive(state == State::Regist);
}

// A popup that is already active just changes page. A hidden one has to pass the day check in
// Open(false) first; that call selects the main page, which ShowResultPage() then replaces, so the
// order matters.
void UIKakaoCalenderEvent::ShowConnectResult(bool isSuccess) {
  if (!gameObject()->activeSelf() && !Open(false)) return;
  ShowResultPage(isSuccess);
}

void UIKakaoCalenderEvent::OnButton_btnJoin() {
  SaveData* save = Save();
  // A guest sees the register page first, and its button continues to the linking; any other
  // sign-in kind goes there directly.
  if (save && save->loginType == LoginType::Guest) {
    ChangeState(State::Regist);
    return;
  }
  OnButton_btnRegistKakao();
}

void UIKakaoCalenderEvent::OnButton_btnRegistKakao() {
  // The settings' Kakao linking runs with the settings closed; it shows its result here.
  if (UISetting* setting = _uiSetting.get()) setting->OnButton_btnKakaoConn();
}

void UIKakaoCalenderEvent::OnToggle_tglDontShow(bool) {
  if (SaveData* save = Save()) {
    // Open(false) measures its whole days from this moment.
    save->checkKakaoEventDate = engine::DateTime::Now();
    save->Save();
  }
  Close();
}
