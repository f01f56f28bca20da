/*
 * Switches the overlay's parts from a count of open shows: the first visible show starts one delay
 * routine for the backdrop, and the Hide that uses up the count stops it and turns everything off.
 */
#include "app/ScreenLoading.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

void ScreenLoading::DeclareFields(engine::FieldList<ScreenLoading>& f) {
  f.Ref("canvas", &ScreenLoading::canvas);
  f.Ref("imgModal", &ScreenLoading::imgModal);
  f.Ref("imgLoading", &ScreenLoading::imgLoading);
  f.Ref("goLb", &ScreenLoading::goLb);
}

void ScreenLoading::SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void ScreenLoading::Show(bool bHide, std::string_view) {
  ++_refCount;
  gameObject()->SetActive(true);
  if (bHide) {
    SetShown(imgLoading, false);
    SetShown(goLb.get(), false);
    return;
  }
  SetShown(imgLoading, true);
  SetShown(goLb.get(), true);
  // Stays set after the backdrop is up, so further shows do not restart the delay.
  if (_isDelay) return;
  _isDelay = true;
  SetShown(imgModal, false);
  delay_ = StartRoutine(CoDelay());
}

engine::Routine ScreenLoading::CoDelay() {
  co_await engine::Seconds(kBackdropDelay);
  SetShown(imgModal, true);
}

void ScreenLoading::Hide() {
  --_refCount;
  if (_refCount >= 1) return;
  // A surplus Hide would otherwise leave -1 and swallow the next Show.
  _refCount = 0;
  StopRoutine(delay_);
  _isDelay = false;
  SetShown(imgModal, false);
  SetShown(imgLoading, false);
  SetShown(goLb.get(), false);
  gameObject()->SetActive(false);
}

void ScreenLoading::Clear() {
  _refCount = 0;
  // Takes the count to -1, which Hide treats as the last release.
  Hide();
}
