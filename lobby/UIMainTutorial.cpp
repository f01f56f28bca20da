/*
 * Runs the tutorial over the live shelf: Open leaves only the first tile visible and hides the
 * homework panel, StepAction decides on the panel page by page, and Close puts both back. The
 * panel is reached only through OnHomeworkActive, so a listener must be added before Open.
 */
#include "lobby/UIMainTutorial.h"

#include "ui/ImageCache.h"

void UIMainTutorial::DeclareFields(engine::FieldList<UIMainTutorial>& f) {
  UITutorial::DeclareFields(f);
  f.Ref("imgBookCover", &UIMainTutorial::imgBookCover);
  f.Ref("lbBookName", &UIMainTutorial::lbBookName);
  f.Ref("tglHomework", &UIMainTutorial::tglHomework);
}

void UIMainTutorial::Open(bool hwActiveSelf) {
  // The tutorial starts on its first page every time.
  _step = 0;
  if (!stepList.empty() && stepList.front()) stepList.front()->SetIsOn(true);
  UITutorial::Open("Main");

  for (const engine::Ref<UIQNBookCover>& cover : _uiQNBookList)
    if (cover) cover->gameObject()->SetActive(false);
  if (!_uiQNBookList.empty() && _uiQNBookList.front()) {
    UIQNBookCover* first = _uiQNBookList.front().get();
    first->gameObject()->SetActive(true);
    if (lbBookName) lbBookName->SetText(first->bookCover().name);
    StartRoutine(ImageCache::DownloadImage(first->bookCover().imgUri, imgBookCover, false, "", true, nullptr));
  }

  _hwScrollActive = hwActiveSelf;
  if (tglHomework) tglHomework->gameObject()->SetActive(hwActiveSelf);
  // Counted after the homework toggle is set, so a page whose toggle is inactive is left out.
  _maxPage = 0;
  for (const engine::Ref<UICToggle>& toggle : stepList)
    if (toggle && toggle->gameObject()->activeSelf()) ++_maxPage;
  OnHomeworkActive.Invoke(false);
}

// _step starts at 0, so with four pages the panel comes in at step 3, and only if it was shown
// before the tutorial.
void UIMainTutorial::StepAction() { OnHomeworkActive.Invoke(_hwScrollActive && _step + 1 == _maxPage); }

void UIMainTutorial::Close() {
  for (const engine::Ref<UIQNBookCover>& cover : _uiQNBookList)
    if (cover) cover->gameObject()->SetActive(true);
  OnHomeworkActive.Invoke(_hwScrollActive);
  UITutorial::Close();
}
