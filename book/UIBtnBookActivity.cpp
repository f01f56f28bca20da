/*
 * Drives one pooled activity button from being filled to being given back. SetActi binds it to a
 * unit and an entry, and to a homework item when the unit belongs to a homework. A tap raises
 * OpenActivity and then saves the entry as the last one opened. Return drops the homework, the
 * subscribers and the animation, which SetActi relies on for the next use.
 */
#include "book/UIBtnBookActivity.h"

#include "account/ButtonBinding.h"
#include "app/AT.h"
#include "app/HardCode.h"
#include "app/HBBehaviour.h"
#include "app/SaveData.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Easing.h"
#include "lobby/HomeWork.h"

void UIBtnBookActivity::DeclareFields(engine::FieldList<UIBtnBookActivity>& f) {
  f.Ref("btnActi", &UIBtnBookActivity::btnActi);
  f.Ref("lbText", &UIBtnBookActivity::lbText);
  f.Ref("lbScore", &UIBtnBookActivity::lbScore);
  f.Ref("goScope", &UIBtnBookActivity::goScope);
  f.Ref("goBubble", &UIBtnBookActivity::goBubble);
  f.Ref("goDone", &UIBtnBookActivity::goDone);
}

void UIBtnBookActivity::Awake() { BindButton(btnActi, this, &UIBtnBookActivity::OnButton_btnActivity); }

void UIBtnBookActivity::SetActi(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info,
                                bool isResultPopup) {
  gameObject()->SetActive(true);
  _unit = std::move(unit);
  _info = std::move(info);
  type = _info->type;
  // The entry's own score stands unless a listed homework item replaces it below, which does not
  // happen in the result popup.
  int score = _info->score;
  // Without homework the two homework fields are left alone, so they must already have been
  // cleared by Return.
  if (_unit->homework) {
    _hwData = _unit->homework;
    _hwItemData = _hwData->ItemOfType(_info->type);
    // An entry the homework does not list shows as it would outside the homework.
    if (!isResultPopup && _hwItemData) {
      if (goDone) goDone->SetActive(_hwItemData->isDone());
      score = _hwItemData->score;
    }
  }
  SetScore(score);
  if (lbText) lbText->SetText(_info->name);
}

void UIBtnBookActivity::SetScore(int score) {
  // A score of 0 is shown as a dash, 85 as "85".
  if (lbScore) lbScore->SetText(score == 0 ? "-" : std::to_string(score));
}

void UIBtnBookActivity::OnButton_btnActivity() {
  if (!_unit || !_info) return;
  if (_hwData && _hwItemData)
    AT::SendEvent(ATType::CLICK_HOMEWORK, {{"MenuType", ATValue(_hwItemData->type)},
                                           {"ActivityType", ATValue(_hwItemData->realType)},
                                           {"Title", ATValue(_hwData->title)}});
  // Handlers may return this button to the pool; what is saved is taken first.
  const SaveBookActiInfo last(_unit->bookId, _unit->id, _info->id);
  OpenActivity.Invoke(_unit, _info);
  // Saved after the handlers have run, and skipped when there is no save data.
  if (SaveData* save = HBBehaviour::_saveData()) {
    save->bookActiInfo = last;
    save->Save();
  }
}

void UIBtnBookActivity::UpdateActi(int score) {
  if (score > 0 && _hwData && _hwItemData) {
    // The status is written before isClear is asked, so that the item just finished counts towards
    // the whole homework.
    _hwItemData->status = "S2";
    if (goDone) goDone->SetActive(true);
    if (_hwData->isClear()) OnSetHomework.Invoke();
  }
  SetScore(score);
}

void UIBtnBookActivity::SetScope() {
  if (goScope) goScope->SetActive(true);
  // Stops an earlier animation first, or two routines would move the same bubble.
  StopRoutine(_bubble);
  _bubble = StartRoutine(BubbleAnim());
}

engine::Routine UIBtnBookActivity::BubbleAnim() {
  engine::GameObject* bubble = goBubble.get();
  if (!bubble) co_return;
  engine::Transform* t = bubble->transform();
  const float rest = t->localPosition().y;
  constexpr float kHop = 10.0f;
  constexpr float kHalf = 0.15f;
  // Runs until stopped. A round is two hops of 0.3 s, each followed by one ANIM_DELAY, and then
  // four more: 0.6 s plus six delays in all.
  while (true) {
    for (int hop = 0; hop < 2; ++hop) {
      _bubbleTween = engine::Tween::LocalMoveY(t, rest + kHop, kHalf).SetEase(engine::Ease::InOutBack);
      // The tween runs by itself; the wait of the same length keeps the way down from starting
      // early.
      co_await engine::Seconds(kHalf);
      _bubbleTween = engine::Tween::LocalMoveY(t, rest, kHalf).SetEase(engine::Ease::InOutBack);
      co_await engine::Seconds(kHalf + HardCode::ANIM_DELAY);
    }
    co_await engine::Seconds(4 * HardCode::ANIM_DELAY);
  }
}

// The id comes from the homework, so a button outside any homework gives 0.
int UIBtnBookActivity::bookId() const { return _hwData ? _hwData->bookId : 0; }

void UIBtnBookActivity::Return() {
  // The routine has to stop as well as the tween, since it would start the next hop on a button
  // already in the pool.
  StopAllRoutines();
  _bubble = {};
  _bubbleTween.Kill();
  if (goBubble) engine::Tween::KillTweensOf(goBubble->transform());
  if (goScope) goScope->SetActive(false);
  if (goDone) goDone->SetActive(false);
  _hwData.reset();
  // Points into _hwData, so it is cleared together with it.
  _hwItemData = nullptr;
  // Subscribers of this use must not be called by taps in the next one.
  OpenActivity.Clear();
  OnSetHomework.Clear();
  NCore::ObjPoolItem::Return();
}
