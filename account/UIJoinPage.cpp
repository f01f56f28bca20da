#include "account/UIJoinPage.h"

#include <memory>
#include <utility>

#include "account/ButtonBinding.h"
#include "account/UITerms.h"
#include "app/AT.h"
#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/gui/Input.h"
#include "engine/gui/Utf8.h"
#include "net/Ask.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace {

constexpr std::size_t kMinPasswordLength = 8;

std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TextOf(const engine::Ref<UICInputField>& field) { return field ? field->text() : std::string(); }

}  // namespace

void UIJoinPage::DeclareFields(engine::FieldList<UIJoinPage>& f) {
  UIPopup::DeclareFields(f);
  f.Add("COMPLE_JOIN_WAIT_TIME", &UIJoinPage::COMPLE_JOIN_WAIT_TIME);
  f.Add("NOTI_COLOR", &UIJoinPage::NOTI_COLOR);
  f.Add("DEFAULT_LB_COLOR", &UIJoinPage::DEFAULT_LB_COLOR);
  f.Add("DEFAULT_LINE_COLOR", &UIJoinPage::DEFAULT_LINE_COLOR);
  f.Ref("goInfo", &UIJoinPage::goInfo);
  f.Ref("goTerms", &UIJoinPage::goTerms);
  f.Ref("goComplete", &UIJoinPage::goComplete);
  f.Ref("lbId", &UIJoinPage::lbId);
  f.Ref("lbPassword", &UIJoinPage::lbPassword);
  f.Ref("lbPwConf", &UIJoinPage::lbPwConf);
  f.Ref("lbPhone", &UIJoinPage::lbPhone);
  f.Ref("lbIdNoti", &UIJoinPage::lbIdNoti);
  f.Ref("lbPwNoti", &UIJoinPage::lbPwNoti);
  f.Ref("lbPwConfNoti", &UIJoinPage::lbPwConfNoti);
  f.Ref("lbPhoneNoti", &UIJoinPage::lbPhoneNoti);
  f.Ref("inpId", &UIJoinPage::inpId);
  f.Ref("inpPw", &UIJoinPage::inpPw);
  f.Ref("inpPwConf", &UIJoinPage::inpPwConf);
  f.Ref("inpPhone", &UIJoinPage::inpPhone);
  f.Ref("imgIdLine", &UIJoinPage::imgIdLine);
  f.Ref("imgPwLine", &UIJoinPage::imgPwLine);
  f.Ref("imgPwConfLine", &UIJoinPage::imgPwConfLine);
  f.Ref("imgPhoneLine", &UIJoinPage::imgPhoneLine);
  f.Ref("tglAllAgree", &UIJoinPage::tglAllAgree);
  f.Ref("tglUse", &UIJoinPage::tglUse);
  f.Ref("tglPrivate", &UIJoinPage::tglPrivate);
  f.Ref("tglMarketing", &UIJoinPage::tglMarketing);
  f.Ref("btnPrev", &UIJoinPage::btnPrev);
  f.Ref("btnNext", &UIJoinPage::btnNext);
  f.Ref("uiJoinSteperList", &UIJoinPage::uiJoinSteperList);
  f.Ref("btnUseTerms", &UIJoinPage::btnUseTerms);
  f.Ref("btnPersonalTerms", &UIJoinPage::btnPersonalTerms);
  f.Ref("btnMarketing", &UIJoinPage::btnMarketing);
}

void UIJoinPage::Awake() {
  BindButton(btnPrev, this, &UIJoinPage::OnButton_btnPrev);
  BindButton(btnNext, this, &UIJoinPage::OnButton_btnNext);
  BindButton(btnUseTerms, this, &UIJoinPage::OnButton_btnUseTerms);
  BindButton(btnPersonalTerms, this, &UIJoinPage::OnButton_btnPersonalTerms);
  BindButton(btnMarketing, this, &UIJoinPage::OnButton_btnMarketing);
  BindToggle(tglAllAgree, this, &UIJoinPage::OnToggle_tglAllAgree);
  BindToggle(tglUse, this, &UIJoinPage::OnToggle_tglAgree);
  BindToggle(tglPrivate, this, &UIJoinPage::OnToggle_tglAgree);
  BindToggle(tglMarketing, this, &UIJoinPage::OnToggle_tglAgree);
}

void UIJoinPage::SetData(SuccessHandler onSuccess) {
  OnSuccess = std::move(onSuccess);
  int number = 1;
  for (const auto& steper : uiJoinSteperList)
    if (steper) steper->SetData(number++);
}

UIPopup* UIJoinPage::Open() {
  UIPopup::Open();
  _curStep = 1;
  SetStep();
  return this;
}

void UIJoinPage::Close() {
  if (_dontClose) return;
  UIPopup::Close();
}

