#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>

#include "app/HBBehaviour.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

// The app's downloader: the server constants table at start-up, and book packages, each
// downloaded into its book's folder and unpacked there one file per frame. At most
// MAX_BOOKRES_COUNT book folders stay on the device; the least recently used go first.
//
// Made on first use and kept across scene switches. A package that is still downloading or
// unpacking when it is cancelled, when its routine is stopped, or when the app quits is removed
// with its folder, and so is one whose download failed: a book folder without a complete book
// never stays behind.
class AssetManager : public HBBehaviour {
 public:
  static constexpr int MAX_BOOKRES_COUNT = 5;

  static AssetManager* Instance();

  // The text-table version the server check reported.
  const std::string& langVer() const { return _langVer; }
  void SetVersion(std::string langVer) { _langVer = std::move(langVer); }
  template <class ServerCheck>
    requires requires(const ServerCheck& reply) { std::string(reply.langVer); }
  void SetVersion(const ServerCheck& reply) {
    SetVersion(std::string(reply.langVer));
  }

  bool isBookDownloading() const { return !_savePath.empty(); }
  // Whether this folder is the one a download or unpacking under way is filling; false while
  // there is no downloader.
  static bool IsFilling(const std::filesystem::path& folder);
  // Whether a package is being unpacked; download pages refuse to close meanwhile.
  bool isUnZip() const { return _isUnZip; }

  // Fetches the constants table (Address::constanceUri with the current time appended, so that
  // no cache answers) into GD. A failed fetch or a reply that is no JSON array leaves the table
  // empty.
  engine::Routine LoadConstance();

  // Downloads the package at uri to savePath (Address::bookdataDir/<course id>/<file name>)
  // and unpacks it into that folder, reporting progress from 0 to 0.5 while downloading and from
  // 0.5 to 1 while unpacking; 1 is always reported once the book is complete. When the routine
  // ends the folder holds the complete book, or there is no folder (the download failed, the
  // package was bad, or it was cancelled); a failure is told in the alert box. A savePath
  // outside the book data folder, or whose folder or file name is not a plain name, is refused
  // like a failed download.
  engine::Routine DownloadBook(std::string uri, std::string savePath, engine::Action<float> onProgress);

  // Cancels the download or unpacking under way and removes its book folder.
  void DeleteDownloadingAsset();

  void OnApplicationQuit() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  // Ends a download that did not produce a book: the folder goes, the learner is told.
  void FailDownload(std::uint64_t download, const std::filesystem::path& folder, const std::string& why);
  // Removes book folders, least recently used first, until MAX_BOOKRES_COUNT remain; keep is
  // the folder being downloaded and is never removed.
  static void LimitBookFolders(const std::filesystem::path& keep);
  // Removes a folder directly inside the book data folder; anything else is refused.
  static bool RemoveBookFolder(const std::filesystem::path& folder);

  struct DownloadGuard;

  static inline engine::Ref<AssetManager> instance_;

  // Closes an unpacked archive beside the frame loop: closing frees the deleted package's
  // disk space, which for a large package takes longer than a frame may.
  std::future<void> _release;

  std::string _langVer;
  std::string _savePath;
  bool _isUnZip = false;
  // Counts downloads and cancels, so a routine can tell that it is no longer the current one.
  std::uint64_t _download = 0;
};
