/*
 * Runs a sentence-ordering exercise, one sentence per page. Each page borrows a pooled piece for
 * every chunk of the sentence, waits a frame for the pieces to take their size, then shuffles them
 * and lays them out in the card area. A tap flips a piece's selected flag and raises its event,
 * upon which the screen moves the piece to the end of the answer line or back to its home place.
 * When all pieces are in the answer, it is checked and a timed routine shows the outcome: a wrong
 * answer reshuffles the same sentence, a right one plays its sound and goes on to the next page or
 * the result.
 */
#include "book/activities/UIUnscramble.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/LoadingHold.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "engine/gui/Image.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/IEnumerableExternal.h"

void UIUnscrambleItem::DeclareFields(engine::FieldList<UIUnscrambleItem>& f) {
  f.Ref("btnItem", &UIUnscrambleItem::btnItem);
}

void UIUnscrambleItem::Awake() { BindButton(btnItem, this, &UIUnscrambleItem::OnButton_btnSelect); }

std::string UIUnscrambleItem::text() const { return btnItem ? btnItem->text() : std::string(); }

engine::RectTransform* UIUnscrambleItem::rect() const { return gameObject()->GetComponent<engine::RectTransform>(); }

engine::Vector2 UIUnscrambleItem::size() const {
  engine::RectTransform* r = rect();
  if (!r) return {};
  const engine::Rect box = r->rect();
  return {box.width, box.height};
}

// Reset comes with the new text so that a piece from the pool starts unselected, in its plain
// colours and with no old movement running.
void UIUnscrambleItem::SetData(const std::string& value) {
  if (btnItem) btnItem->SetText(value);
  Reset();
}

// Leaves the position, the parent and the OnSelect subscriptions as they are; callers deal with
// those.
void UIUnscrambleItem::Reset() {
  _tween.Kill();
  _isSelect = false;
  if (!btnItem) return;
  if (auto* image = dynamic_cast<engine::Graphic*>(btnItem->targetGraphic())) image->SetColor(engine::Color{1, 1, 1, 1});
  if (engine::Text* label = btnItem->lbText()) label->SetColor(_defTxtCol);
}

void UIUnscrambleItem::OnButton_btnSelect() {
  // The flag flips before the event is raised, because SelectItem reads it to tell a pick from a
  // put-back.
  _isSelect = !_isSelect;
  if (btnItem) {
    if (auto* image = dynamic_cast<engine::Graphic*>(btnItem->targetGraphic()))
      image->SetColor(_isSelect ? kSelectCol : engine::Color{1, 1, 1, 1});
    if (engine::Text* label = btnItem->lbText()) label->SetColor(_isSelect ? engine::Color{1, 1, 1, 1} : _defTxtCol);
  }
  OnSelect.Invoke(this);
}

void UIUnscrambleItem::MoveTween(engine::Vector2 pos) {
  engine::RectTransform* r = rect();
  if (!r) return;
  // Two movements at once would both write the position. The new one starts from wherever the
  // piece is now, so a tap in mid-flight turns it round without a jump.
  _tween.Kill();
  // The callback holds a reference it can test, not a bare this, so a step that arrives after the
  // piece is destroyed does nothing.
  engine::Ref<UIUnscrambleItem> self(this);
  _tween = engine::Tween::Value(r->anchoredPosition(), pos, kMoveSeconds,
                                [self](engine::Vector2 p) {
                                  if (self) self->MoveAnswerItem(p);
                                })
               .SetEase(engine::Ease::OutBack);
}

void UIUnscrambleItem::MoveAnswerItem(engine::Vector2 pos) {
  if (engine::RectTransform* r = rect()) r->SetAnchoredPosition(pos);
}

// Places the piece at once and records the spot as its home. MoveTween leaves defPos alone, so a
// piece in the answer area still knows where to return.
void UIUnscrambleItem::SetDefaultPos(engine::Vector2 pos) {
  defPos = pos;
  _tween.Kill();
  MoveAnswerItem(pos);
}

void UIUnscrambleItem::Return() {
  // Reset goes first, so that no movement is still running when the piece is handed back.
  Reset();
  ObjPoolItem::Return();
}

