/*
 * Drives a card activity that shows the reply's sentences one at a time. Open stores the sentences
 * before it hands over to the base screen, then PlayCard fills the card at _curIdx. The previous
 * and next buttons let the base handle the press first and then call PlayCard again, so
 * _curSentence follows the index.
 */
#include "book/activities/UIPictureNarration.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "ui/ImageCache.h"
#include "ui/UICButton.h"

void UIPictureNarration::DeclareFields(engine::FieldList<UIPictureNarration>& f) {
  UISentenceCards::DeclareFields(f);
  f.Ref("lbSentence", &UIPictureNarration::lbSentence);
  f.Ref("lbTranslation", &UIPictureNarration::lbTranslation);
  f.Ref("imgSentence", &UIPictureNarration::imgSentence);
}

void UIPictureNarration::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                              std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_PictureNarrationInfo> reply) {
  ResetCard();
  _items = reply && reply->sentenceList ? *reply->sentenceList : std::vector<ASTranslation>{};
  _soundName = reply ? reply->soundName : std::string();
  // The page count is known before the base open, so its resume and buttons see this unit's cards.
  _maxPage = static_cast<int>(_items.size());
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  // With no sentences the opening ends here, before a page count is set or a card is filled.
  if (CloseWhenEmpty(_items.empty())) return;
  SetPageCount(_maxPage);
  PlayCard();
}

void UIPictureNarration::PlayCard() {
  if (_items.empty()) return;
  // With 5 sentences an index of 7 becomes 4 and -1 becomes 0. The empty check above keeps the
  // upper bound from falling below the lower one.
  _curIdx = std::clamp(_curIdx, 0, static_cast<int>(_items.size()) - 1);
  SetScore(_curIdx, 0);
  SetGauge(_curIdx);
  ResetCard();
  _curSentence = _items[static_cast<std::size_t>(_curIdx)];

  // A load still running for the former card could otherwise put its picture on this one.
  StopRoutine(_picture);
  if (engine::Image* image = imgSentence.get()) {
    image->rectTransform()->SetSizeDelta(_defImgSize);
    std::optional<std::filesystem::path> picture;
    if (!_curSentence.imgName.empty()) picture = BookFile(_curSentence.imgName);
    if (picture)
      _picture = SetDownLoadedImage(picture->string(), imgSentence, SizeFixType::VFIX);
    else
      image->gameObject()->SetActive(false);
  }
  if (lbSentence) lbSentence->SetText(_curSentence.text);
  if (lbTranslation) lbTranslation->SetText(_curSentence.translation);
}

void UIPictureNarration::SetTurnButtons(bool interactable) {
  // Previous is off on the first card, while next stays on even on the last.
  BtnStateChange(btnPrev.get(), interactable && _curIdx > 0);
  BtnStateChange(btnNext.get(), interactable);
}

void UIPictureNarration::OnHalfTurn(bool toBack) {
  StopSentence();
  if (toBack) PlaySentence(_curSentence);
  ShowFace(toBack);
}

void UIPictureNarration::OnTurnEnd() {
  SetTurnButtons(true);
  SetScore(_curIdx, PerpectScore);
}

void UIPictureNarration::OnButton_btnPrev() {
  // Presses are ignored while a card is turning.
  if (isRotation()) return;
  UIBookActivity::OnButton_btnPrev();
  PlayCard();
}

void UIPictureNarration::OnButton_btnNext() {
  if (isRotation()) return;
  UIBookActivity::OnButton_btnNext();
  PlayCard();
}

void UIPictureNarration::Close() {
  StopRoutine(_picture);
  UISentenceCards::Close();
  _items.clear();
}
