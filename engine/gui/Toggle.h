#pragma once

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/ToggleGroup.h"
#include "engine/runtime/Event.h"

namespace engine {

// An on/off control. A click (or Return while selected) flips it; onValueChanged is raised with
// the new value whenever the value really changes, by a click or by SetIsOn. In a group, turning
// it on turns the group's others off, and the group may keep it from turning off. `graphic` (the
// check mark) is shown only while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  ENGINE_COMPONENT(Toggle)

 public:
  static void DeclareFields(FieldList<Toggle>& f);

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  // Changes the value (and the group's others) without raising any value change.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);

  Event<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Flips the value when the toggle can be used.
  void InternalToggle();

 private:
  void Set(bool on, bool sendCallback);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> joined_;  // the group it is registered with
  void Join();
  void Leave();
};

}  // namespace engine
