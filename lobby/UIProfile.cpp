/*
 * Edits the learner's nickname and picture and sends both in one set-profile request. Open fills
 * the controls from the profile record; the toggles and the gallery picker then settle _state and
 * _file, and CoEnter reads those two with the nickname to decide what to send. A successful answer
 * is written into that same record and handed to the board before the editor closes. Close then
 * uses the record's state to choose whether the board loads its posts or closes as well.
 */
#include "lobby/UIProfile.h"

#include <utility>

#include "account/ButtonBinding.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/Debug.h"
#include "net/GSConn.h"
#include "net/packets/JsonRead.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TextFormat.h"

using jsonread::ReplaceAll;

void UIProfile::DeclareFields(engine::FieldList<UIProfile>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("goAlready", &UIProfile::goAlready);
  f.Ref("imgProfile", &UIProfile::imgProfile);
  f.Ref("inpNick", &UIProfile::inpNick);
  f.Ref("tglDefMan", &UIProfile::tglDefMan);
  f.Ref("tglDefWoman", &UIProfile::tglDefWoman);
  f.Ref("tglCustom", &UIProfile::tglCustom);
  f.Ref("enterBtnRect", &UIProfile::enterBtnRect);
  f.Ref("lbNickLength", &UIProfile::lbNickLength);
  f.Ref("btnEnter", &UIProfile::btnEnter);
  f.Ref("btnChangeProfile", &UIProfile::btnChangeProfile);
  f.Ref("btnClose", &UIProfile::btnClose);
}

void UIProfile::Awake() {
  UIPopup::Awake();
  for (const engine::Ref<UICToggle>& toggle : {tglDefMan, tglDefWoman, tglCustom})
    BindToggle(toggle, this, &UIProfile::OnToggle_tglProfile);
  BindButton(btnEnter, this, &UIProfile::OnButton_btnEnter);
  BindButton(btnChangeProfile, this, &UIProfile::OnButton_btnChangeProfile);
  BindButton(btnClose, this, &UIProfile::Close);
  if (UICInputField* input = inpNick.get()) {
    // Removing before adding keeps the handler registered once even if Awake runs again.
    input->onValueChanged.Remove(this, &UIProfile::OnInputField_inpOnChanged);
    input->onValueChanged.Add(this, &UIProfile::OnInputField_inpOnChanged);
  }
}

void UIProfile::SetData(StudyTalkBoard* board) {
  _uiParent = dynamic_cast<engine::Component*>(board);
  _strMaxLength = Lt::text("NICK_MAX_LENGTH");
}

// Casts back from the component handle on each call, so the result is null once the board is gone
// or before SetData has run. Callers test for that.
StudyTalkBoard* UIProfile::board() const { return dynamic_cast<StudyTalkBoard*>(_uiParent.get()); }

// A learner without a profile yet (no record, or state None) starts from the man picture, so
// _state is not left at None, which CoEnter refuses to send.
ProfileState UIProfile::ProfileOrDefault() const {
  const ProfileState state = _data ? _data->state : ProfileState::None;
  return state == ProfileState::None ? ProfileState::Def_man : state;
}

// Counts code points, not bytes, so a multi-byte letter counts as one. A template that cannot be
// formatted falls back to the bare number.
void UIProfile::SetNickLength(const std::string& text) {
  if (!lbNickLength) return;
  const std::string count = std::to_string(engine::Utf8::CountCodePoints(text));
  try {
    lbNickLength->SetText(TextFormat::Format(_strMaxLength, {count}));
  } catch (const TextFormatError&) {
    lbNickLength->SetText(count);
  }
}

