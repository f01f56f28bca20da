/*
 * A press on a low input starts a coroutine that waits for the keyboard, moves the parent, waits
 * for the keyboard to hide and moves the parent back. The press stores the threshold that the
 * coroutine later uses as the target height. The lifted flag tells disabling whether there is a
 * move to undo.
 */
#include "ui/MobileKeyboardManager.h"

#include "engine/device/Screen.h"
#include "engine/gui/TouchScreenKeyboard.h"

void MobileKeyboardManager::DeclareFields(engine::FieldList<MobileKeyboardManager>& f) {
  f.Ref("uiParent", &MobileKeyboardManager::uiParent);
}

void MobileKeyboardManager::OnPointerDown(engine::PointerEventData&) {
  _checkPos = static_cast<float>(engine::Screen::height() / 4);
  engine::RectTransform* rt = rectTransform();
  if (!rt || rt->anchoredPosition().y >= _checkPos) return;
  // One lift at a time: a second press while the keyboard is up starts it over.
  if (_lift.IsRunning()) StopRoutine(_lift);
  _lift = StartRoutine(CoLift());
}

engine::Routine MobileKeyboardManager::CoLift() {
  co_await engine::Until([] { return engine::TouchScreenKeyboard::visible(); });
  if (engine::RectTransform* parent = uiParent.get()) {
    engine::RectTransform* rt = rectTransform();
    const float y = rt ? rt->anchoredPosition().y : 0;
    // The position is set, not added to, so a restarted lift does not pile up: threshold 480 and
    // input at 100 give y 380.
    parent->SetAnchoredPosition({parent->anchoredPosition().x, _checkPos - y});
    _lifted = true;
  }
  co_await engine::Until([] { return !engine::TouchScreenKeyboard::visible(); });
  PutBack();
}

void MobileKeyboardManager::PutBack() {
  if (engine::RectTransform* parent = uiParent.get()) parent->SetAnchoredPosition({0, 0});
  _lifted = false;
}

void MobileKeyboardManager::OnDisable() {
  if (_lifted) PutBack();
  UIComponent::OnDisable();
}