void UIUnscramble::DeclareFields(engine::FieldList<UIUnscramble>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("btnClose", &UIUnscramble::btnClose);
  f.Add("pfUnscramble", &UIUnscramble::pfUnscramble);
  f.Ref("answerParent", &UIUnscramble::answerParent);
  f.Ref("cardParent", &UIUnscramble::cardParent);
  f.Ref("lbResult", &UIUnscramble::lbResult);
}

void UIUnscramble::Awake() {
  UIBookActivity::Awake();
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
  BindButton(btnComplete, this, &UIUnscramble::OnButton_btnComplete);
  // The path and the parent are copied into the factory, which loads the template from that path
  // whenever it has to make a new piece.
  const std::string path = pfUnscramble;
  const engine::Ref<engine::RectTransform> parent = cardParent;
  _itemFactory = NCore::Factory<UIUnscrambleItem>([path, parent]() -> UIUnscrambleItem* {
    return HBBehaviour::SpawnObj<UIUnscrambleItem>(HBBehaviour::LoadTemplate(path),
                                                   parent ? parent->gameObject() : nullptr);
  });
  _itemPool = std::make_unique<NCore::ObjPool<UIUnscrambleItem>>(_itemFactory);
}

void UIUnscramble::OnDestroy() {
  if (_itemPool) _itemPool->Destroy();
}

void UIUnscramble::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                        std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_UnscrambleInfo> reply) {
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  // A null reply or a null list is treated as an empty one and handled by the check below.
  _dataList = reply && reply->dataList ? *reply->dataList : std::vector<UnscrambleData>{};
  if (CloseWhenEmpty(_dataList.empty())) return;
  ReturnPieces();
  _curAnswerPos = {0, 0};
  // The page count goes into the stored progress, which resumes the run at its first unfinished
  // sentence; a stored record longer than this unit's list is clamped to its last sentence.
  SetPageCount(static_cast<int>(_dataList.size()));
  SetGauge(0);
  BtnStateChange(btnPrev.get(), false);
  if (btnNext) btnNext->SetInteractable(true);
  StartQuestion();
}

void UIUnscramble::StartQuestion() {
  // With quick page changes, an earlier setup could still be waiting for its frame and would then
  // shuffle and place the newer page's pieces a second time. Only the latest setup may finish.
  if (_setUp.IsRunning()) StopRoutine(_setUp);
  _setUp = StartRoutine(SetQuestion());
}

// Returned pieces go back under the card area, since the tapped ones hang under the answer area.
// _itemOrder refers to pieces that are also in _outItems, so it is just cleared; returning from
// both lists would hand a piece back twice.
void UIUnscramble::ReturnPieces() {
  for (const engine::Ref<UIUnscrambleItem>& piece : _outItems)
    if (piece && _itemPool) _itemPool->Return(piece.get(), cardParent ? cardParent->transform() : transform());
  _outItems.clear();
  _itemOrder.clear();
}

engine::Routine UIUnscramble::SetQuestion() {
  ReturnPieces();
  BtnStateChange(btnPrev.get(), _curIdx > 0);
  if (btnNext) btnNext->SetInteractable(_curIdx < _maxPage);
  SetGauge(_curIdx);
  // The buttons and the gauge are already updated at this point; an index outside the list leaves
  // the page without pieces.
  if (_curIdx < 0 || _curIdx >= static_cast<int>(_dataList.size())) co_return;
  _curData = _dataList[static_cast<std::size_t>(_curIdx)];
  // SelectItem checks the answer as soon as this many pieces have been tapped.
  _totalPiece = static_cast<int>(_curData.chunk.size());
  for (const std::string& text : _curData.chunk) {
    UIUnscrambleItem* piece = _itemPool->Barrow(cardParent ? cardParent->transform() : transform());
    piece->SetData(text);
    // A pooled piece may still be subscribed from an earlier sentence; a second subscription would
    // run SelectItem twice for one tap.
    piece->OnSelect.Remove(this, &UIUnscramble::SelectItem);
    piece->OnSelect.Add(this, &UIUnscramble::SelectItem);
    _outItems.emplace_back(piece);
  }
  // The pieces size themselves to their texts in the next layout pass.
  co_await engine::NextFrame();
  ResetAnswerPos(false);
}

