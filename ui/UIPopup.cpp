/*
 * Keeps the list of open popups and runs each popup's opening and closing. Open lists the popup,
 * undoes whatever an earlier close changed, then activates it. Close raises OnClose, takes the
 * popup off the list, and either hides it directly or saves its resting scale and position and
 * starts the animation routine, which hides it at the end. The saved values stay until RestoreRest
 * puts them back, so a finished close leaves the window shrunk or moved while it is hidden.
 */
#include "ui/UIPopup.h"

#include <algorithm>

#include "app/HBBehaviour.h"
#include "app/LoadingHold.h"
#include "engine/gui/Canvas.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Easing.h"

namespace {

// Without a goWindow the popup itself is scaled.
engine::Transform* WindowOf(const UIPopup& popup) {
  engine::GameObject* window = popup.goWindow.get();
  return window ? window->transform() : popup.transform();
}

}  // namespace

void UIPopup::DeclareFields(engine::FieldList<UIPopup>& f) {
  f.Add("popupAnimType", &UIPopup::popupAnimType);
  f.Ref("goWindow", &UIPopup::goWindow);
}

std::vector<engine::Ref<UIPopup>>& UIPopup::_openPopups() {
  static std::vector<engine::Ref<UIPopup>> popups;
  return popups;
}

std::vector<UIPopup*> UIPopup::openPopups() {
  std::vector<UIPopup*> out;
  for (const auto& p : _openPopups())
    if (p) out.push_back(p.get());
  return out;
}

void UIPopup::Unlist() {
  auto& popups = _openPopups();
  auto it = std::find_if(popups.begin(), popups.end(), [this](const engine::Ref<UIPopup>& p) { return p.get() == this; });
  if (it != popups.end()) popups.erase(it);
}

UIPopup* UIPopup::Open() {
  _openPopups().push_back(this);
  // Comes before activation so that a close still running is stopped. Reopened 0.1 s into a close,
  // the popup would otherwise be hidden when the 0.25 s ran out.
  RestoreRest();
  gameObject()->SetActive(true);
  if (gameObject()->activeInHierarchy()) StartRoutine(OpenAnim());
  return this;
}

engine::Routine UIPopup::OpenAnim() { co_return; }

void UIPopup::Close() {
  OnClose.Invoke();
  // Unlisted before the animation, so a ClosePopup call during it goes to the popup underneath.
  Unlist();
  // An inactive popup has nothing to animate and is hidden directly, whatever its animation type.
  if (popupAnimType == PopupAnimType::None || !gameObject()->activeInHierarchy()) {
    RestoreRest();
    gameObject()->SetActive(false);
    return;
  }
  // A second close while the first is animating lets the first one finish.
  if (closing_.IsRunning()) return;
  // Values already saved are kept: after a finished close the window may still be at scale 0, and
  // saving that would lose the real resting scale.
  if (!hasRest_) {
    restWindowScale_ = WindowOf(*this)->localScale();
    restPosition_ = transform()->localPosition();
    hasRest_ = true;
  }
  closing_ = StartRoutine(CloseAnimAndHide());
}

engine::Routine UIPopup::CloseAnimAndHide() {
  LoadingHold blocker(true);
  co_await CloseAnim();
  // Input is given back before the object is deactivated, not left until the routine ends.
  blocker.Release();
  gameObject()->SetActive(false);
}

engine::Routine UIPopup::CloseAnim() {
  if (popupAnimType == PopupAnimType::Scale)
    co_await ScaleClose();
  else if (popupAnimType == PopupAnimType::Position)
    co_await PositionClose();
}

engine::Routine UIPopup::ScaleClose() {
  engine::Transform* window = WindowOf(*this);
  window->SetLocalScale(hasRest_ ? restWindowScale_ : engine::Vector3{1, 1, 1});
  // Kept in closeTween_ so that RestoreRest can kill it midway.
  closeTween_ = engine::Tween::Scale(window, 0.0f, kCloseSeconds).SetEase(engine::Ease::OutBack, engine::Easing::kBackOvershoot);
  // Waits as long as the tween lasts, because the caller hides the popup as soon as this returns.
  co_await engine::Seconds(kCloseSeconds);
}

engine::Routine UIPopup::PositionClose() {
  engine::Transform* t = transform();
  engine::Vector3 rest = hasRest_ ? restPosition_ : t->localPosition();
  // Kept on purpose: it slides from where it rests down by one screen height in the parent's
  // units, so the popup leaves the screen whatever the canvas scale.
  float drop = static_cast<float>(engine::Canvas::screenHeight());
  if (engine::Transform* parent = t->parent()) {
    // With a screen height of 1080 and a parent scale of 0.5, the drop is 2160 local units. A
    // scale of zero or less would make the division meaningless, so the plain height is used.
    float ps = parent->lossyScale().y;
    if (ps > 0) drop /= ps;
  }
  engine::Vector3 out{rest.x, rest.y - drop, rest.z};
  t->SetLocalPosition(out);
  // From a resting y of 100 and a drop of 1080, y runs from 100 to -980 while x and z keep their
  // resting values.
  closeTween_ = engine::Tween::LocalMoveY(t, out.y, kCloseSeconds).From(rest.y).SetEase(engine::Ease::Linear);
  co_await engine::Seconds(kCloseSeconds);
}

// The routine and the tween are stopped before anything is written, or the tween could overwrite
// the restored values. With nothing saved, scale and position are left alone.
void UIPopup::RestoreRest() {
  if (closing_.IsRunning()) StopRoutine(closing_);
  closeTween_.Kill();
  if (!hasRest_) return;
  WindowOf(*this)->SetLocalScale(restWindowScale_);
  transform()->SetLocalPosition(restPosition_);
  hasRest_ = false;
}

// References to destroyed popups are dropped from the top first, so the call reaches the topmost
// popup that still exists.
bool UIPopup::ClosePopup() {
  auto& popups = _openPopups();
  while (!popups.empty() && !popups.back()) popups.pop_back();
  if (popups.empty()) return false;
  popups.back()->Close();
  return true;
}

void UIPopup::ClearPopup() { _openPopups().clear(); }
