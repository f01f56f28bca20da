/*
 * Runs a gap-filling exercise: the summary text is shown with its blanks coloured, and the missing
 * words become shuffled buttons. Opening stores the answers in their right order and starts a
 * layout routine that borrows buttons from a pool and places them one at a time over several
 * frames. A tap raises the button's event, and the screen compares that word with the answer at
 * the current index. A right word fills the first blank left and sends its button back to the
 * pool; a wrong one adds to the count that is later sent as the score. A borrowed button is
 * tracked as pending until it is placed, then in the list of placed buttons, and closing returns
 * both kinds.
 */
#include "book/activities/UISummary.h"

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/SoundManager.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tween.h"
#include "net/packets/ActivityPackets.h"
#include "ui/IEnumerableExternal.h"

namespace {

// The search resumes after the inserted text, not at it. This matters because kBlankTag itself
// contains kBlank: searching again from the same offset would find the new blank and wrap it
// without end. The text searched for must not be empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Code points before a byte offset of UTF-8 text.
std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0;
  // A UTF-8 continuation byte has the form 10xxxxxx and is not counted, so a two-byte letter such
  // as C3 A9 adds one, not two.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

void UISummaryItem::DeclareFields(engine::FieldList<UISummaryItem>& f) {
  f.Ref("btnPiece", &UISummaryItem::btnPiece);
  f.Ref("rtText", &UISummaryItem::rtText);
}

void UISummaryItem::Awake() { BindButton(btnPiece, this, &UISummaryItem::OnButton_btnSelect); }

// Only meaningful once a layout pass has run on the current text, which is why LayoutButtons waits
// before reading it.
engine::Vector2 UISummaryItem::size() const {
  auto* r = gameObject()->GetComponent<engine::RectTransform>();
  if (!r) return {};
  const engine::Rect box = r->rect();
  return {box.width, box.height};
}

void UISummaryItem::SetData(const std::string& value) {
  if (btnPiece) btnPiece->SetText(value);
}

// Fixes the width only when the label came out wider than kMaxWidth, so a short word keeps its
// natural size. The added element is remembered, and a second call does nothing until Reset
// removes it.
void UISummaryItem::SetSize() {
  if (!rtText || _layout) return;
  if (rtText->rect().width <= kMaxWidth) return;
  engine::LayoutElement* element = rtText->gameObject()->AddComponent<engine::LayoutElement>();
  element->SetPreferredWidth(kMaxWidth);
  _layout = element;
}

// Must run before the button is used for another word: with the old element still there, a short
// word would keep the preferred width of 360 and SetSize would return early.
void UISummaryItem::Reset() {
  if (engine::LayoutElement* element = _layout.get()) engine::DestroyImmediate(element);
  _layout = nullptr;
}

void UISummaryItem::OnButton_btnSelect() { OnSelect.Invoke(this); }

void UISummary::DeclareFields(engine::FieldList<UISummary>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("btnClose", &UISummary::btnClose);
  f.Ref("lbSentence", &UISummary::lbSentence);
  f.Ref("pfPiece", &UISummary::pfPiece);
  f.Ref("pieceParent", &UISummary::pieceParent);
  f.Ref("textScrollbar", &UISummary::textScrollbar);
}

void UISummary::Awake() {
  UIBookActivity::Awake();
  // Close is virtual, so the base member pointer still reaches UISummary::Close and the buttons
  // are returned.
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
  // The references are copied into the factory so that it does not depend on this object's fields
  // when the pool calls it later.
  const engine::Ref<UISummaryItem> original = pfPiece;
  const engine::Ref<engine::RectTransform> parent = pieceParent;
  _itemFactory = NCore::Factory<UISummaryItem>([original, parent]() -> UISummaryItem* {
    if (!original) return nullptr;
    return HBBehaviour::SpawnObj<UISummaryItem>(original->gameObject(), parent ? parent->gameObject() : nullptr);
  });
  _itemPool = std::make_unique<NCore::ObjPool<UISummaryItem>>(_itemFactory);
  // The template's own button is the pool's first.
  if (UISummaryItem* first = pfPiece.get()) _itemPool->Return(first);
}

void UISummary::OnDestroy() {
  if (_itemPool) _itemPool->Destroy();
}

void UISummary::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                     std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_SummaryInfo> reply) {
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  // A null reply or a null list becomes an empty list, so the sentence below is read from the
  // reply only once there is at least one answer.
  _answerList = reply && reply->anwserList ? *reply->anwserList : std::vector<std::string>{};
  if (CloseWhenEmpty(_answerList.empty())) return;
  _curIdx = 0;
  _wrongCnt = 0;
  // The tag is put around the underscores, and FillFirstBlank later replaces only the underscores,
  // so the filled-in word takes on the blank's colour.
  _oriSentence = ReplaceAll(reply->sentence, kBlank, kBlankTag);
  if (lbSentence) lbSentence->SetText(_oriSentence);
  if (textScrollbar) textScrollbar->SetValue(1);
  // Two layout routines at once would share _pending and mix their buttons in _outItems.
  if (_layout.IsRunning()) StopRoutine(_layout);
  _layout = StartRoutine(LayoutButtons());
}