void UIProfile::Open(std::shared_ptr<SC_GetProfile> profile) {
  if (!profile) throw newException("profile == null");
  UIPopup::Open();
  _data = std::move(profile);
  // A picture picked for an earlier opening is not this profile's.
  _file.clear();
  SetNickLength(inpNick ? inpNick->text() : std::string());
  _prevNick = _data->nick;
  if (inpNick) inpNick->SetText(_data->nick);
  if (goAlready) goAlready->SetActive(false);

  // A load still running from an earlier opening would otherwise end later and act on this
  // profile's picture.
  StopRoutine(_pictureLoad);
  if (_data->hasCustomImage) {
    // The address can carry JSON's escaped slashes: "a\/b.png" becomes "a/b.png".
    _pictureLoad = DownloadImage(ReplaceAll(_data->imgPath, "\\/", "/"), imgProfile, false, "", true,
                                 [this](bool loaded) { OnProfileLoaded(loaded); });
  } else if (imgProfile) {
    imgProfile->gameObject()->SetActive(false);
  }

  UICToggle* toggle = _data->state == ProfileState::Custom      ? tglCustom.get()
                      : _data->state == ProfileState::Def_woman ? tglDefWoman.get()
                                                                : tglDefMan.get();
  // A toggle that is already on has no change to report, so _state is set directly; otherwise it
  // is left to the toggle's handler.
  if (toggle && !toggle->isOn())
    toggle->SetIsOn(true);
  else
    _state = ProfileOrDefault();
}

void UIProfile::Close() {
  if (StudyTalkBoard* parent = board()) {
    auto* owner = dynamic_cast<engine::Behaviour*>(_uiParent.get());
    if (_data && _data->state != ProfileState::None) {
      // Started on the board, not on this popup, which closes right after. With no profile made,
      // the other branch closes the whole board, since it has nothing to load for.
      if (owner) owner->StartRoutine(parent->LoadCommunityData());
    } else {
      parent->Close();
    }
  }
  UIPopup::Close();
}

void UIProfile::OnToggle_tglProfile(bool isOn) {
  if (!isOn) return;
  UICToggle* tapped = UICToggle::current;
  // Only a toggle of this editor that was tapped decides the state by its toggleValue. A change
  // made from code, as in Open, falls through to the profile's own state and does not open the
  // gallery.
  if (tapped && (tapped == tglDefMan.get() || tapped == tglDefWoman.get() || tapped == tglCustom.get())) {
    _state = static_cast<ProfileState>(tapped->toggleValue);
    if (_state == ProfileState::Custom) OnButton_btnChangeProfile();
    return;
  }
  _state = ProfileOrDefault();
}

void UIProfile::OnButton_btnChangeProfile() {
  Model* model = _model();
  MobileManager* mobile = model ? model->mobileManager() : nullptr;
  if (!mobile) {
    engine::Debug::LogWarning("No platform bridge: the gallery cannot open");
    return;
  }
  engine::Ref<UIProfile> self(this);
  // The picker answers later, perhaps when the editor no longer exists; the weak handle then drops
  // the answer.
  mobile->LoadPicture([self](std::string path) {
    if (UIProfile* editor = self.get()) editor->OnPicked(path);
  });
}

void UIProfile::OnPicked(const std::string& path) {
  if (path.empty()) {
    engine::Debug::Log("path is null!!!!");
    return;
  }
  _file = ReplaceAll(path, "\\/", "/");
  // Stops the profile's download or an earlier pick, which could finish after this one and replace
  // the newer picture.
  StopRoutine(_pictureLoad);
  _pictureLoad = StartRoutine(LoadPicked(_file));
}

engine::Routine UIProfile::LoadPicked(std::string path) {
  // Lives in the routine's frame, so the reference the callback holds stays valid across the wait.
  bool failed = false;
  co_await ImageCache::SetDownLoadedImage(std::move(path), imgProfile, engine::Vector2::zero(), false,
                                          SizeFixType::NONE, [&failed] { failed = true; });
  if (failed)
    LoadFail();
  else
    ResizeProfile();
}

void UIProfile::OnProfileLoaded(bool loaded) {
  if (loaded)
    ResizeProfile();
  else
    LoadFail();
}

engine::Vector2 UIProfile::FitProfileSize(engine::Vector2 sprite) {
  engine::Vector2 size{DefProfileSize, DefProfileSize};
  // A failed load can leave a sprite without pixels; it keeps the default size.
  if (sprite.x <= 0 || sprite.y <= 0) return size;
  // The shorter side stays 138 and the longer grows in proportion: 200 x 100 gives 276 x 138, and
  // 100 x 200 gives 138 x 276.
  if (sprite.x > sprite.y)
    size.x = sprite.x / sprite.y * DefProfileSize;
  else if (sprite.x < sprite.y)
    size.y = sprite.y / sprite.x * DefProfileSize;
  return size;
}

