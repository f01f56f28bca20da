#include "app/AssetManager.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/BookStamp.h"
#include "app/GD.h"
#include "app/Settings.h"
#include "engine/codec/ZipExtractor.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/SafePath.h"
#include "engine/web/WebRequest.h"
#include "ui/JSONObject.h"
#include "net/Address.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace fs = std::filesystem;

namespace {

// A 1 MB entry is copied in four reads: fewer, larger copies keep the frame that unpacks it
// short (bench/assets.cpp compares buffer sizes).
constexpr std::size_t kCopyBuffer = 256 * 1024;

// The most one package may unpack to, all entries together: a setting, so that a zero-filled
// bomb is refused while a deployment with larger books raises it.
std::uint64_t MaxUnpackedBytes() {
  const std::int64_t n = Settings::GetInt("zip.maxUnpackedBytes");
  if (n <= 0) throw SettingsError("setting \"zip.maxUnpackedBytes\" must be above 0");
  return static_cast<std::uint64_t>(n);
}

struct BookPath {
  fs::path folder;  // the book data folder / <course id>
  fs::path file;    // the package inside it
};

// The book folder and package file of a save path; none when the path is not exactly
// <book data folder>/<plain name>/<plain name> or would pass through a link.
std::optional<BookPath> SplitBookPath(const std::string& savePath, std::string& why) {
  const std::string& root = Address::bookdataDir;
  if (root.empty()) {
    why = "the book data folder is not set";
    return std::nullopt;
  }
  if (savePath.size() <= root.size() + 1 || savePath.compare(0, root.size(), root) != 0 || savePath[root.size()] != '/') {
    why = "not inside " + root;
    return std::nullopt;
  }
  auto parts = engine::SafePath::SplitRelative(std::string_view(savePath).substr(root.size() + 1), &why);
  if (!parts) return std::nullopt;
  if (parts->size() != 2) {
    why = "not a book folder and a file name";
    return std::nullopt;
  }
  BookPath path;
  path.folder = fs::path(root) / (*parts)[0];
  path.file = path.folder / (*parts)[1];
  if (engine::SafePathCheck check = engine::SafePath::CheckNoSymlinks(root, path.file); !check) {
    why = check.reason;
    return std::nullopt;
  }
  return path;
}

void ShowFailAlert() { Alert::Show("Error", Lt::text("BOOK_DOWNLOAD_FAIL"), AlertType::Yes, "im_alert"); }

}  // namespace

// Lives in a download routine's frame: when the routine is stopped before its book is
// complete, the half-made folder goes with it.
struct AssetManager::DownloadGuard {
  engine::Ref<AssetManager> owner;
  std::uint64_t download;
  fs::path folder;
  bool armed = true;

  ~DownloadGuard() {
    if (!armed) return;
    AssetManager* self = owner.get();
    if (self && self->_download == download) {
      self->DeleteDownloadingAsset();
      return;
    }
    // Superseded, or the downloader is gone: remove the folder unless a newer download uses it.
    if (self && !self->_savePath.empty() && fs::path(self->_savePath).parent_path() == folder) return;
    std::error_code ec;
    if (fs::exists(folder, ec)) RemoveBookFolder(folder);
  }
};

AssetManager* AssetManager::Instance() {
  if (!instance_) {
    engine::GameObject* go = engine::GameObject::Create("AssetManager");
    instance_ = go->AddComponent<AssetManager>();
    engine::DontDestroyOnLoad(go);
  }
  return instance_.get();
}

bool AssetManager::IsFilling(const fs::path& folder) {
  const AssetManager* self = instance_.get();
  return self && !self->_savePath.empty() && fs::path(self->_savePath).parent_path() == folder;
}

