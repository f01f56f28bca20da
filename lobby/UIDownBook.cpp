/*
 * Runs the download page for one book. Open remembers the cover that started it and resets the
 * gauge, OnProgress then moves the gauge, and the page ends either in CloseFinished or in
 * CancelDownloadingBook, which Close and the confirmed cancel button both reach. The _isZipTiming
 * flag links the two sides: progress sets it, and a cancel reads it to decide whether to ask the
 * downloader if unpacking is under way.
 */
#include "lobby/UIDownBook.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/AssetManager.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UIQNBookCover.h"
#include "ui/Alert.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"

void UIDownBook::DeclareFields(engine::FieldList<UIDownBook>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("imgCover", &UIDownBook::imgCover);
  f.Ref("lbBookName", &UIDownBook::lbBookName);
  f.Ref("lbDown", &UIDownBook::lbDown);
  f.Ref("prgDown", &UIDownBook::prgDown);
  f.Ref("btnCancelDownload", &UIDownBook::btnCancelDownload);
}

void UIDownBook::Awake() { BindButton(btnCancelDownload, this, &UIDownBook::OnButton_btnCancelDownload); }

UIDownBook* UIDownBook::Open(UIQNBookCover* cover) {
  UIPopup::Open();
  _uiBookCover = cover;
  _isZipTiming = false;
  OnProgress(0);
  if (cover) {
    if (lbBookName) lbBookName->SetText(cover->bookCover().name);
    StartRoutine(ImageCache::DownloadImage(cover->bookCover().imgUri, imgCover, false, "", true, nullptr));
  }
  return this;
}

void UIDownBook::OnProgress(float rate) {
  // Rates from 0.5 up to, but not including, 1 raise the flag: 0.5 sets it, 0.25 and 1 clear it.
  _isZipTiming = rate >= 0.5f && rate < 1.0f;
  // The bar is never drawn below a tenth, while the label gets the real figure: a rate of 0 draws
  // 0.1 and prints 0.
  if (prgDown) prgDown->SetValueWithoutNotify(std::max(0.1f, rate));
  if (lbDown) lbDown->SetText(Lt::text("DOWNLOAD_GAUGE", static_cast<int>(rate * 100)));
}

void UIDownBook::OnButton_btnCancelDownload() {
  engine::Ref<UIDownBook> self(this);
  Alert::Show("Warning!", Lt::text("BOOK_DOWNLOAD_CANCEL"), Lt::text("OK"), Lt::text("CANCEL"),
              [self](bool yes) {
                if (yes && self) self->CancelDownloadingBook();
              },
              AlertType::YesNo);
}

void UIDownBook::CancelDownloadingBook() {
  // Unpacking cannot be interrupted halfway; the rate alone is not trusted, the downloader says
  // whether it is still unpacking.
  if (_isZipTiming && AssetManager::Instance()->isUnZip()) return;
  _isZipTiming = false;
  if (prgDown) prgDown->SetValueWithoutNotify(0);
  if (UIQNBookCover* cover = _uiBookCover.get()) cover->StopDownBook();
  AssetManager::Instance()->DeleteDownloadingAsset();
  if (UIQNBookCover* cover = _uiBookCover.get()) cover->CheckBookState();
  UIPopup::Close();
}

// Calls UIPopup::Close by name, because this class's own Close would run the cancel and delete the
// asset.
void UIDownBook::CloseFinished() {
  _isZipTiming = false;
  _uiBookCover.Reset();
  if (gameObject()->activeSelf()) UIPopup::Close();
}

void UIDownBook::Close() { CancelDownloadingBook(); }
