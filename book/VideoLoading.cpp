/*
 * Shows and hides the loading label, and runs the routine that adds dots to its text.
 */
#include "book/VideoLoading.h"

#include "engine/runtime/GameObject.h"

void VideoLoading::DeclareFields(engine::FieldList<VideoLoading>& f) { f.Add("lbLoading", &VideoLoading::lbLoading); }

void VideoLoading::SetActive(bool active) {
  if (!active) {
    if (_routine) StopRoutine(_routine);
    if (_animating && lbLoading.get()) lbLoading->SetText(_startTxt);
    _animating = false;
    UIComponent::SetActive(false);
    return;
  }
  UIComponent::SetActive(true);
  // Showing it again keeps a running animation, so the dotted text is not taken for the original.
  if (_routine) return;
  // A hide by other means stopped the animation where it was.
  if (_animating && lbLoading.get()) lbLoading->SetText(_startTxt);
  _routine = StartRoutine(Animate());
}

engine::Routine VideoLoading::Animate() {
  engine::Text* label = lbLoading.get();
  if (!label) co_return;
  _startTxt = label->text();
  _animating = true;
  std::string dots;
  for (;;) {
    co_await engine::Seconds(kDotSeconds);
    dots += ".";
    // The fourth dot clears the row, so a cycle takes 4 * 0.3 = 1.2 s.
    if (dots == "....") dots.clear();
    if (auto* l = lbLoading.get()) l->SetText(_startTxt + dots);
  }
}
