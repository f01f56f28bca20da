/*
 * Drives one book tile through showing, downloading, opening and deleting its book. SetData stores
 * the book and may start the cover load, and CheckBookState then sets the icons from what
 * IsDownloaded finds. A download runs as two routines, one here and one on the asset manager,
 * whose handles StopDownBook uses to cancel both. Downloads and deletes end by checking the book
 * again and refreshing the shelf's tile, so the icons follow the actual result.
 */
#include "lobby/UIQNBookCover.h"

#include <filesystem>
#include <system_error>

#include "app/AssetManager.h"
#include "app/BookStamp.h"
#include "app/HBBehaviour.h"
#include "account/ButtonBinding.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UILobbyMenu.h"
#include "net/Address.h"
#include "ui/Alert.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace fs = std::filesystem;

void UIQNBookCover::DeclareFields(engine::FieldList<UIQNBookCover>& f) {
  f.Ref("btnCover", &UIQNBookCover::btnCover);
  f.Ref("btnDown", &UIQNBookCover::btnDown);
  f.Ref("btnDelete", &UIQNBookCover::btnDelete);
  f.Ref("goDown", &UIQNBookCover::goDown);
  f.Ref("imgCover", &UIQNBookCover::imgCover);
  f.Ref("prgDown", &UIQNBookCover::prgDown);
  f.Ref("lbName", &UIQNBookCover::lbName);
}

void UIQNBookCover::Awake() {
  BindButton(btnCover, this, &UIQNBookCover::OnButton_btnCover);
  BindButton(btnDown, this, &UIQNBookCover::OnButton_btnDown);
  BindButton(btnDelete, this, &UIQNBookCover::OnButton_btnDelete);
}

void UIQNBookCover::SetData(UILobbyMenu* menu, const QNBookCover& cover, bool loadCover) {
  // An inactive tile keeps the book it had; the caller has to activate it first.
  if (!gameObject()->activeSelf()) return;
  _uiLobbyMenu = menu;
  _bookCover = cover;
  if (lbName) lbName->SetText(cover.name);
  if (loadCover) {
    // CoDownloadBook waits for this flag, so it is lowered before the new load starts. The old
    // load is stopped, or its end would raise the flag for the wrong cover.
    isDownImage = false;
    StopRoutine(downCover_);
    downCover_ = StartRoutine(DownCover());
  }
  CheckBookState();
}

engine::Routine UIQNBookCover::DownCover() {
  // A cover that cannot be loaded keeps its placeholder; the tile still counts as loaded so a
  // download waiting for it goes ahead.
  co_await ImageCache::DownloadImage(_bookCover.imgUri, imgCover, false, "", true, nullptr);
  isDownImage = true;
}

bool UIQNBookCover::IsDownloaded() const { return Utils::CheckDownBook(_bookCover); }

void UIQNBookCover::CheckBookState() {
  const bool downloaded = IsDownloaded();
  if (goDown) goDown->SetActive(!downloaded);
  if (prgDown) prgDown->gameObject()->SetActive(false);
  // A book without a package has nothing to delete.
  if (btnDelete) btnDelete->gameObject()->SetActive(downloaded && _bookCover.hasFile);
}

void UIQNBookCover::OnButton_btnCover() {
  if (!IsDownloaded()) return;
  // The books least recently opened are the first removed to make room for a new one.
  if (_bookCover.hasFile) {
    const fs::path package(Address::GetVexmoorPath(_bookCover));
    // A failed mark is only logged; the book opens all the same.
    if (!package.empty() && !BookStamp::MarkUsed(package.parent_path()))
      engine::Debug::LogWarning("Book " + std::to_string(_bookCover.courseId) + " could not be marked used");
  }
  if (!OnOpenBook.Empty()) OnOpenBook.Invoke(_bookCover);
}

void UIQNBookCover::OnButton_btnDown() {
  // The alert can be answered after the tile is gone, so the answer goes through a weak handle.
  engine::Ref<UIQNBookCover> self(this);
  Alert::Show(Lt::text("NOTICE"), Lt::text("BOOK_DOWNLOAD_NOTICE"), Lt::text("DOWNLOAD"), Lt::text("CANCEL"),
              [self](bool yes) {
                if (yes && self) self->ProceedForDownloading();
              },
              AlertType::YesNo);
}

void UIQNBookCover::ProceedForDownloading() {
  // One download at a time for each tile: a second confirmation changes nothing while the first
  // runs.
  if (stopDownBook.IsRunning()) return;
  stopDownBook = StartRoutine(CoDownloadBook());
}

