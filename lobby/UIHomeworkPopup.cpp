/*
 * Takes one homework from the lobby to a row of playable activity buttons. Open starts
 * CheckCanHomework, which asks the server for the unit; if the book's files are missing,
 * CoDownloadBook fetches them first, and both ways end in OpenActiPage. The row then builds its
 * buttons from the reply that the page holds, so the reply has to be stored before the row is
 * shown. Activity results come back to the row through the UIBook::updateHomeworkRow hook, which
 * is set only while a row is showing.
 */
#include "lobby/UIHomeworkPopup.h"

#include "account/ButtonBinding.h"
#include "app/AT.h"
#include "app/AssetManager.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/packets/ActivityPackets.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

// --- UIHomeworkActiScr

void UIHomeworkActiScr::SetData(UIHomeworkPopup* page) {
  _uiHomework = page;
  SetPool();
}

// Showing needs a page that already has its unit reply; without one, a call with true falls
// through to the hiding branch below and leaves the row empty and inactive.
void UIHomeworkActiScr::SetActive(bool active) {
  UIHomeworkPopup* page = _uiHomework.get();
  if (active && page && page->hwBookInfo()) {
    Current = this;
    engine::Ref<UIHomeworkActiScr> self(this);
    // The hook outlives this call, so it holds a Ref and tests it: a row that is gone reports
    // false instead of being used.
    UIBook::updateHomeworkRow = [self](const SC_BookActiResult& reply) { return self && self->UpdateUnit(reply); };
    const SC_HomeWorkBookInfo& info = *page->hwBookInfo();
    _unit = std::make_shared<BookUnit>();
    _unit->bookId = info.bookId;
    _unit->id = info.unitId;
    _unit->name = info.unitName;
    _unit->subName = info.unitSubName;
    _unit->homework = page->homework();
    _unit->activitiList = info.activitiList;
    // Buttons from an earlier showing go back to the pool first, otherwise the new ones would be
    // added beside them.
    AllReturnActiButton();
    for (const BookActiInfo& acti : _unit->activitiList) {
      UIBtnBookActivity* btn = BarrowActiBtn();
      // The button gets its own copy of the activity, not a pointer into the unit's list, while
      // the unit itself is shared by all buttons of the row.
      btn->SetActi(_unit, std::make_shared<BookActiInfo>(acti), false);
      UIBook* book = page;
      // Pooled buttons come back with the handlers of their last use. Removing before adding keeps
      // one handler per button, so a click does not open the activity twice.
      btn->OpenActivity.Remove(book, &UIBook::OnButton_btnActivity);
      btn->OpenActivity.Add(book, &UIBook::OnButton_btnActivity);
      btn->OnSetHomework.Remove(page, &UIHomeworkPopup::SetHomework);
      btn->OnSetHomework.Add(page, &UIHomeworkPopup::SetHomework);
      _actiBtnOutList.emplace_back(btn);
    }
    gameObject()->SetActive(true);
    return;
  }
  // Only the row that owns the hook clears it, so hiding another row leaves the shown one
  // connected to its results.
  if (Current.get() == this) {
    Current = nullptr;
    UIBook::updateHomeworkRow = nullptr;
  }
  AllReturnActiButton();
  gameObject()->SetActive(false);
}

bool UIHomeworkActiScr::UpdateUnit(const SC_BookActiResult& reply) { return UpdateUnit(reply.type, reply.score); }

// Stops at the first button of the type, so a second activity of the same type keeps its score.
// False means that no button of the row matched.
bool UIHomeworkActiScr::UpdateUnit(BookActiType type, int score) {
  for (const engine::Ref<UIBtnBookActivity>& btn : _actiBtnOutList) {
    UIBtnBookActivity* b = btn.get();
    if (!b || !b->info() || b->info()->type != type) continue;
    b->UpdateActi(score);
    return true;
  }
  return false;
}

// --- UIHomeworkPopup

void UIHomeworkPopup::DeclareFields(engine::FieldList<UIHomeworkPopup>& f) {
  UIBook::DeclareFields(f);
  f.Ref("lbBookName", &UIHomeworkPopup::lbBookName);
  f.Ref("lbDownPer", &UIHomeworkPopup::lbDownPer);
  f.Ref("goDownPage", &UIHomeworkPopup::goDownPage);
  f.Ref("prgDown", &UIHomeworkPopup::prgDown);
  f.Ref("uiHomeworkActiScr", &UIHomeworkPopup::uiHomeworkActiScr);
  f.Ref("btnClose", &UIHomeworkPopup::btnClose);
  f.Add("pfActiBtn", &UIHomeworkPopup::pfActiBtn);
  f.Ref("lbDesc", &UIHomeworkPopup::lbDesc);
}

void UIHomeworkPopup::Awake() {
  UIBook::Awake();
  BindButton(btnClose, this, &UIHomeworkPopup::Close);
}

// Has to run before Open: the row cannot show until it knows its page, and the activity screens
// are empty until they are taken from the library.
void UIHomeworkPopup::SetData(UILobbyMenu* menu) {
  _uiLobbyMenu = menu;
  if (UIHomeworkActiScr* row = uiHomeworkActiScr.get()) row->SetData(this);
  // The library page's screens, wired once there, serve this page too; its result screen is its own.
  if (UIVXBook* library = menu ? menu->uiBook.get() : nullptr) {
    // Each entry is a pointer to a member of UIBook, so one loop copies the same field from the
    // library to this page. A screen added to UIBook must be added here too if homework is to use
    // it.
    for (auto slot : {&UIBook::uiWordFlash, &UIBook::uiWordMatch, &UIBook::uiUnscramble, &UIBook::uiBookQuiz,
                      &UIBook::uiSummary, &UIBook::uiBookAudio, &UIBook::uiBookVideo, &UIBook::uiBookIntro,
                      &UIBook::uiSequenceTelling, &UIBook::uiPictureNarration, &UIBook::uiGapfil, &UIBook::uiShadowing,
                      &UIBook::uiRolePlaying, &UIBook::uiWordCheck})
      this->*slot = library->*slot;
  }
  if (UIBookActivityResult* result = uiActiResult.get()) result->SetData();
}