void UIJoinPage::SetStep() {
  for (const auto& steper : uiJoinSteperList)
    if (steper) steper->SetStep(_curStep);
  auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  switch (_curStep) {
    case 1:
      show(goInfo, true);
      show(goTerms, false);
      show(goComplete, false);
      // Shown again: a wizard reopened after its confirmation would have no way on.
      if (btnNext) btnNext->gameObject()->SetActive(true);
      if (btnPrev) btnPrev->gameObject()->SetActive(true);
      break;
    case 2:
      _agreeJson = JSONObject();
      show(goTerms, true);
      show(goInfo, false);
      show(goComplete, false);
      if (btnNext) btnNext->gameObject()->SetActive(true);
      if (btnPrev) btnPrev->gameObject()->SetActive(true);
      break;
    case 3:
      _dontClose = true;
      show(goComplete, true);
      show(goInfo, false);
      show(goTerms, false);
      if (btnNext) btnNext->gameObject()->SetActive(false);
      if (btnPrev) btnPrev->gameObject()->SetActive(false);
      StartRoutine(LastStep());
      break;
    default:
      break;
  }
}

std::vector<UICInputField*> UIJoinPage::Fields() const {
  return {inpId.get(), inpPw.get(), inpPwConf.get(), inpPhone.get()};
}

UICInputField* UIJoinPage::EditedField() const {
  for (UICInputField* field : Fields())
    if (field && field->isFocused()) return field;
  return nullptr;
}

void UIJoinPage::Update() {
  // A field that was not being edited last frame and is now has just been selected.
  const std::vector<UICInputField*> fields = Fields();
  void (UIJoinPage::*resets[4])() = {&UIJoinPage::OnInputFieldSelect_inpIdReset,
                                     &UIJoinPage::OnInputFieldSelect_inpPwReset,
                                     &UIJoinPage::OnInputFieldSelect_inpPwConfReset,
                                     &UIJoinPage::OnInputFieldSelect_inpPhoneReset};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool focused = fields[i] && fields[i]->isFocused();
    if (focused && !wasFocused_[i]) (this->*resets[i])();
    wasFocused_[i] = focused;
  }

  FindSelectInputField();
  if (engine::Input::GetKeyDown(engine::KeyCode::Return)) CurInputToNextSelect();
}

void UIJoinPage::FindSelectInputField() {
  for (UICInputField* field : {inpId.get(), inpPw.get(), inpPwConf.get()}) {
    if (field && field->isFocused()) {
      _curInputfield = field;
      return;
    }
  }
}

void UIJoinPage::MoveFocus(UICInputField* to) {
  if (!to) return;
  if (UICInputField* from = EditedField(); from && from != to) from->DeactivateInputField();
  to->ActivateInputField();
}

void UIJoinPage::CurInputToNextSelect() {
  UICInputField* cur = _curInputfield.get();
  if (!cur) return;
  if (cur == inpId.get())
    MoveFocus(inpPw.get());
  else if (cur == inpPw.get())
    MoveFocus(inpPwConf.get());
  else if (cur == inpPwConf.get())
    MoveFocus(inpPhone.get());
}

void UIJoinPage::NextSelect() {
  const std::vector<UICInputField*> fields = Fields();
  UICInputField* cur = EditedField();
  for (std::size_t i = 0; i + 1 < fields.size(); ++i)
    if (fields[i] == cur && cur) {
      MoveFocus(fields[i + 1]);
      return;
    }
}

void UIJoinPage::PrevSelect() {
  const std::vector<UICInputField*> fields = Fields();
  UICInputField* cur = EditedField();
  for (std::size_t i = 1; i < fields.size(); ++i)
    if (fields[i] == cur && cur) {
      MoveFocus(fields[i - 1]);
      return;
    }
}

void UIJoinPage::OnInputFieldSelect_inpIdReset() { InpNotiSetting(lbId.get(), lbIdNoti.get(), imgIdLine.get(), {}); }
void UIJoinPage::OnInputFieldSelect_inpPwReset() {
  InpNotiSetting(lbPassword.get(), lbPwNoti.get(), imgPwLine.get(), {});
}
void UIJoinPage::OnInputFieldSelect_inpPwConfReset() {
  InpNotiSetting(lbPwConf.get(), lbPwConfNoti.get(), imgPwConfLine.get(), {});
}
void UIJoinPage::OnInputFieldSelect_inpPhoneReset() {
  InpNotiSetting(lbPhone.get(), lbPhoneNoti.get(), imgPhoneLine.get(), {});
}

void UIJoinPage::InpNotiSetting(engine::Text* label, engine::Text* notice, engine::Image* underline,
                                const std::string& text) {
  const bool shown = !text.empty();
  if (notice) {
    notice->gameObject()->SetActive(shown);
    if (shown) notice->SetText(text);
  }
  if (label) label->SetColor(shown ? NOTI_COLOR : DEFAULT_LB_COLOR);
  if (underline) underline->SetColor(shown ? NOTI_COLOR : DEFAULT_LINE_COLOR);
}

