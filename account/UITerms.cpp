/*
 * Runs the terms popup, from the toggles the learner switches to the agreement JSON handed to
 * whoever opened it. The toggle handlers keep the all-agree toggle and the three single ones in
 * step and repaint the continue button. That paint is only a hint: the press itself checks the
 * required terms again. Open installs the handler and Close removes it, so the answer has to go
 * out before the popup closes.
 */
#include "account/UITerms.h"

#include <utility>

#include "account/ButtonBinding.h"
#include "app/HardCode.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Debug.h"
#include "net/Address.h"
#include "ui/Utils.h"

namespace {

// A toggle that is not assigned counts as off, so a missing required toggle makes AddAgreements
// refuse.
bool IsOn(const engine::Ref<UICToggle>& toggle) { return toggle && toggle->isOn(); }

}  // namespace

void UITerms::DeclareFields(engine::FieldList<UITerms>& f) {
  UIPopup::DeclareFields(f);
  f.Add("BTN_T_COLOR", &UITerms::BTN_T_COLOR);
  f.Add("BTN_F_COLOR", &UITerms::BTN_F_COLOR);
  f.Add("LB_F_COLOR", &UITerms::LB_F_COLOR);
  f.Ref("tglAllAgree", &UITerms::tglAllAgree);
  f.Ref("tglUse", &UITerms::tglUse);
  f.Ref("tglPersonal", &UITerms::tglPersonal);
  f.Ref("tglMarketing", &UITerms::tglMarketing);
  f.Ref("btnContinue", &UITerms::btnContinue);
  f.Ref("btnUseTerms", &UITerms::btnUseTerms);
  f.Ref("btnPersonalTerms", &UITerms::btnPersonalTerms);
  f.Ref("btnMarketing", &UITerms::btnMarketing);
  f.Ref("btnClose", &UITerms::btnClose);
}

bool UITerms::AddAgreements(bool use, bool privacy, bool marketing, JSONObject& json) {
  // Both required terms are checked before the first write, so a refusal cannot leave json half
  // filled. With both off, only this first message is logged.
  if (!use) {
    engine::Debug::Log("이용약관을 수락 해주세요");
    return false;
  }
  if (!privacy) {
    engine::Debug::Log("개인정보 보호정책을 수락 해주세요");
    return false;
  }
  json.SetNumber("AGREE_PLAY", HardCode::TERMS_AGREE);
  json.SetNumber("AGREE_PRIVACY", HardCode::TERMS_AGREE);
  // Marketing is optional: when it is off its key is left out and the call still succeeds, so
  // (true, true, false) writes two keys and returns true.
  if (marketing)
    json.SetNumber("AGREE_MARKETING", HardCode::TERMS_AGREE);
  else
    engine::Debug::Log("마켓팅 수신동의 하지 않으면 각종 이벤트, 프로모션 정보를 받을 수 없습니다.");
  return true;
}

void UITerms::ApplyAllAgree(bool on, UICToggle* use, UICToggle* privacy, UICToggle* marketing) {
  if (!use || !privacy || !marketing) return;
  // The all-on test keeps a single change from spreading. If the learner switches off only the
  // privacy term, OnToggle_tglAgree clears the all-agree toggle; should that change come back here
  // with on false, allOn is already false and the other two terms stay on.
  const bool allOn = use->isOn() && privacy->isOn() && marketing->isOn();
  if (on && !allOn) {
    use->SetIsOn(true);
    privacy->SetIsOn(true);
    marketing->SetIsOn(true);
  } else if (!on && allOn) {
    use->SetIsOn(false);
    privacy->SetIsOn(false);
    marketing->SetIsOn(false);
  }
}

void UITerms::Awake() {
  BindButton(btnContinue, this, &UITerms::OnButton_btnAgree);
  BindButton(btnUseTerms, this, &UITerms::OnButton_btnUseTerms);
  BindButton(btnPersonalTerms, this, &UITerms::OnButton_btnPersonalTerms);
  BindButton(btnMarketing, this, &UITerms::OnButton_btnMarketing);
  BindButton(btnClose, this, &UITerms::OnButton_btnClose);
  BindToggle(tglAllAgree, this, &UITerms::OnToggle_tglAllAgree);
  // The three single toggles share one handler, which rereads their states instead of being told
  // which one changed.
  BindToggle(tglUse, this, &UITerms::OnToggle_tglAgree);
  BindToggle(tglPersonal, this, &UITerms::OnToggle_tglAgree);
  BindToggle(tglMarketing, this, &UITerms::OnToggle_tglAgree);
  PaintContinue();
}

void UITerms::OnDestroy() { OnAgree.Clear(); }

void UITerms::Open(AgreeHandler onAgree) {
  UIPopup::Open();
  // Clearing first leaves at most one handler per opening, so an earlier opener cannot receive
  // this answer. An empty handler is not added.
  OnAgree.Clear();
  if (onAgree) OnAgree.Add(std::move(onAgree));
  // AddAgreements only adds keys, so without a fresh object a marketing consent from an earlier
  // opening would remain in the next answer.
  _agreeJson = JSONObject();
  PaintContinue();
}

void UITerms::Close() {
  // The terms are switched off on closing, so consent given in one opening does not carry over to
  // the next.
  for (const auto* toggle : {&tglUse, &tglPersonal, &tglMarketing})
    if (*toggle) (*toggle)->SetIsOn(false);
  OnAgree.Clear();
  UIPopup::Close();
}

void UITerms::OnButton_btnAgree() {
  if (!AddAgreements(IsOn(tglUse), IsOn(tglPersonal), IsOn(tglMarketing), _agreeJson)) return;
  // Closing drops the handlers, so the answer goes out first over a copy.
  const JSONObject agreement = _agreeJson;
  OnAgree.Invoke(agreement);
  Close();
}

void UITerms::OnButton_btnUseTerms() { Utils::OpenWebPage(Address::termsPlayUri); }
void UITerms::OnButton_btnPersonalTerms() { Utils::OpenWebPage(Address::termsPrivacyUri); }
void UITerms::OnButton_btnMarketing() { Utils::OpenWebPage(Address::termsMarketingUri); }
void UITerms::OnButton_btnClose() { Close(); }

void UITerms::OnToggle_tglAllAgree(bool on) {
  ApplyAllAgree(on, tglUse.get(), tglPersonal.get(), tglMarketing.get());
}

void UITerms::OnToggle_tglAgree(bool on) {
  // One term going off is enough to clear all-agree, while setting it takes all three terms on.
  if (!on) {
    if (tglAllAgree) tglAllAgree->SetIsOn(false);
  } else if (IsOn(tglUse) && IsOn(tglPersonal) && IsOn(tglMarketing) && tglAllAgree) {
    tglAllAgree->SetIsOn(true);
  }
  PaintContinue();
}

void UITerms::PaintContinue() {
  UICButton* button = btnContinue.get();
  if (!button) return;
  // Marketing is left out because continuing does not depend on it.
  const bool ready = IsOn(tglUse) && IsOn(tglPersonal);
  if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(ready ? BTN_T_COLOR : BTN_F_COLOR);
  if (auto* label = button->GetComponentInChildren<engine::Text>(true))
    label->SetColor(ready ? engine::Color::white() : LB_F_COLOR);
}
