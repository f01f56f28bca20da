/*
 * Fills the book page from a BookInfo and empties it again. Open borrows one pooled row per unit,
 * and if the saved last activity belongs to this book it also starts a routine that glides to that
 * unit and presses its row. Close stops that routine and the glide before it hands the rows back,
 * so neither works on returned rows. The two news flags are kept both here and in the BookInfo,
 * and one badge stands for both.
 */
#include "lobby/UIVXBook.h"

#include "account/ButtonBinding.h"
#include "app/BookStamp.h"
#include "app/HBBehaviour.h"
#include "app/LoadingHold.h"
#include "app/SaveData.h"
#include "book/QNProgress.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UILobbyMenu.h"
#include "net/Address.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

void UIVXBook::DeclareFields(engine::FieldList<UIVXBook>& f) {
  UIBook::DeclareFields(f);
  f.Ref("unitParent", &UIVXBook::unitParent);
  f.Ref("unitTrash", &UIVXBook::unitTrash);
  f.Add("pfUnit", &UIVXBook::pfUnit);
  f.Ref("goNew", &UIVXBook::goNew);
  f.Ref("unitGroup", &UIVXBook::unitGroup);
  f.Ref("btnStudyTalk", &UIVXBook::btnStudyTalk);
  f.Ref("btnClose", &UIVXBook::btnClose);
  f.Ref("cgCommunityTip", &UIVXBook::cgCommunityTip);
  f.Ref("scrollUnit", &UIVXBook::scrollUnit);
}

void UIVXBook::Awake() {
  BindButton(btnStudyTalk, this, &UIVXBook::OnButton_btnStudyTalk);
  BindButton(btnClose, this, &UIVXBook::Close);
}

void UIVXBook::SetData(UILobbyMenu* menu) {
  UIBook::SetData();
  _uiLobbyMenu = menu;
  // The pool is built once; a later call only refreshes the base data and the menu.
  if (_unitPool) return;
  engine::Ref<UIVXBook> self(this);
  // The factory holds a checked reference to the page and yields null once the page is gone.
  _unitFactory = NCore::Factory<UIBookUnitItem>([self]() -> UIBookUnitItem* {
    if (!self) return nullptr;
    return SpawnObj<UIBookUnitItem>(LoadTemplate(self->pfUnit), self->unitParent.get());
  });
  _unitPool = std::make_unique<NCore::ObjPool<UIBookUnitItem>>(_unitFactory);
}

UIVXBook* UIVXBook::Open(std::shared_ptr<BookInfo> bookInfo, const QNBookCover& cover) {
  // Opened again without a close: the rows of the last book go back first.
  ReturnUnits();
  UIBook::Open();
  // Uses bookInfo before it is moved into _bookInfo below; after the move it would be null. The
  // caller must pass a book.
  _bookProgress = QNProgress::Get(bookInfo->courseId);
  if (scrollUnit) scrollUnit->StopMovement();
  if (engine::GameObject* content = unitParent.get()) {
    engine::Vector3 p = content->transform()->localPosition();
    content->transform()->SetLocalPosition({p.x, 0, p.z});
  }
  _bookInfo = std::move(bookInfo);
  _bookCover = cover;
  if (btnStudyTalk) btnStudyTalk->gameObject()->SetActive(cover.showStudyTalk);
  ActiveNewIcon();
  if (lbTitle) lbTitle->SetText(_bookInfo->name);
  // The least recently used book goes first when the shelf's space runs out.
  if (!Address::bookdataDir.empty())
    BookStamp::MarkUsed(Address::bookdataDir + "/" + std::to_string(_bookInfo->courseId));

  for (std::size_t i = 0; i < _bookInfo->unitList.size(); ++i) {
    UIBookUnitItem* row = _unitPool ? _unitPool->Barrow(unitParent ? unitParent->transform() : nullptr) : nullptr;
    if (!row) throw newException("UIBookUnitItem is Null!!");
    // A reused row keeps its old place among its siblings, so each is moved to the end to keep the
    // order of unitList.
    row->transform()->SetAsLastSibling();
    // The pointer aims at the unit but shares ownership of the whole BookInfo, so a row keeps the
    // book alive. unitList must not grow or shrink while rows hold such pointers.
    row->SetData(this, std::shared_ptr<BookUnit>(_bookInfo, &_bookInfo->unitList[i]));
    _outUnits.emplace_back(row);
  }

  SaveData* save = _saveData();
  if (save && save->bookActiInfo.bookId == cover.courseId) {
    StopRoutine(_shortCut);
    _shortCut = StartRoutine(UnitShortCut());
  }
  return this;
}