engine::Routine UIQNBookCover::CoDownloadBook() {
  co_await engine::Until([this] { return isDownImage; });
  if (UILobbyMenu* menu = _uiLobbyMenu.get()) menu->OpenDownBookPage(this);
  if (prgDown) {
    prgDown->SetValueWithoutNotify(0);
    prgDown->gameObject()->SetActive(true);
  }
  engine::Ref<UIQNBookCover> self(this);
  // The download belongs to the asset manager, so stopping this tile's routine does not stop it,
  // and its progress calls go through a weak handle in case the tile goes first.
  stopDownResource = AssetManager::Instance()->StartRoutine(AssetManager::Instance()->DownloadBook(
      _bookCover.resUri, Address::GetVexmoorPath(_bookCover), [self](float rate) {
        if (self) self->OnProgress(rate);
      }));
  co_await engine::While([this] { return stopDownResource.IsRunning(); });
  if (prgDown) prgDown->gameObject()->SetActive(false);
  // Success is judged by looking for the book, not by how the download routine ended.
  ShowAlertAsPerDownloadedOrFailed(IsDownloaded());
  CheckBookState();
  RefreshShelfTile();
  // Both handles are cleared before the page closes, so a StopDownBook from there on finds nothing
  // to stop.
  stopDownBook = {};
  stopDownResource = {};
  if (UILobbyMenu* menu = _uiLobbyMenu.get()) menu->CloseDownBookPage();
}

void UIQNBookCover::ShowAlertAsPerDownloadedOrFailed(bool downloaded) {
  Alert::Show(Lt::text("NOTICE"), Lt::text(downloaded ? "BOOK_DOWNLOAD_COMPLETE" : "BOOK_DOWNLOAD_FAIL"), Lt::text("OK"),
              "", AlertAction(), AlertType::Yes);
}

void UIQNBookCover::OnProgress(float rate) {
  if (prgDown) prgDown->SetValueWithoutNotify(rate);
  if (!OnUpdateDownPrg.Empty()) OnUpdateDownPrg.Invoke(rate);
}

void UIQNBookCover::StopDownBook() {
  // Each routine is stopped on the object that started it: the transfer on the asset manager, the
  // waiting routine on this tile.
  if (stopDownResource.IsRunning()) {
    AssetManager* assets = AssetManager::Instance();
    assets->StopRoutine(stopDownResource);
  }
  if (stopDownBook.IsRunning()) StopRoutine(stopDownBook);
  stopDownResource = {};
  stopDownBook = {};
}

void UIQNBookCover::OnButton_btnDelete() {
  engine::Ref<UIQNBookCover> self(this);
  Alert::Show(Lt::text("NOTICE"), Lt::text("BOOK_DELETE_CONFIRM"), Lt::text("OK"), Lt::text("CANCEL"),
              [self](bool yes) {
                if (yes && self) self->ProceedForDeletingBook();
              },
              AlertType::YesNo);
}

void UIQNBookCover::ProceedForDeletingBook() {
  const fs::path package(Address::GetVexmoorPath(_bookCover));
  if (!_bookCover.hasFile || package.empty()) {
    CheckBookState();
    return;
  }
  const fs::path folder = package.parent_path();
  // Only a book's own folder directly inside the book data folder is removed.
  std::error_code ec;
  // Both paths are resolved before they are compared. With root /data/books, the folder
  // /data/books/12 passes, while /data/books/12/sub is refused because its parent is not the root.
  // The link test uses the unresolved folder, since resolving would hide the link.
  const fs::path root = fs::weakly_canonical(Address::bookdataDir, ec);
  const fs::path target = fs::weakly_canonical(folder, ec);
  if (ec || target.parent_path() != root || fs::is_symlink(folder, ec)) {
    engine::Debug::LogWarning("Book delete: refused for " + folder.string());
    CheckBookState();
    return;
  }
  HBBehaviour::ShowLoading(false);
  fs::remove_all(folder, ec);
  if (ec) engine::Debug::LogWarning("Book delete: " + folder.string() + ": " + ec.message());
  // Started even when the removal reported an error: the routine takes the loading screen down and
  // shows the state the book is really in.
  StartRoutine(CoWaitForDelete());
}

engine::Routine UIQNBookCover::CoWaitForDelete() {
  // The destructor hides the loading screen on each way out, also when the routine's frame is
  // destroyed before its end.
  struct Release {
    ~Release() { HBBehaviour::HideLoading(); }
  } release;
  for (int frame = 0; IsDownloaded() && frame < kDeleteWaitFrames; ++frame) co_await engine::NextFrame();
  if (IsDownloaded()) engine::Debug::LogWarning("Book delete: the book folder is still there");
  CheckBookState();
  RefreshShelfTile();
}

// A search result tile shows a book the shelf shows too: that tile follows the change.
void UIQNBookCover::RefreshShelfTile() {
  UILobbyMenu* menu = _uiLobbyMenu.get();
  UIQNBookCover* shelf = menu ? menu->FindBook(_bookCover.courseId) : nullptr;
  // When this tile is the shelf's own, it has already been checked by the routine that calls this.
  if (shelf && shelf != this) shelf->CheckBookState();
}
