#include "engine/gui/Toggle.h"

namespace engine {

void Toggle::DeclareFields(FieldList<Toggle>& f) {
  Selectable::DeclareFields(f);
  f.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  f.Ref("group", &Toggle::group_);
  f.Ref("graphic", &Toggle::graphic_);
}

void Toggle::Set(bool on, bool sendCallback) {
  if (isOn_ == on) return;
  bool old = isOn_;
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  ShowGraphic();
  if (sendCallback && isOn_ != old) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
  Leave();
  group_ = g;
  if (isActiveAndEnabled()) Join();
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::Join() {
  ToggleGroup* g = group_.get();
  if (!g) return;
  g->RegisterToggle(this);
  joined_ = g;
  if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::Leave() {
  if (ToggleGroup* g = joined_.get()) g->UnregisterToggle(this);
  joined_.Reset();
}

void Toggle::InternalToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  Join();
  ShowGraphic();
}

void Toggle::OnDisable() {
  Leave();
  Selectable::OnDisable();
}

}  // namespace engine
