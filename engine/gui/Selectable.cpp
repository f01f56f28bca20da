/*
 * Turns pointer and selection events into one visible state and tints a graphic to match. Event
 * handlers only update flags and call EvaluateAndTransition, which derives the state, compares it
 * with the one last shown and hands a change to DoStateTransition. That picks a colour and reaches
 * the graphic through ApplyTint, at once or through a fade. Changes that arrive without a call,
 * such as a canvas group above being switched off, are caught in Update by comparing an epoch
 * counter.
 */
#include "engine/gui/Selectable.h"

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"

namespace engine {

void ColorBlock::DeclareFields(FieldList<ColorBlock>& f) {
  f.Add("normalColor", &ColorBlock::normalColor);
  f.Add("highlightedColor", &ColorBlock::highlightedColor);
  f.Add("pressedColor", &ColorBlock::pressedColor);
  f.Add("selectedColor", &ColorBlock::selectedColor);
  f.Add("disabledColor", &ColorBlock::disabledColor);
  f.Add("colorMultiplier", &ColorBlock::colorMultiplier);
  f.Add("fadeDuration", &ColorBlock::fadeDuration);
}

std::span<const EnumName<SelectableTransition>> EnumNames(SelectableTransition) {
  // Static, so the returned span stays valid after the call.
  static constexpr EnumName<SelectableTransition> names[] = {{"None", SelectableTransition::None},
                                                             {"ColorTint", SelectableTransition::ColorTint}};
  return names;
}

std::span<const EnumName<NavigationMode>> EnumNames(NavigationMode) {
  static constexpr EnumName<NavigationMode> names[] = {{"None", NavigationMode::None},
                                                       {"Automatic", NavigationMode::Automatic}};
  return names;
}

// interactable goes through its setter, so writing it also refreshes the look. The other entries
// are bound straight to their fields and show with the next transition.
void Selectable::DeclareFields(FieldList<Selectable>& f) {
  f.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  f.Ref("targetGraphic", &Selectable::targetGraphic_);
  f.Add("transition", &Selectable::transition_);
  f.Add("colors", &Selectable::colors_);
  f.Add("navigation", &Selectable::navigation_);
}

// The flag changes before the selection is dropped, so a handler run by that call already reads
// Disabled. Without a game object only the flag is stored.
void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    EventSystem* es = EventSystem::current();
    if (es && gameObject() && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  if (gameObject()) EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
  if (targetGraphic_.get() == g) return;
  targetGraphic_ = g;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.get()); }

void Selectable::SetTransition(SelectableTransition t) {
  if (transition_ == t) return;
  if (t == SelectableTransition::None) ApplyTint(Color::white());
  transition_ = t;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

// The order of the tests is the priority. A control that is both selected and under the pointer
// shows Selected, and a held one stays Pressed after the pointer leaves, since OnPointerExit does
// not clear pointerDown_.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable() && navigation_ != NavigationMode::None) Select();
  // Recorded even when the control is not interactable; Disabled outranks it, and Pressed appears
  // if the control becomes usable while still held.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition();
}

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

// OnDisable cleared the flags, so the selection is read back from the event system here. The look
// is set without a fade.
void Selectable::OnEnable() {
  EventSystem* es = EventSystem::current();
  hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  ForgetRead();
  // The fade must stop before the white tint is applied, or its next step would overwrite the
  // restored colour.
  fade_.Kill();
  if (transition_ == SelectableTransition::ColorTint) ApplyTint(Color::white());
  // Makes the next evaluation apply its state even if it equals shownState_.
  shown_ = false;
}

void Selectable::NoteRead() { readEpoch_ = Engine::inheritedEpoch(); }

void Selectable::ForgetRead() {
  readEpoch_ = 0;
  ResumeUpdate();
}

void Selectable::Update() {
  // The state reads this control's own fields, which change only in calls that re-read it, and
  // the groups above it, which change only with the epoch.
  if (!shown_ || readEpoch_ != Engine::inheritedEpoch()) {
    NoteRead();
    if (!shown_ || currentSelectionState() != shownState_) EvaluateAndTransition();
  }
  // Compared again because a transition, which subclasses can override, may itself move the epoch;
  // the control then stays awake for another look.
  if (shown_ && readEpoch_ == Engine::inheritedEpoch()) SkipUpdateUntilChanged(&Engine::inheritedEpoch());
}

// instant also forces a repeat of the same state, which is how new colours or a new graphic take
// effect while the state stands still. An inactive control only forgets its last read, and
// OnEnable evaluates it later.
void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) {
    ForgetRead();
    return;
  }
  NoteRead();
  SelectionState s = currentSelectionState();
  if (shown_ && s == shownState_ && !instant) return;
  shown_ = true;
  shownState_ = s;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ != SelectableTransition::ColorTint) return;
  Color target;
  switch (state) {
    case SelectionState::Normal: target = colors_.normalColor; break;
    case SelectionState::Highlighted: target = colors_.highlightedColor; break;
    case SelectionState::Pressed: target = colors_.pressedColor; break;
    case SelectionState::Selected: target = colors_.selectedColor; break;
    case SelectionState::Disabled: target = colors_.disabledColor; break;
  }
  float m = colors_.colorMultiplier;
  // The multiplier scales alpha too: the default disabled alpha of 0.502 with a multiplier of 0.5
  // becomes 0.251.
  target = Color(target.r * m, target.g * m, target.b * m, target.a * m);
  fade_.Kill();
  // Written as a negated comparison so that a NaN duration also takes the instant path.
  if (instant || !(colors_.fadeDuration > 0) || !targetGraphic_) {
    ApplyTint(target);
    return;
  }
  // Starts from the current tint, so a fade cut short by another state continues from the colour
  // on screen without a jump.
  fade_ = Tween::Value(tint_, target, colors_.fadeDuration, [this](Color c) { ApplyTint(c); })
              .SetEase(Ease::Linear)
              .SetUnscaledTime()
              .SetTarget(this);
}

void Selectable::ApplyTint(Color tint) {
  tint_ = tint;
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  // A colour someone else set since our last write is the graphic's own colour from now on.
  if (tinted_ != g || !(g->color() == written_)) baseColor_ = g->color();
  tinted_ = g;
  written_ = baseColor_ * tint;
  if (!(g->color() == written_)) g->SetColor(written_);
}

}  // namespace engine
