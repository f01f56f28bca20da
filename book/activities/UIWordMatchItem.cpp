/*
 * Draws one card of a matching board as a picture or a written word and reports taps on it.
 * SetData stores the word and side, and SetUI picks the layout and loads the picture, falling back
 * to the meaning as text. Taps leave through OnSelect, and the card does no matching itself.
 * SetState colours a judged card and schedules ResetState to take the colours off after a short
 * delay.
 */
#include "book/activities/UIWordMatchItem.h"

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "app/Model.h"
#include "book/UIBookActivity.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/RichText.h"
#include "engine/runtime/GameObject.h"
#include "ui/ImageCache.h"

namespace {

// Text that does not parse as a colour gives opaque white.
engine::Color Html(const char* text) { return engine::RichText::ParseColor(text).value_or(engine::Color{1, 1, 1, 1}); }

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
// Hides the whole object the component sits on, not just the component.
template <class C>
void Show(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
void Paint(const engine::Ref<engine::Image>& image, engine::Color color) {
  if (image) image->SetColor(color);
}

}  // namespace

void UIWordMatchItem::DeclareFields(engine::FieldList<UIWordMatchItem>& f) {
  f.Ref("imgWordBg", &UIWordMatchItem::imgWordBg);
  f.Ref("imgBg", &UIWordMatchItem::imgBg);
  f.Ref("imgWord", &UIWordMatchItem::imgWord);
  f.Ref("imgLine", &UIWordMatchItem::imgLine);
  f.Ref("lbWord", &UIWordMatchItem::lbWord);
  f.Ref("goCheck", &UIWordMatchItem::goCheck);
  f.Ref("goWordParent", &UIWordMatchItem::goWordParent);
  f.Ref("goImageParent", &UIWordMatchItem::goImageParent);
  f.Ref("btnSelect", &UIWordMatchItem::btnSelect);
}

void UIWordMatchItem::Awake() { BindButton(btnSelect, this, &UIWordMatchItem::OnButton_btnSelect); }

void UIWordMatchItem::SetData(UIBookActivity* screen, const ActiWord& word, engine::Vector2 cellSize, bool isImage,
                              bool isPair) {
  // The screen and cell size must be stored before the shorter overload runs, because its SetUI
  // uses them to find and size the picture.
  _screen = screen;
  _dirPath = screen ? screen->dirPath() : std::string();
  _cellSize = cellSize;
  SetData(word, isImage, isPair);
}

void UIWordMatchItem::SetData(const ActiWord& word, bool isImage, bool isPair) {
  _word = word;
  _isImage = isImage;
  _isPair = isPair;
  SetUI();
}

// Switches a picture card to the word layout while _isImage stays true, so the card still counts
// as the picture side.
void UIWordMatchItem::ShowMeaningInstead() {
  Show(goImageParent, false);
  Show(imgWord, false);
  Show(goWordParent, true);
  if (lbWord) {
    Show(lbWord, true);
    lbWord->SetText(_word.mean);
  }
}

void UIWordMatchItem::SetUI() {
  // A card can be given a new word while the old picture is loading; that load must not finish
  // over the new one.
  StopRoutine(_load);
  Show(goImageParent, _isImage);
  Show(goWordParent, !_isImage);
  if (lbWord) lbWord->SetText(_word.text);
  if (!_isImage) return;
  engine::Image* picture = imgWord.get();
  if (!picture) return;
  // The picture is 5 units smaller than its cell each way: a 120 by 90 cell gives 115 by 85.
  const engine::Vector2 size{_cellSize.x - 5, _cellSize.y - 5};
  picture->rectTransform()->SetSizeDelta(size);
  std::optional<std::filesystem::path> file;
  if (!_word.imgName.empty() && _screen) file = _screen->BookFile(_word.imgName);
  if (!file) {
    ShowMeaningInstead();
    return;
  }
  engine::Ref<UIWordMatchItem> self(this);
  _load = StartRoutine(ImageCache::SetDownLoadedImage(file->string(), imgWord, size, false, SizeFixType::VFIX,
                                                      [self] {
                                                        if (self) self->ShowMeaningInstead();
                                                      }));
}

void UIWordMatchItem::OnButton_btnSelect() {
  if (_word.isComplete) return;
  OnSelect.Invoke(this);
}

void UIWordMatchItem::ActiveCheck(bool active) { Show(goCheck, active); }

// The two sides mark a selection differently: a picture changes its background, a word shows the
// check.
void UIWordMatchItem::SelectItem() {
  if (_isImage)
    Paint(imgBg, Html(SelectBGColor));
  else
    Show(goCheck, true);
}

void UIWordMatchItem::SetState(bool isCorrect, bool isLastPage) {
  Show(imgLine, true);
  Paint(imgLine, Html(isCorrect ? CorrectLineColor : WrongLineColor));
  Paint(_isImage ? imgBg : imgWordBg, Html(isCorrect ? CorrectBGColor : WrongBGColor));
  engine::Ref<UIWordMatchItem> self(this);
  // Without an app model the card runs the delay itself.
  if (Model* model = Model::instance())
    model->StartRoutine(DelayReset(self, isLastPage));
  else
    StartRoutine(DelayReset(self, isLastPage));
}

engine::Routine UIWordMatchItem::DelayReset(engine::Ref<UIWordMatchItem> card, bool isLastPage) {
  LoadingHold blocker(true);
  co_await engine::Seconds(kResetSeconds);
  // The card may have been destroyed during the wait, so the reference is tested again.
  if (card) card->ResetState(isLastPage);
}

// With isLastPage true the check stays on and a picture keeps the selected colour; otherwise both
// are cleared. A word's background returns to its default either way.
void UIWordMatchItem::ResetState(bool isLastPage) {
  Show(goCheck, isLastPage);
  Show(imgLine, false);
  if (_isImage)
    Paint(imgBg, isLastPage ? Html(SelectBGColor) : engine::Color{1, 1, 1, 1});
  else
    Paint(imgWordBg, Html(DefBGColor));
}