// Moves the list by whole rows: the unit at index 3 takes it to y = 91 * 3 = 273. If the saved
// unit is not in the book, index stays -1 and the routine only waits, then ends without pressing
// anything.
engine::Routine UIVXBook::UnitShortCut() {
  LoadingHold overlay(false);
  SaveData* save = _saveData();
  const int unitId = save ? save->bookActiInfo.unitId : 0;
  int index = -1;
  for (std::size_t i = 0; _bookInfo && i < _bookInfo->unitList.size(); ++i)
    if (_bookInfo->unitList[i].id == unitId) {
      index = static_cast<int>(i);
      break;
    }
  if (index >= 0 && unitParent) {
    // The list's own glide would pull against the move.
    if (scrollUnit) scrollUnit->StopMovement();
    _scrollTween = engine::Tween::LocalMoveY(unitParent->transform(), UnitItemSize * static_cast<float>(index),
                                             kShortCutSeconds);
  }
  // As long as the glide, so the row is pressed once the list has arrived.
  co_await engine::Seconds(kShortCutSeconds);
  if (index >= 0) {
    for (const engine::Ref<UIBookUnitItem>& row : _outUnits)
      if (row && row->unitId() == unitId) {
        row->OnButton_btnUnit();
        break;
      }
  }
}

void UIVXBook::Close() {
  QNProgress::Save();
  StopRoutine(_shortCut);
  _scrollTween.Kill();
  if (UIBookActivityResult* result = uiActiResult.get(); result && result->isShown()) result->Close();
  ReturnUnits();
  UIBook::Close();
}

// Runs both on closing and on opening; with the list already empty, a second run returns nothing
// twice. Current is cleared so that it does not keep pointing at a row that is back in the pool.
void UIVXBook::ReturnUnits() {
  for (const engine::Ref<UIBookUnitItem>& row : _outUnits)
    if (row && _unitPool) _unitPool->Return(row.get(), unitTrash ? unitTrash->transform() : nullptr);
  _outUnits.clear();
  UIBookUnitItem::Current = nullptr;
}

void UIVXBook::ActiveNewIcon() {
  _isNewNotice = _bookInfo && _bookInfo->isNewNotice;
  _isNewTalk = _bookInfo && _bookInfo->isNewTalk;
  if (goNew) goNew->SetActive(_isNewNotice || _isNewTalk);
}

void UIVXBook::ActiveNewNotice(bool on) {
  // Written to the book as well, so that ActiveNewIcon finds the same value when this BookInfo is
  // opened again.
  if (_bookInfo) _bookInfo->isNewNotice = on;
  _isNewNotice = on;
  // Turning the notice off leaves the badge lit while _isNewTalk is still true.
  if (goNew) goNew->SetActive(_isNewNotice || _isNewTalk);
}

void UIVXBook::ActiveNewTalk(bool on) {
  if (_bookInfo) _bookInfo->isNewTalk = on;
  _isNewTalk = on;
  if (goNew) goNew->SetActive(_isNewNotice || _isNewTalk);
}

void UIVXBook::OnButton_btnStudyTalk() {
  SaveData* save = _saveData();
  // Without save data the learner is treated like a guest and gets the alert.
  if (save && save->loginType != LoginType::Guest) {
    if (UILobbyMenu* menu = _uiLobbyMenu.get(); menu && _bookInfo) menu->OpenCommunity(_bookInfo->courseId);
    return;
  }
  Alert::Show(Lt::text("NOTICE"), Lt::text("YOURE_A_GUEST"), AlertType::Yes, "im_alert");
}

void UIVXBook::SelectUnit(std::shared_ptr<BookUnit> unit) {
  if (_curUnit != unit) _curUnit = std::move(unit);
}

void UIVXBook::OnValueTo_cgCommunityTip(float alpha) {
  if (cgCommunityTip) cgCommunityTip->SetAlpha(alpha);
}

void UIVXBook::OnComplete_cgCommunityTip() {
  if (cgCommunityTip) cgCommunityTip->gameObject()->SetActive(false);
}

void UIVXBook::OnDestroy() {
  if (_unitPool) _unitPool->Destroy();
}