// Opens the page blank and lets the routine fill it. The old reply is dropped and the row hidden
// at once, so the previous homework's buttons do not stay up while the server is asked.
UIHomeworkPopup* UIHomeworkPopup::Open(std::shared_ptr<HomeWork> homework) {
  UIBook::Open();
  _homework = std::move(homework);
  _hwBookInfo = nullptr;
  if (lbTitle && _homework) lbTitle->SetText(_homework->title);
  if (UIHomeworkActiScr* row = uiHomeworkActiScr.get()) row->SetActive(false);
  if (goDownPage) goDownPage->SetActive(false);
  StartRoutine(CheckCanHomework());
  return this;
}

// Each early return leaves the page open without activities. The homework is held in a local, so
// the request does not depend on the member staying set.
engine::Routine UIHomeworkPopup::CheckCanHomework() {
  std::shared_ptr<HomeWork> homework = _homework;
  if (!GSConn::instance() || !homework) co_return;
  engine::Ref<PacketWaiter> waiter =
      GSConn::instance()->Send(std::make_shared<CS_HomeWorkBookInfo>(homework->bookId, homework->unitId));
  co_await waiter->WaitForPacket();
  if (waiter->isError()) co_return;
  _hwBookInfo = waiter->GetPacket<SC_HomeWorkBookInfo>();
  if (!_hwBookInfo) co_return;
  // With the book already on the device the activities open at once; otherwise the handle is kept
  // so that isDownloading can report the wait.
  if (Utils::CheckDownBook(_hwBookInfo->type, _hwBookInfo->resUri, _hwBookInfo->resDate, _hwBookInfo->bookId))
    OpenActiPage();
  else
    _download = StartRoutine(CoDownloadBook());
}

// Shows the download page, waits for AssetManager to finish, and then checks the files again,
// since the end of the routine alone does not tell whether the book arrived.
engine::Routine UIHomeworkPopup::CoDownloadBook() {
  if (goDownPage) goDownPage->SetActive(true);
  if (UIHomeworkActiScr* row = uiHomeworkActiScr.get()) row->SetActive(false);
  if (lbBookName && _homework) lbBookName->SetText(_homework->bookName);
  // Open clears _hwBookInfo, so the reply is held here for the reads that come after the wait.
  const std::shared_ptr<SC_HomeWorkBookInfo> info = _hwBookInfo;
  engine::Ref<UIHomeworkPopup> self(this);
  // The download is started on AssetManager, and this page only polls its handle. The progress
  // callback may come after the page is gone, hence the tested Ref.
  engine::RoutineHandle download = AssetManager::Instance()->StartRoutine(AssetManager::Instance()->DownloadBook(
      info->resUri, Address::GetVexmoorPath(info->type, info->resUri, info->bookId), [self](float rate) {
        if (self) self->OnProgress(rate);
      }));
  co_await engine::While([download] { return download.IsRunning(); });
  // The last rate can fall short of 1; the download has ended, so closing is allowed again.
  _isZipTiming = false;
  // Runs before the outcome is checked, so the library's cover refreshes its state after a failed
  // download as well as a finished one.
  if (UILobbyMenu* menu = _uiLobbyMenu.get())
    if (UIQNBookCover* cover = menu->FindBook(info->bookId)) cover->CheckBookState();
  if (Utils::CheckDownBook(info->type, info->resUri, info->resDate, info->bookId)) {
    OpenActiPage();
  } else {
    // Without the book's files no activity can play: the page stays empty until it is closed.
    if (goDownPage) goDownPage->SetActive(false);
  }
}

// Drives the gauge and the flag that blocks Close. A rate of 0.25 draws 0.25, prints 25 and leaves
// closing open; 0.5 prints 50 and blocks it; 1 allows it again.
void UIHomeworkPopup::OnProgress(float rate) {
  _isZipTiming = rate >= 0.5f && rate < 1.0f;
  if (prgDown) prgDown->SetValue(std::max(0.1f, rate));
  if (lbDownPer) lbDownPer->SetText(Lt::text("DOWNLOAD_GAUGE", static_cast<int>(rate * 100.0f)));
}

void UIHomeworkPopup::OpenActiPage() {
  AT::SendEvent(ATType::OPEN_HOMEWORK);
  if (UIHomeworkActiScr* row = uiHomeworkActiScr.get()) row->SetActive(true);
  if (goDownPage) goDownPage->SetActive(false);
}

// Does nothing while the last rate lies from 0.5 up to 1, so the page stays open during that
// stretch.
void UIHomeworkPopup::Close() {
  if (_isZipTiming) return;
  _isZipTiming = false;
  if (UIHomeworkActiScr* row = uiHomeworkActiScr.get()) row->SetActive(false);
  if (goDownPage) goDownPage->SetActive(false);
  // Ends a request or download wait still in progress, which could otherwise reach OpenActiPage
  // and show the row on a closed page.
  StopAllRoutines();
  _download = {};
  // The download was started on AssetManager and not on this page, so it is dropped there as a
  // separate step.
  if (AssetManager* assets = AssetManager::Instance()) assets->DeleteDownloadingAsset();
  UIBook::Close();
}

void UIHomeworkPopup::SetHomework() {
  if (UILobbyMenu* menu = _uiLobbyMenu.get()) menu->SetHomework();
}