engine::Routine AssetManager::LoadConstance() {
  engine::WebRequest request =
      engine::WebRequest::Get(Address::constanceUri + std::to_string(engine::DateTime::Now().Ticks()));
  request.Send();
  co_await engine::Until([&request] { return request.isDone(); });
  if (request.result() != engine::WebResult::Success) {
    engine::Debug::LogWarning("Constants table not loaded: " + request.error() + " " +
                              engine::WebRequest::RedactUrl(request.url()));
    co_return;
  }
  std::string error;
  std::optional<JSONArray> rows = JSONArray::Parse(request.text(), &error);
  if (!rows) {
    engine::Debug::LogWarning("Constants table not loaded: the reply is no JSON array (" + error + ")");
    co_return;
  }
  GD::LoadConstance(*rows);
}

engine::Routine AssetManager::DownloadBook(std::string uri, std::string savePath, engine::Action<float> onProgress) {
  engine::Ref<AssetManager> self(this);
  auto report = [&onProgress](float value) {
    if (onProgress) onProgress(value);
  };
  const std::uint64_t download = ++_download;
  _isUnZip = false;

  std::string why;
  std::optional<BookPath> book = SplitBookPath(savePath, why);
  if (!book) {
    _savePath.clear();
    engine::Debug::LogWarning("Book package path refused: \"" + savePath + "\": " + why);
    ShowFailAlert();
    co_return;
  }
  _savePath = savePath;
  DownloadGuard guard{self, download, book->folder};

  std::error_code ec;
  fs::create_directories(book->folder, ec);
  if (ec) {
    guard.armed = false;
    FailDownload(download, book->folder, "cannot create " + book->folder.string() + ": " + ec.message());
    co_return;
  }
  // A book unpacked here before no longer counts until the new one is complete.
  fs::remove(BookStamp::PathIn(book->folder), ec);
  LimitBookFolders(book->folder);

  engine::WebRequest request = engine::WebRequest::Get(uri);
  request.SetDownloadFile(book->file);
  request.Send();
  while (!request.isDone()) {
    report(request.downloadProgress() * 0.5f);
    co_await engine::NextFrame();
    if (!self || self->_download != download) co_return;
  }
  if (request.result() != engine::WebResult::Success) {
    guard.armed = false;
    FailDownload(download, book->folder, request.error() + " " + engine::WebRequest::RedactUrl(uri));
    co_return;
  }
  report(0.5f);

  // Opening checks every entry's local header, which for a package of hundreds of entries takes
  // longer than a frame may, so it runs beside the frame loop; the unpacking itself stays one
  // file per frame.
  engine::ZipLimits limits;
  limits.bufferSize = kCopyBuffer;
  limits.maxTotalSize = MaxUnpackedBytes();
  std::future<engine::CodecResult<engine::ZipExtractor>> opening =
      std::async(std::launch::async, [file = book->file, folder = book->folder, limits] {
        return engine::ZipExtractor::Open(file, folder, limits);
      });
  co_await engine::Until([&] {
    return opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready || !self ||
           self->_download != download;
  });
  if (!self || self->_download != download) co_return;
  engine::CodecResult<engine::ZipExtractor> opened = opening.get();
  // The open archive reads through its own handle, so the package file can go now; that also
  // frees its name for an entry that happens to have the same one.
  fs::remove(book->file, ec);
  if (!opened) {
    guard.armed = false;
    FailDownload(download, book->folder, opened.Error());
    co_return;
  }
  engine::ZipExtractor extractor = std::move(opened).Value();
  const std::size_t entries = extractor.Archive().EntryCount();
  _isUnZip = true;
  while (true) {
    const engine::ZipExtractor::Progress progress = extractor.ExtractNext();
    if (progress.state == engine::ZipExtractor::State::Failed) {
      guard.armed = false;
      FailDownload(download, book->folder, extractor.Error());
      co_return;
    }
    // Only an entry that would land outside the book folder may be left out; a damaged or
    // unwritable one leaves the book incomplete.
    const auto damaged = std::find_if(extractor.Skipped().begin(), extractor.Skipped().end(),
                                      [](const engine::ZipSkipped& skipped) { return !skipped.leadsOutside; });
    if (damaged != extractor.Skipped().end()) {
      guard.armed = false;
      FailDownload(download, book->folder, "entry \"" + damaged->name + "\": " + damaged->reason);
      co_return;
    }
    // Folder entries and skipped entries count as handled, so the last report is 1.
    const bool done = progress.state == engine::ZipExtractor::State::Done;
    report(done || entries == 0 ? 1.0f
                                : 0.5f + 0.5f * static_cast<float>(progress.entriesDone) / static_cast<float>(entries));
    if (done) break;
    co_await engine::NextFrame();
    if (!self || self->_download != download || !self->_isUnZip) co_return;
  }

  for (const engine::ZipSkipped& skipped : extractor.Skipped())
    engine::Debug::LogWarning("Book package " + book->file.filename().string() + ": entry \"" + skipped.name +
                              "\" skipped: " + skipped.reason);
  const engine::DateTime now = engine::DateTime::Now();
  if (!BookStamp::Write(book->folder, BookStamp{now, now}, &why)) {
    guard.armed = false;
    FailDownload(download, book->folder, "cannot write the book record: " + why);
    co_return;
  }
  guard.armed = false;
  _isUnZip = false;
  _savePath.clear();
  _release = std::async(std::launch::async,
                        [archive = std::make_shared<std::optional<engine::ZipExtractor>>(std::move(extractor))] {
                          archive->reset();
                        });
}