// Gives one place per size, in the same order, so callers can match them by index. With width 100,
// a line gap of 5 and three pieces of 40 by 20, the places are (0, 0), (45, 0) and (0, -25): the
// third would end at 130. Lines go down in negative y, and a piece that would end exactly at the
// edge wraps too.
std::vector<engine::Vector2> UIUnscramble::FlowLayout(const std::vector<engine::Vector2>& sizes, float width,
                                                      float lineGap) {
  std::vector<engine::Vector2> places;
  places.reserve(sizes.size());
  engine::Vector2 at{0, 0};
  for (const engine::Vector2& size : sizes) {
    if (width <= at.x + size.x) {
      at.x = 0;
      at.y -= size.y + lineGap;
    }
    places.push_back(at);
    at.x += size.x + kPieceGap;
  }
  return places;
}

// Starts the current sentence afresh: every piece is unselected, put back under the card area and
// given a new shuffled place. It serves both a new page, where the pieces simply appear in place,
// and a wrong answer, where animate makes them fly back.
void UIUnscramble::ResetAnswerPos(bool animate) {
  _curAnswerPos = {0, 0};
  _curPiece = 0;
  _itemOrder.clear();
  if (lbResult) lbResult->SetText("");
  _outItems = IEnumerableExternal::Shuffle(_outItems);
  std::vector<engine::Vector2> sizes;
  for (const engine::Ref<UIUnscrambleItem>& piece : _outItems) {
    // Lost pieces are skipped here and in the placing loop below alike; skipping in only one of
    // them would shift the places against the pieces.
    if (!piece) continue;
    piece->Reset();
    piece->transform()->SetParent(cardParent ? cardParent->transform() : transform(), true);
    sizes.push_back(piece->size());
  }
  const float width = cardParent ? cardParent->rect().width : 0;
  const std::vector<engine::Vector2> places = FlowLayout(sizes, width, kLineGap);
  std::size_t i = 0;
  for (const engine::Ref<UIUnscrambleItem>& piece : _outItems) {
    if (!piece) continue;
    const engine::Vector2 pos = places[i++];
    if (animate) {
      piece->MoveTween(pos);
      // Home is recorded at once, though the piece is still on its way, so a tap during the flight
      // still sends it back to the right place later.
      piece->defPos = pos;
    } else {
      piece->SetDefaultPos(pos);
    }
  }
}

void UIUnscramble::SelectItem(UIUnscrambleItem* piece) {
  if (!piece) return;
  const float width = answerParent ? answerParent->rect().width : 0;
  if (piece->isSelect()) {
    ++_curPiece;
    // Kept where it is on screen, so that it flies across from the piece area.
    piece->transform()->SetParent(answerParent ? answerParent->transform() : transform(), true);
    const engine::Vector2 size = piece->size();
    // _curAnswerPos is where the next piece goes. With an answer area 100 wide and the position at
    // x 90, a piece 40 wide would end at 130, so it starts a new line at x 0.
    if (width <= _curAnswerPos.x + size.x) {
      _curAnswerPos.x = 0;
      _curAnswerPos.y -= size.y + kAnswerLineGap;
    }
    piece->MoveTween(_curAnswerPos);
    _curAnswerPos.x += size.x + kPieceGap;
    _itemOrder.emplace_back(piece);
    // The last piece triggers the check by itself; no confirming tap is needed.
    if (static_cast<int>(_itemOrder.size()) == _totalPiece) CheckAnswer();
    return;
  }
  --_curPiece;
  piece->transform()->SetParent(cardParent ? cardParent->transform() : transform(), true);
  piece->MoveTween(piece->defPos);
  // The piece leaves the order before the rest are placed, so that the others close the gap it
  // left.
  std::erase(_itemOrder, engine::Ref<UIUnscrambleItem>(piece));
  PlaceAnswerPieces();
}

// The answer pieces close up in tapped order; the next one goes after the last of them.
void UIUnscramble::PlaceAnswerPieces() {
  std::vector<engine::Vector2> sizes;
  // A lost piece counts as zero size instead of being skipped, which keeps sizes, places and
  // _itemOrder on the same index.
  for (const engine::Ref<UIUnscrambleItem>& p : _itemOrder) sizes.push_back(p ? p->size() : engine::Vector2{});
  const float width = answerParent ? answerParent->rect().width : 0;
  const std::vector<engine::Vector2> places = FlowLayout(sizes, width, kLineGap);
  _curAnswerPos = {0, 0};
  for (std::size_t i = 0; i < _itemOrder.size(); ++i) {
    if (_itemOrder[i]) _itemOrder[i]->MoveTween(places[i]);
    // Ends as the spot after the last piece: one 40 wide at (45, 0) leaves (90, 0). With no pieces
    // left it stays at the origin.
    _curAnswerPos = {places[i].x + sizes[i].x + kPieceGap, places[i].y};
  }
}

