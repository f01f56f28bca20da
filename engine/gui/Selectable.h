#pragma once

#include <cstdint>
#include <span>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image;

// The tints a control gives its target graphic in each state. The graphic shows its own colour
// multiplied by the tint (times colorMultiplier), so a template's colour survives.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time

  static void DeclareFields(FieldList<ColorBlock>& f);
};

// Numbered as templates store them.
enum class SelectableTransition { None = 0, ColorTint = 1 };
std::span<const EnumName<SelectableTransition>> EnumNames(SelectableTransition);

// Whether a press selects the control (None: it is never selected by pointer or keys).
enum class NavigationMode { None = 0, Automatic = 3 };
std::span<const EnumName<NavigationMode>> EnumNames(NavigationMode);

// Base of the controls: whether it can be used, and how it looks in each state (normal, under
// the pointer, pressed, selected, disabled). A control cannot be used while it or a canvas group
// above it is not interactable.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  ENGINE_COMPONENT(Selectable)

 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  static void DeclareFields(FieldList<Selectable>& f);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable itself, and allowed by the canvas groups above. Not virtual: the shown state is
  // re-read only when the groups or the parents have changed (see Update).
  bool IsInteractable() const;

  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g);
  // The target graphic when it is an image.
  Image* image() const;
  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  NavigationMode navigation() const { return navigation_; }
  void SetNavigation(NavigationMode mode) { navigation_ = mode; }

  SelectionState currentSelectionState() const;
  bool IsPressed() const { return isActiveAndEnabled() && IsInteractable() && pointerDown_; }
  bool IsHighlighted() const { return isActiveAndEnabled() && IsInteractable() && pointerInside_; }
  // Makes this the selected object of the event system.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows changes that send no notice (a canvas group above turning non-interactable, a move
  // under another group). Final: it tells the frame loop to skip it while nothing changed.
  void Update() final;

 protected:
  // Shows a state; instant skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant = false);

 private:
  void ApplyTint(Color tint);
  // Update reads the state again only once a group or a parent changed since it was read.
  void NoteRead();
  void ForgetRead();

  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  NavigationMode navigation_ = NavigationMode::Automatic;

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
  // Engine::inheritedEpoch() when the shown state was last read (0: not read). Its own fields
  // change only in calls that read it again at once.
  std::uint64_t readEpoch_ = 0;

  // The tint: the graphic's own colour (as last seen) times the current tint is what it shows.
  Color tint_ = Color::white();
  Color baseColor_ = Color::white();
  Color written_ = Color::white();
  const Graphic* tinted_ = nullptr;  // the graphic written_ belongs to
  Tween fade_;
};

}  // namespace engine