engine::Routine UISummary::LayoutButtons() {
  // Only this copy is shuffled; _answerList keeps the order in which the blanks must be filled.
  const std::vector<std::string> answers = IEnumerableExternal::Shuffle(_answerList);
  float x = 0, y = -5;
  if (pieceParent) pieceParent->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, kAreaHeight);
  float lastHeight = 0;
  for (const std::string& answer : answers) {
    UISummaryItem* button = _itemPool->Barrow(pieceParent ? pieceParent->transform() : transform());
    // Set before the first wait, so that a Close in any of the following frames can find the
    // button.
    _pending = button;
    // Pooled buttons may still carry the subscription from an earlier use; removing it first keeps
    // one tap from being handled twice.
    button->OnSelect.Remove(this, &UISummary::OnSelectAnswer);
    button->OnSelect.Add(this, &UISummary::OnSelectAnswer);
    button->SetData(answer);
    // The label measures itself, then may wrap, then the button fits it: a frame for each.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (_pending) _pending->SetSize();
    co_await engine::NextFrame();
    // The reference is tested again after each wait, since the button may be gone by then; a lost
    // one takes up no room.
    if (!_pending) continue;
    const engine::Vector2 size = _pending->size();
    const float width = pieceParent ? pieceParent->rect().width : 0;
    // With an area 600 wide and buttons 200 by 40, the first two go to x 0 and 220. The third
    // would end at 640, so it moves to x 0 and y -62 (-5 - 40 - 17), and the area grows by 57. A
    // button that would end exactly at the edge also wraps.
    if (width <= x + size.x) {
      x = 0;
      y -= lastHeight + kLineGap;
      if (pieceParent)
        pieceParent->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                               pieceParent->rect().height + lastHeight + kLineGap);
    }
    if (auto* r = _pending->gameObject()->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({x, y});
    x += size.x + kButtonGap;
    lastHeight = size.y;
    // From here the list tracks the button. _pending is cleared with no wait in between, so Close
    // does not meet it in both places.
    _outItems.push_back(_pending);
    _pending = nullptr;
  }
  // The starting height allows for one line of kAreaHeight; a taller last line adds just the
  // difference, so a height of 60 adds 15.49.
  if (lastHeight > kAreaHeight && pieceParent)
    pieceParent->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                           pieceParent->rect().height + lastHeight - kAreaHeight);
}

UISummary::Fill UISummary::FillFirstBlank(const std::string& text, const std::string& word) {
  const std::size_t at = text.find(kBlank);
  if (at == std::string::npos) return {text, std::nullopt};
  const std::size_t length = CodePoints(text);
  // The scroll place is the share of the text that follows the blank, counted before the word goes
  // in. In "I _______ tea" two of 13 code points come before the blank, giving 1 - 2/13, about
  // 0.85. The length cannot be zero here, as a blank was found.
  Fill fill{text, 1.0f - static_cast<float>(CodePoints(std::string_view(text).substr(0, at))) /
                             static_cast<float>(length)};
  fill.text.replace(at, std::string_view(kBlank).size(), word);
  return fill;
}

void UISummary::OnSelectAnswer(UISummaryItem* button) {
  if (!button || _curIdx >= static_cast<int>(_answerList.size())) return;
  // Words are compared, not buttons, so when an answer occurs twice either of its buttons is
  // accepted.
  if (button->text() != _answerList[static_cast<std::size_t>(_curIdx)]) {
    ++_wrongCnt;
    SoundManager::PlayOneShot("eff_wrong", true);
    engine::Tween::ShakePosition(button->transform(), {0.2f, 0.2f, 0}, 0.3f);
    return;
  }
  // With fewer blanks than answers the pick still counts; the text stays as it is.
  if (lbSentence) {
    Fill fill = FillFirstBlank(lbSentence->text(), button->text());
    if (fill.scroll && textScrollbar) textScrollbar->SetValue(*fill.scroll);
    lbSentence->SetText(std::move(fill.text));
  }
  // Taken off the list before it goes back to the pool, or Close would return it a second time.
  std::erase(_outItems, engine::Ref<UISummaryItem>(button));
  ReturnButton(button);
  ++_curIdx;
  if (_curIdx == static_cast<int>(_answerList.size())) StartResult(true);
}

void UISummary::ReturnButton(UISummaryItem* button) {
  // A shake from an earlier wrong pick may still be running and would go on moving a button
  // already in the pool.
  engine::Tween::KillTweensOf(button->transform());
  button->Reset();
  if (_itemPool) _itemPool->Return(button);
}

std::shared_ptr<CS_BookActiResult> UISummary::MakePacket(bool) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(false);
  // The score carries mistakes, so 0 stands for a run without a wrong pick.
  packet->score = _wrongCnt;
  return packet;
}

void UISummary::Close() {
  for (const engine::Ref<UISummaryItem>& button : _outItems)
    if (button) ReturnButton(button.get());
  _outItems.clear();
  // A close during the layout would otherwise leave this one out and tappable next time.
  if (UISummaryItem* pending = _pending.get()) ReturnButton(pending);
  _pending = nullptr;
  // Left running, the routine would go on borrowing and placing buttons after the screen has
  // closed.
  if (_layout.IsRunning()) StopRoutine(_layout);
  UIBookActivity::Close();
}
