#pragma once

#include <span>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "ui/UIComponent.h"

// How a popup leaves the screen.
enum class PopupAnimType { None = 0, Scale = 1, Position = 2 };

inline std::span<const engine::EnumName<PopupAnimType>> EnumNames(PopupAnimType) {
  static constexpr engine::EnumName<PopupAnimType> names[] = {
      {"None", PopupAnimType::None}, {"Scale", PopupAnimType::Scale}, {"Position", PopupAnimType::Position}};
  return names;
}

// Base of every popup. Open popups are kept in one list, last opened on top, which the back key
// walks. Opening is immediate; closing hides at once, shrinks the window or slides the popup down
// by one screen height, both in 0.25 s behind the overlay's input blocker.
class UIPopup : public UIComponent {
  ENGINE_COMPONENT(UIPopup)
 public:
  static constexpr float kCloseSeconds = 0.25f;

  static void DeclareFields(engine::FieldList<UIPopup>& f);

  PopupAnimType popupAnimType = PopupAnimType::None;
  // The window the scale animation shrinks.
  engine::Ref<engine::GameObject> goWindow;
  // Raised at the start of every close, while the popup is still listed.
  engine::Event<> OnClose;

  // Lists the popup on top, shows it at its resting scale and place, and returns it.
  virtual UIPopup* Open();
  virtual engine::Routine OpenAnim();
  virtual void Close();
  virtual engine::Routine CloseAnim();
  engine::Routine ScaleClose();
  engine::Routine PositionClose();

  // Closes the top popup; false when none is open.
  static bool ClosePopup();
  // Forgets every open popup without closing any (a scene switch).
  static void ClearPopup();
  // The open popups, bottom first; destroyed ones are left out.
  static std::vector<UIPopup*> openPopups();

  // Whether a close animation is running.
  bool isClosing() const { return closing_.IsRunning(); }

  bool WantsUpdate() const override { return false; }

 protected:
  static std::vector<engine::Ref<UIPopup>>& _openPopups();
  // Removes the first listing of this popup, if any.
  void Unlist();

 private:
  engine::Routine CloseAnimAndHide();
  // Stops a close animation and puts the window and the popup back where they rest.
  void RestoreRest();

  engine::RoutineHandle closing_;
  engine::Tween closeTween_;
  bool hasRest_ = false;
  engine::Vector3 restWindowScale_{1, 1, 1};
  engine::Vector3 restPosition_{};
};
