/*
 * Keeps the colour of one seek bar segment in step with its playback: white at first, one colour
 * while listening and another once listened to. A tap recolours the segment and passes it to the
 * subscribers of OnSelectAudio, which do the playing.
 */
#include "book/activities/UIAudioActiSeekBarItem.h"

#include "account/ButtonBinding.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/GameObject.h"

void UIAudioActiSeekBarItem::DeclareFields(engine::FieldList<UIAudioActiSeekBarItem>& f) {
  f.Ref("btnAudio", &UIAudioActiSeekBarItem::btnAudio);
  f.Ref("goLine", &UIAudioActiSeekBarItem::goLine);
}

void UIAudioActiSeekBarItem::Awake() { BindButton(btnAudio, this, &UIAudioActiSeekBarItem::OnButton_btnAudio); }

engine::Color UIAudioActiSeekBarItem::color() const {
  auto* image = btnAudio ? dynamic_cast<engine::Graphic*>(btnAudio->targetGraphic()) : nullptr;
  // Without a button or a graphic the default colour is returned.
  return image ? image->color() : engine::Color{};
}

void UIAudioActiSeekBarItem::SetData(std::shared_ptr<ASWord> sentence) {
  _data = std::move(sentence);
  Init();
}

void UIAudioActiSeekBarItem::Init() {
  // Forgets the earlier listening, so a reused segment starts out white.
  _isComplete = false;
  if (goLine) goLine->SetActive(true);
  SetBtnAudioColor(engine::Color{1, 1, 1, 1});
}

void UIAudioActiSeekBarItem::SetState(bool didComplete) {
  // A segment once completed keeps the listened colour when tapped again, until Init resets it.
  SetBtnAudioColor(_isComplete || didComplete ? ColListened : ColListening);
}

void UIAudioActiSeekBarItem::OnPlayComplete() {
  _isComplete = true;
  SetBtnAudioColor(ColListened);
}

void UIAudioActiSeekBarItem::OnButton_btnAudio() { PlaySound(); }

void UIAudioActiSeekBarItem::PlaySound() {
  // Coloured before the event, so a colour set by a subscriber stays.
  SetState(false);
  OnSelectAudio.Invoke(this);
}

void UIAudioActiSeekBarItem::SetBtnAudioColor(engine::Color color) {
  if (!btnAudio) return;
  if (auto* image = dynamic_cast<engine::Graphic*>(btnAudio->targetGraphic())) image->SetColor(color);
}

void UIAudioActiSeekBarItem::Return() {
  // The next screen that borrows the segment subscribes afresh.
  OnSelectAudio.Clear();
  ObjPoolItem::Return();
}
