/*
 * Runs the book search from the typed text to the opened book. UIBookSearch sends the keyword and
 * passes the reply to the lobby menu, which is asked to open the results. UISearchResult makes one
 * tile per book, loads the covers one after another and closes when the chosen book's page is up.
 * Both popups reach the menu through SetData, which has to come before they are used, since
 * without a menu a reply or a tapped book leads nowhere.
 */
#include "lobby/UIBookSearch.h"

#include "account/ButtonBinding.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "net/GSConn.h"
#include "net/packets/LibraryPackets.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

// --- UIBookSearch

void UIBookSearch::DeclareFields(engine::FieldList<UIBookSearch>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("inpSearch", &UIBookSearch::inpSearch);
  f.Ref("btnSearch", &UIBookSearch::btnSearch);
  f.Ref("btnClose", &UIBookSearch::btnClose);
}

void UIBookSearch::Awake() {
  UIPopup::Awake();
  BindButton(btnSearch, this, &UIBookSearch::OnButton_btnSearch);
  BindButton(btnClose, this, &UIBookSearch::Close);
}

void UIBookSearch::SetData(UILobbyMenu* menu) {
  _uiLobbyMenu = menu;
  // Only the done key searches: focus loss and the back key end editing without it.
  if (UICInputField* input = inpSearch.get()) {
    // Removing first keeps a repeated SetData from subscribing twice, which would call OnSubmit
    // twice per key press.
    input->onSubmit.Remove(this, &UIBookSearch::OnSubmit);
    input->onSubmit.Add(this, &UIBookSearch::OnSubmit);
  }
}

UIPopup* UIBookSearch::Open() {
  UIPopup::Open();
  if (UICInputField* input = inpSearch.get()) input->ActivateInputField();
  return this;
}

void UIBookSearch::Close() {
  // The text is emptied on closing, so the next opening starts blank, and without telling
  // listeners of a change.
  if (UICInputField* input = inpSearch.get()) input->SetTextWithoutNotify("");
  UIPopup::Close();
}

void UIBookSearch::OnSubmit(const std::string&) { OnButton_btnSearch(); }

void UIBookSearch::OnButton_btnSearch() {
  // Trimming serves the test alone: three spaces are refused, while " cat " is sent with its
  // spaces. A running search blocks another, so a double tap sends one request.
  if (!inpSearch || Utils::Trim(inpSearch->text()).empty() || _search.IsRunning()) return;
  _search = StartRoutine(OnCS_BookSearch());
}

engine::Routine UIBookSearch::OnCS_BookSearch() {
  if (!GSConn::instance() || !inpSearch) co_return;
  // Copied before the wait, as the field can be edited or cleared by Close while the request is
  // under way, and the result title needs the word that was sent.
  const std::string keyword = inpSearch->text();
  engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(std::make_shared<CS_QNBookSearch>(keyword));
  co_await waiter->WaitForPacket();
  // On an error or an absent reply the popup stays open with its text, ready for another try.
  if (waiter->isError()) co_return;
  std::shared_ptr<SC_QNBookSearch> reply = waiter->GetPacket<SC_QNBookSearch>();
  if (!reply) co_return;
  if (UILobbyMenu* menu = _uiLobbyMenu.get()) menu->OpenSearchResult(keyword, reply);
  Close();
}

// --- UISearchResult

void UISearchResult::DeclareFields(engine::FieldList<UISearchResult>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("lbTitle", &UISearchResult::lbTitle);
  f.Add("pfBook", &UISearchResult::pfBook);
  f.Ref("menuParent", &UISearchResult::menuParent);
  f.Ref("btnSearch", &UISearchResult::btnSearch);
  f.Ref("btnClose", &UISearchResult::btnClose);
}

void UISearchResult::Awake() {
  UIPopup::Awake();
  BindButton(btnSearch, this, &UISearchResult::OnButton_btnSearch);
  BindButton(btnClose, this, &UISearchResult::Close);
}

void UISearchResult::Open(const std::string& keyword, const SC_QNBookSearch& reply) {
  UIPopup::Open();
  if (lbTitle) lbTitle->SetText(Lt::text("SEARCH_RESULT_TITLE", keyword));
  // Old tiles go before new ones are made, so a second search does not add to the first one's
  // results.
  ListReset();
  UILobbyMenu* menu = _uiLobbyMenu.get();
  for (const QNBookCover& record : reply.bookList) {
    auto* tile = SpawnObj<UIQNBookCover>(LoadTemplate(pfBook), menuParent.get());
    tile->SetData(menu, record, false);
    tile->OnOpenBook.Add(this, &UISearchResult::OpenBook);
    // Download progress is reported to the menu, not to this popup.
    if (menu) tile->OnUpdateDownPrg.Add(menu, &UILobbyMenu::DownBookOnProgress);
    _uiBookList.emplace_back(tile);
  }
  StopRoutine(_loadCovers);
  // Started after the loop because LoadBookCover copies the tile list when it begins; a tile added
  // later would get no cover.
  _loadCovers = StartRoutine(LoadBookCover());
}

engine::Routine UISearchResult::LoadBookCover() {
  // The loop walks a copy, so a change to the member list during a download cannot invalidate the
  // iteration.
  const std::vector<engine::Ref<UIQNBookCover>> tiles = _uiBookList;
  for (const engine::Ref<UIQNBookCover>& tile : tiles) {
    if (!tile) continue;
    co_await ImageCache::DownloadImage(tile->bookCover().imgUri, tile->imgCover, false, "", true, nullptr);
    // The tile is tested again because it may have been destroyed during the download.
    if (tile) tile->isDownImage = true;
  }
}

void UISearchResult::Close() {
  ListReset();
  UIPopup::Close();
}

void UISearchResult::ListReset() {
  // Cover loading stops before the tiles are destroyed, so it does not go on downloading for tiles
  // that are being removed.
  StopRoutine(_loadCovers);
  _loadCovers = {};
  for (const engine::Ref<UIQNBookCover>& tile : _uiBookList) {
    if (!tile) continue;
    tile->StopAllRoutines();
    engine::Destroy(tile->gameObject());
  }
  _uiBookList.clear();
}

void UISearchResult::OnButton_btnSearch() {
  if (UILobbyMenu* menu = _uiLobbyMenu.get()) menu->OpenSearch();
}

void UISearchResult::OpenBook(const QNBookCover& cover) { StartRoutine(GetBookInfo(cover)); }

// The cover is taken by value: the caller's reference may belong to a tile, and tiles can be
// destroyed while this routine waits.
engine::Routine UISearchResult::GetBookInfo(QNBookCover cover) {
  UILobbyMenu* menu = _uiLobbyMenu.get();
  if (!menu) co_return;
  co_await menu->GetBookInfo(cover);
  // The results give way to the book page once it shows this book.
  UIVXBook* book = menu->uiBook.get();
  // The page must be visible and show the requested course. If course 12 was asked for and the
  // page shows 15, or did not open, the results stay.
  if (book && book->gameObject()->activeSelf() && book->bookCover().courseId == cover.courseId) Close();
}