void AssetManager::FailDownload(std::uint64_t download, const fs::path& folder, const std::string& why) {
  engine::Debug::LogWarning("Book download failed: " + why);
  if (_download == download) {
    _isUnZip = false;
    _savePath.clear();
  }
  RemoveBookFolder(folder);
  ShowFailAlert();
}

void AssetManager::DeleteDownloadingAsset() {
  if (_savePath.empty()) return;
  const fs::path folder = fs::path(std::exchange(_savePath, {})).parent_path();
  ++_download;  // the download's routine stops at its next frame
  _isUnZip = false;
  std::error_code ec;
  if (fs::exists(folder, ec)) RemoveBookFolder(folder);
}

void AssetManager::OnApplicationQuit() { DeleteDownloadingAsset(); }

void AssetManager::OnDestroy() { DeleteDownloadingAsset(); }

void AssetManager::LimitBookFolders(const fs::path& keep) {
  struct Folder {
    engine::DateTime used;
    fs::path path;
  };
  std::vector<Folder> folders;
  std::error_code ec;
  for (fs::directory_iterator it(Address::bookdataDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    if (!fs::is_directory(it->symlink_status(statError)) || statError) continue;
    const fs::path& path = it->path();
    folders.push_back({path == keep ? engine::DateTime::MaxValue : BookStamp::LastUsed(path), path});
  }
  if (ec) engine::Debug::LogWarning("Book folders cannot be listed: " + ec.message());
  if (folders.size() <= static_cast<std::size_t>(MAX_BOOKRES_COUNT)) return;
  std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
    return a.used != b.used ? a.used < b.used : a.path.filename() < b.path.filename();
  });
  const std::size_t excess = folders.size() - static_cast<std::size_t>(MAX_BOOKRES_COUNT);
  for (std::size_t i = 0; i < excess; ++i) RemoveBookFolder(folders[i].path);
}

bool AssetManager::RemoveBookFolder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  if (engine::SafePathCheck check = engine::SafePath::CheckComponent(name); !check) {
    engine::Debug::LogWarning("Book folder \"" + folder.string() + "\" not removed: " + check.reason);
    return false;
  }
  if (Address::bookdataDir.empty() || folder.parent_path() != fs::path(Address::bookdataDir)) {
    engine::Debug::LogWarning("Book folder \"" + folder.string() + "\" not removed: not inside \"" +
                              Address::bookdataDir + "\"");
    return false;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec) {
    engine::Debug::LogWarning("Book folder \"" + folder.string() + "\" not removed: " + ec.message());
    return false;
  }
  return true;
}