bool UIJoinPage::CheckStep01() {
  if (inpId) inpId->SetText(TrimSpaces(inpId->text()));
  if (inpPhone) inpPhone->SetText(TrimSpaces(inpPhone->text()));
  const std::string email = TextOf(inpId);
  const std::string pw = TextOf(inpPw);
  const std::string pwConf = TextOf(inpPwConf);

  auto fail = [this](engine::Text* label, engine::Text* notice, engine::Image* line, const char* key) {
    InpNotiSetting(label, notice, line, Lt::text(key));
    return false;
  };
  if (email.empty()) return fail(lbId.get(), lbIdNoti.get(), imgIdLine.get(), "EMAILEMPTY");
  if (!Utils::IsAvailableEmailAddress(email))
    return fail(lbId.get(), lbIdNoti.get(), imgIdLine.get(), "NOT_USABLE_EMAIL_ADDRESS");
  if (pw.empty()) return fail(lbPassword.get(), lbPwNoti.get(), imgPwLine.get(), "PASSWORDEMPTY");
  if (pwConf.empty()) return fail(lbPwConf.get(), lbPwConfNoti.get(), imgPwConfLine.get(), "PASSWORDEMPTY");
  if (pw != pwConf) return fail(lbPwConf.get(), lbPwConfNoti.get(), imgPwConfLine.get(), "CHECK_PASSWORD");
  if (engine::Utf8::CountCodePoints(pw) < kMinPasswordLength)
    return fail(lbPassword.get(), lbPwNoti.get(), imgPwLine.get(), "PASSWORDERROR");
  if (TextOf(inpPhone).empty()) return fail(lbPhone.get(), lbPhoneNoti.get(), imgPhoneLine.get(), "PHONENUMEMPTY");
  return true;
}

bool UIJoinPage::CheckStep02() {
  // Built afresh at each try: a consent switched off after a failed request must not go out.
  _agreeJson = JSONObject();
  return UITerms::AddAgreements(tglUse && tglUse->isOn(), tglPrivate && tglPrivate->isOn(),
                                tglMarketing && tglMarketing->isOn(), _agreeJson);
}

void UIJoinPage::OnButton_btnUseTerms() { Utils::OpenWebPage(Address::termsPlayUri); }
void UIJoinPage::OnButton_btnPersonalTerms() { Utils::OpenWebPage(Address::termsPrivacyUri); }
void UIJoinPage::OnButton_btnMarketing() { Utils::OpenWebPage(Address::termsMarketingUri); }

void UIJoinPage::OnToggle_tglAllAgree(bool on) {
  UITerms::ApplyAllAgree(on, tglUse.get(), tglPrivate.get(), tglMarketing.get());
}

void UIJoinPage::OnToggle_tglAgree(bool on) {
  if (!tglAllAgree) return;
  if (!on) {
    tglAllAgree->SetIsOn(false);
    return;
  }
  if (tglUse && tglUse->isOn() && tglPrivate && tglPrivate->isOn() && tglMarketing && tglMarketing->isOn())
    tglAllAgree->SetIsOn(true);
}

void UIJoinPage::OnButton_btnNext() {
  switch (_curStep) {
    case 1:
      if (CheckStep01()) {
        _curStep = 2;
        SetStep();
      }
      break;
    case 2:
      if (CheckStep02()) StartRoutine(OnCS_EmailRegister());
      break;
    default:
      break;
  }
}

void UIJoinPage::OnButton_btnPrev() {
  if (_curStep > 1) {
    --_curStep;
    SetStep();
    return;
  }
  _curStep = 0;
  Close();
}

engine::Routine UIJoinPage::OnCS_EmailRegister() {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  const std::string email = TextOf(inpId);

  if (model->userInfo()) {
    auto req = std::make_shared<CS_UpdateAccount>();
    req->type = LoginType::Email;
    req->udid = email;
    req->email = email;
    req->pwd = TextOf(inpPw);
    req->phoneNum = TextOf(inpPhone);
    req->termsJson = _agreeJson;
    engine::Ref<PacketWaiter> waiter = conn->Send(req);
    co_await waiter->WaitForPacket();
    auto reply = waiter->GetPacket<SC_UpdateAccount>();
    if (!reply) co_return;
    if (reply->errCode == 105) {
      // The account-update reply leaves this code to its caller.
      reply->ShowError();
      co_return;
    }
    if (reply->errCode != 0 || reply->isError) co_return;
    if (auto user = Model::instance() ? Model::instance()->userInfo() : nullptr) user->OnSC_UpdateAccount(*reply);
    if (SaveData* saveData = Model::instance()->saveData()) saveData->SetLogin(LoginType::Email);
    AT::SendEvent(ATType::CHANGEOVER_SNS, {{"LoginType", LoginType::Email}});
    _isLinkAccount = true;
    _curStep = 3;
    SetStep();
    co_return;
  }

  auto req = std::make_shared<CS_Register>();
  req->type = LoginType::Email;
  req->uid = email;
  req->email = email;
  req->pw = TextOf(inpPw);
  req->phoneNum = TextOf(inpPhone);
  req->termsJson = _agreeJson;
  if (!co_await Ask<SC_Register>(req)) co_return;
  _isLinkAccount = false;
  _curStep = 3;
  SetStep();
}

engine::Routine UIJoinPage::LastStep() {
  co_await engine::Seconds(COMPLE_JOIN_WAIT_TIME);
  _dontClose = false;
  if (OnSuccess) OnSuccess(_isLinkAccount, TextOf(inpId), TextOf(inpPw));
}