void UIProfile::ResizeProfile() {
  engine::Image* image = imgProfile.get();
  if (!image) return;
  const std::shared_ptr<engine::Sprite>& sprite = image->sprite();
  const engine::Vector2 size = FitProfileSize(sprite ? sprite->size() : engine::Vector2{});
  if (engine::RectTransform* rect = image->rectTransform()) {
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  }
}

void UIProfile::LoadFail() {
  engine::Debug::Log("Profile Load Fail!!");
  if (imgProfile) imgProfile->gameObject()->SetActive(false);
  // The picture that failed is not sent, and the default picture shown is the one sent.
  _file.clear();
  if (UICToggle* man = tglDefMan.get(); man && !man->isOn()) man->SetIsOn(true);
  // Set after the toggle, so Def_man stands whatever the toggle's handler stored.
  _state = ProfileState::Def_man;
}

void UIProfile::OnInputField_inpOnChanged(const std::string& text) {
  if (goAlready) goAlready->SetActive(false);
  SetNickLength(text);
  if (engine::Utf8::CountCodePoints(text) > static_cast<std::size_t>(MaxTextLength) && inpNick)
    inpNick->SetText(engine::Utf8::Truncate(text, MaxTextLength));
}

void UIProfile::OnButton_btnEnter() {
  // A second press while a request is under way is ignored, so the profile is not sent twice.
  if (_entering.IsRunning()) return;
  _entering = StartRoutine(CoEnter());
}

engine::Routine UIProfile::CoEnter() {
  const std::string nick = inpNick ? inpNick->text() : std::string();
  if (_state == ProfileState::None || nick.empty()) co_return;
  // Custom without a newly picked file means the picture on the server stays. With the old
  // nickname too there is nothing to send and the editor just closes; with a new nickname the
  // request goes out as NotChange.
  if (_state == ProfileState::Custom && _file.empty()) _state = ProfileState::NotChange;
  if (nick == _prevNick && _state == ProfileState::NotChange) {
    Close();
    co_return;
  }
  if (engine::Utf8::CountCodePoints(nick) > static_cast<std::size_t>(MaxTextLength)) {
    Alert::Show(Lt::text("NOTICE"), Lt::text("NOTICE_CHARACTER", MaxTextLength), AlertType::Yes, "im_alert");
    co_return;
  }
  GSConn* conn = _gsConn();
  if (!conn) co_return;
  // Only a custom picture goes up; a default one must not replace it on the server.
  const std::string file = _state == ProfileState::Custom ? _file : std::string();
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_SetProfile>(_state, file, nick));
  co_await waiter->WaitForPacket();
  const bool failed = waiter->isError();
  std::shared_ptr<SC_SetProfile> reply = waiter->GetPacket<SC_SetProfile>();
  if (failed || !reply) {
    // A nickname already taken gets its own mark, and the editor stays open with the input kept so
    // that another can be tried.
    if (reply && reply->errCode == SC_SetProfile::kAlreadyNickname && goAlready) goAlready->SetActive(true);
    co_return;
  }
  // The answer is merged before Close, because Close reads _data->state to choose between loading
  // the board and closing it.
  if (_data) _data->SetData(*reply);
  if (StudyTalkBoard* parent = board()) parent->SetProfile(_data);
  Close();
}

void UIProfile::ChangeBtnY(float height) {
  engine::RectTransform* button = enterBtnRect.get();
  engine::RectTransform* own = rectTransform();
  if (!button || !own) return;
  // Measured from the middle of the screen and shifted by half the popup's own height. A keyboard
  // of 300 on a screen of 1280 with a popup 1000 high gives 300 - 640 + 500 = 160.
  const float y = height - _screenSize().y / 2 + own->rect().height / 2;
  engine::Debug::Log("ChangeBtnY height " + std::to_string(height) + " y " + std::to_string(y));
  engine::Vector3 position = button->localPosition();
  position.y = y;
  button->SetLocalPosition(position);
}
