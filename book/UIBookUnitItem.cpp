/*
 * Runs one unit row of the book page, from its labels to the activity buttons it borrows while
 * open. SetData must come first, since opening the row reads the unit without a check. A tap
 * toggles SetState, which closes the row held in the static Current before this one takes its
 * place. UpdateUnit carries the reply of a finished activity into the button and the unit's rate,
 * and SetUnitState then redraws the progress.
 */
#include "book/UIBookUnitItem.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "book/UIBook.h"
#include "book/UIBtnBookActivity.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/Lt.h"

void UIBookUnitItem::DeclareFields(engine::FieldList<UIBookUnitItem>& f) {
  UIActiBtnPoolBase::DeclareFields(f);
  f.Ref("btnUnit", &UIBookUnitItem::btnUnit);
  f.Ref("lbUnit", &UIBookUnitItem::lbUnit);
  f.Ref("lbTitle", &UIBookUnitItem::lbTitle);
  f.Ref("lbPrgValue", &UIBookUnitItem::lbPrgValue);
  f.Ref("prgUnit", &UIBookUnitItem::prgUnit);
  f.Ref("imgBg", &UIBookUnitItem::imgBg);
  f.Ref("goActivityList", &UIBookUnitItem::goActivityList);
}

void UIBookUnitItem::Awake() { BindButton(btnUnit, this, &UIBookUnitItem::OnButton_btnUnit); }

void UIBookUnitItem::SetData(UIBook* uiBook, std::shared_ptr<BookUnit> unit) {
  _uiBook = uiBook;
  _unit = std::move(unit);
  if (lbUnit) lbUnit->SetText(_unit->name);
  if (lbTitle) lbTitle->SetText(_unit->subName);
  SetPool();
  SetUnitState();
}

void UIBookUnitItem::SetUnitState() {
  if (!_unit) return;
  const std::vector<BookActiInfo>& list = _unit->activitiList;
  const int clear = _unit->GetClearCount();
  if (lbPrgValue) {
    // The average replaces the count only when every entry is cleared: 3 of 5 shows progress, 5 of
    // 5 the average. An empty list keeps the progress text.
    if (!list.empty() && clear == static_cast<int>(list.size()))
      lbPrgValue->SetText(Lt::text("SUCCESS_SCORE", _unit->AverageScore()));
    else
      lbPrgValue->SetText(Lt::text("ACTI_PROGRESS", clear, static_cast<int>(list.size())));
  }
  // The bar is drawn at no less than 0.1, so a rate of 0 still shows a little; 0.45 is drawn as it
  // is.
  if (prgUnit) prgUnit->SetValue(std::max(0.1f, _unit->unitRate));
}

void UIBookUnitItem::OnButton_btnUnit() { SetState(!_isActivate); }

void UIBookUnitItem::SetState(bool open) {
  // The nested call finds itself in Current and goes no deeper. It also writes itself to Current,
  // so this row must be stored after it.
  if (UIBookUnitItem* current = Current.get(); current && current != this) current->SetState(false);
  Current = this;
  _isActivate = open;
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (open) {
    UIBook* book = _uiBook.get();
    if (book && book->curUnit() != _unit) book->SetCurUnit(_unit);
    // Gives back buttons still out, so opening an open row rebuilds the list instead of doubling
    // it.
    AllReturnActiButton();
    for (std::size_t i = 0; i < _unit->activitiList.size(); ++i) {
      UIBtnBookActivity* btn = BarrowActiBtn();
      // A pooled button may sit anywhere among its siblings; the index restores the order of the
      // entries.
      btn->transform()->SetSiblingIndex(static_cast<int>(i));
      // Points at the entry inside the unit while sharing ownership of the whole unit, so nothing
      // is copied and the unit outlives the button's use of it. The list must not be resized
      // meanwhile, or the pointer would dangle.
      btn->SetActi(_unit, std::shared_ptr<BookActiInfo>(_unit, &_unit->activitiList[i]), false);
      if (book) {
        // Removing before adding keeps a single subscription, so one tap opens the activity once.
        btn->OpenActivity.Remove(book, &UIBook::OnButton_btnActivity);
        btn->OpenActivity.Add(book, &UIBook::OnButton_btnActivity);
      }
      _actiBtnOutList.emplace_back(btn);
    }
    if (goActivityList) goActivityList->SetActive(true);
    if (rect) rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, ACTIVATE_HEIGHT);
    if (imgBg) imgBg->SetColor(kOpenColor);
  } else {
    AllReturnActiButton();
    if (goActivityList) goActivityList->SetActive(false);
    if (rect) rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, DEACTIVATE_HEIGHT);
    if (imgBg) imgBg->SetColor(kClosedColor);
  }
}

void UIBookUnitItem::UpdateUnit(const SC_BookActiResult& reply) {
  if (!_unit) return;
  // Two entries may share a folded type: the reply's activity id names the one that was played.
  UIBtnBookActivity* target = nullptr;
  // An exact id ends the search; failing that, the first button of the same type is used.
  for (const engine::Ref<UIBtnBookActivity>& btn : _actiBtnOutList) {
    UIBtnBookActivity* b = btn.get();
    if (!b || !b->info() || b->info()->type != reply.type) continue;
    if (b->info()->id == reply.actiId) {
      target = b;
      break;
    }
    if (!target) target = b;
  }
  if (target) target->SetScore(reply.bestScore);
  // Scores are percentages and the bar's rate is a fraction: an average of 85 becomes 0.85.
  _unit->unitRate =
      static_cast<float>(_unit->RenewalAverageScore(reply.type, reply.actiId, reply.bestScore)) / 100.0f;
  SetUnitState();
}

void UIBookUnitItem::Return() {
  SetState(false);
  // Set directly, past the lower bound that SetUnitState applies.
  if (prgUnit) prgUnit->SetValue(0);
  UIActiBtnPoolBase::Return();
}
