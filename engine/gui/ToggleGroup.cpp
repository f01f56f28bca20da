#include "engine/gui/ToggleGroup.h"

#include <algorithm>

#include "engine/gui/Toggle.h"

namespace engine {

void ToggleGroup::DeclareFields(FieldList<ToggleGroup>& f) { f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

void ToggleGroup::RegisterToggle(Toggle* t) {
  if (!t) return;
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
  // over a copy: a value-change handler may move toggles in or out of the group
  for (Toggle* t : toggles()) {
    if (t == on || !t->IsAlive()) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : toggles()) {
    if (!t->IsAlive()) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = keep;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> all = toggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !all.empty()) all.front()->SetIsOn(true);
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    for (std::size_t i = 1; i < on.size(); ++i) {
      // others were already turned off by the first one's group notice when it came on
      if (on[i]->IsAlive() && on[i]->isOn()) on[i]->SetIsOn(false);
    }
  }
}

}  // namespace engine
