#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off (each raises its
// own value change). Without allowSwitchOff one stays on: the on toggle cannot be turned off by
// itself, and when the group starts with none on, its first toggle is turned on.
class ToggleGroup : public Behaviour {
  ENGINE_COMPONENT(ToggleGroup)

 public:
  static void DeclareFields(FieldList<ToggleGroup>& f);

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

  // Toggles join while they are active and enabled, in the order they joined.
  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every toggle of the group but t off; with sendCallback false they stay silent.
  void NotifyToggleOn(Toggle* t, bool sendCallback = true);
  void SetAllTogglesOff(bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  std::vector<Toggle*> toggles() const;
  // One on when switching off is not allowed, never more than one on.
  void EnsureValidState();

  bool WantsUpdate() const override { return false; }
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