void UIUnscramble::CheckAnswer() {
  std::string answer;
  bool right = _itemOrder.size() == _curData.chunk.size();
  for (std::size_t i = 0; i < _itemOrder.size(); ++i) {
    const std::string text = _itemOrder[i] ? _itemOrder[i]->text() : std::string();
    if (i) answer += ' ';
    answer += text;
    // Texts are compared, not pieces, so two pieces with the same word can be swapped. For the
    // chunks I, like, tea, the order I, tea, like fails at index 1.
    if (i >= _curData.chunk.size() || text != _curData.chunk[i]) right = false;
  }
  if (lbResult) {
    lbResult->SetText(answer);
    lbResult->SetColor(engine::Color{0, 0, 0, 1});
  }
  StartRoutine(AnswerAnimation(right, answer));
}

engine::Routine UIUnscramble::AnswerAnimation(bool right, std::string answer) {
  // Held as a local of the routine, so it is released on every way out, including the early
  // co_return after a wrong answer. The answer is taken by value because the routine outlives the
  // caller's string.
  LoadingHold blocker(true);
  co_await engine::Seconds(1);
  if (lbResult) {
    lbResult->SetColor(engine::Color{0, 0, 0, 1});
    if (!right) lbResult->SetText(answer);
  }
  co_await engine::Seconds(1);
  if (!right) {
    // _curIdx does not change on this branch, so the learner tries the same sentence again.
    SetScore(_curIdx, 0);
    if (lbResult) lbResult->SetColor(kWrongCol);
    SoundManager::PlayOneShot("eff_wrong", true);
    if (lbResult) engine::Tween::ShakePosition(lbResult->transform(), {0.1f, 0.1f, 0}, 0.5f);
    co_await engine::Seconds(1);
    ResetAnswerPos(true);
    co_return;
  }

  SetScore(_curIdx, PerpectScore);
  // Shared with the sound callback, which may run after this routine is gone. Loaded starts as
  // true, so a sentence with no sound or no file skips the wait and shows for the default second;
  // otherwise the clip's length takes its place.
  auto duration = std::make_shared<float>(1.0f);
  auto loaded = std::make_shared<bool>(true);
  engine::RoutineHandle play;
  if (!_curData.soundName.empty()) {
    if (std::optional<std::filesystem::path> file = BookFile(_curData.soundName)) {
      *loaded = false;
      play = SoundManager::Play(
          file->string(), _curData.startTime, _curData.endTime,
          [duration, loaded](float seconds) {
            *duration = seconds;
            *loaded = true;
          },
          nullptr, false);
    }
  }
  // A play stopped before its clip was in tells nothing; the sentence then shows for a second.
  co_await engine::Until([loaded, play] { return *loaded || !play.IsRunning(); });
  if (lbResult) {
    lbResult->SetText(_curData.text);
    lbResult->SetColor(kRightCol);
  }
  // From here the index means the next sentence, so the score above has to be set before this
  // line.
  ++_curIdx;
  co_await engine::Seconds(*duration);
  if (_curIdx < static_cast<int>(_dataList.size()))
    StartQuestion();
  else
    StartResult(true);
}

void UIUnscramble::OnButton_btnPrev() {
  UIBookActivity::OnButton_btnPrev();
  // SetQuestion reads _curIdx, so it starts only after the base handler has run.
  StartQuestion();
}

void UIUnscramble::OnButton_btnNext() {
  UIBookActivity::OnButton_btnNext();
  StartQuestion();
}

void UIUnscramble::OnButton_btnComplete() { StartResult(true); }

void UIUnscramble::Close() {
  // Both the untouched and the tapped pieces go back to the pool before the base class closes the
  // screen.
  ReturnPieces();
  if (btnComplete) btnComplete->gameObject()->SetActive(false);
  UIBookActivity::Close();
}
