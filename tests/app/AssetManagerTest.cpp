/*
 * Exercises the book downloader from request to unpacked folder, against a local HTTPS server and
 * real files. A test serves a package, starts DownloadBook as a routine on a host object and steps
 * frames until the routine ends or has come far enough to be disturbed. Progress runs up to 0.5
 * for the download and from there to 1 for unpacking, one entry per frame, so the reported values
 * also tell which phase a test is in. A book counts as complete through the stamp in its folder,
 * which also decides which book goes when there are more than five. Failures and cancels must
 * leave no folder behind. The constants table, the text version and the stamp records are covered
 * at the end.
 */
#include "app/AssetManager.h"
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "app/BookStamp.h"
#include "app/GD.h"
#include "devserver/BookContent.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "tests/support/HttpsServer.h"
#include "tests/support/ShellTest.h"
#include "tests/support/ZipBuilder.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace fs = std::filesystem;
using engine::DateTime;
using engine::LogType;
using testsupport::ZipItem;

namespace {

// Has no behaviour of its own. Routines need a component to run on, and stopping one through its
// host is among the cases tested.
class Host : public engine::Behaviour {};

// A real engine with the app's alert box, a loopback HTTPS server and the downloader, with book
// folders in the test's data folder. Every reply closes its connection, so no pooled connection
// outlives the server.
class AssetManagerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    GD::constanceTable.clear();
    Address::Init();
    server = std::make_unique<testsupport::HttpsServer>(dataDir() / "certs");
    // The server's certificate is signed by the test's own authority, so the client must be told
    // of it before the first request.
    engine::WebClient::Get().SetCaBundle(server->certificates().caCert);
    Alert::instance();
    assets = AssetManager::Instance();
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    // Read only after Address::Init, which sets the folder up for this test.
    books = Address::bookdataDir;
  }
  void TearDown() override {
    Settings::Clear();
    GD::constanceTable.clear();
    engine::WebClient::Get().SetCaBundle({});
    // The engine goes down while the server still exists, so a request that is still open does not
    // lose its other end first. The settings, the table, the CA bundle and the addresses are
    // process-wide and would otherwise reach the next test.
    ShellTest::TearDown();
    Address::Reset();
    server.reset();
  }

  // The alert box's title and text while it is open.
  static std::optional<std::pair<std::string, std::string>> OpenAlert() {
    // A closed box gives nullopt, so "no alert" cannot be confused with an alert whose texts are
    // empty.
    if (!Alert::isOpened()) return std::nullopt;
    return std::make_pair(Alert::instance()->lbTitle->text(), Alert::instance()->lbText->text());
  }
  static void CloseAlert() {
    if (Alert::isOpened()) Alert::instance()->Close();
  }

  void ServeBytes(const std::string& path, std::string bytes, int status = 200) {
    // The handler owns the bytes, as it runs later on the server's side and may answer the same
    // path several times.
    server->Route(path, [bytes = std::move(bytes), status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_header("Connection", "close");
      res.set_content(bytes, "application/zip");
    });
  }
  std::string ServeZip(const std::string& name, const std::vector<ZipItem>& items) {
    ServeBytes("/pkg/" + name, testsupport::ZipBytes(items));
    return server->Url("/pkg/" + name);
  }

  // The file name is where the package is kept while it is downloaded; it need not match the name
  // in the address.
  std::string SavePath(const std::string& course, const std::string& file = "book.zip") const {
    return books + "/" + course + "/" + file;
  }
  fs::path Folder(const std::string& course) const { return fs::path(books) / course; }

  engine::RoutineHandle Start(const std::string& uri, const std::string& savePath) {
    // Both records start afresh with each download, so they describe the latest one only. They
    // grow together: frames[i] is the frame in which progress[i] was reported.
    progress.clear();
    frames.clear();
    return host->StartRoutine(assets->DownloadBook(uri, savePath, [this](float value) {
      progress.push_back(value);
      frames.push_back(engine().frameCount());
    }));
  }
  // Steps frames, giving the server time to answer, until the routine has ended.
  void Finish(const engine::RoutineHandle& handle) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The limit is in real time because the server answers in real time, however many frames have
    // gone by. Without the short sleep the loop would spin through frames while waiting for the
    // reply.
    while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(handle.IsRunning()) << "the download routine did not end";
  }
  void Download(const std::string& uri, const std::string& savePath) { Finish(Start(uri, savePath)); }
  // Steps until the first unpacking progress beyond 0.5 has been reported.
  void StepIntoUnpacking() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A value above 0.5 means that at least one entry has been handled. With the 30 files the
    // callers serve, the first such report is about 0.517, which leaves 29 entries still to come.
    while ((progress.empty() || progress.back() <= 0.5f) && std::chrono::steady_clock::now() < deadline) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(progress.back(), 0.5f);
  }

  // The reports after the download's own 0.5.
  std::vector<float> UnpackProgress() const {
    std::vector<float> out;
    bool after = false;
    for (float p : progress) {
      // Stands before the comparison so that the 0.5 itself is left out: 0.2, 0.5, 0.55, 0.6 gives
      // 0.55 and 0.6. The exact comparison works because 0.5 has an exact float value. Without a
      // report of 0.5 the result is empty.
      if (after) out.push_back(p);
      if (p == 0.5f) after = true;
    }
    return out;
  }

  static void MakeBook(const fs::path& folder, DateTime usedAt) {
    fs::create_directories(folder);
    engine::testing::WriteBytes((folder / "page.txt").string(), "page");
    // The stamp is what makes the folder count as a complete book. Made and used times are the
    // same here, as the tests only need the order of use.
    ASSERT_TRUE(BookStamp::Write(folder, BookStamp{usedAt, usedAt}));
  }

  std::unique_ptr<testsupport::HttpsServer> server;
  AssetManager* assets = nullptr;
  Host* host = nullptr;
  std::string books;
  std::vector<float> progress;
  std::vector<std::uint64_t> frames;
};

// The files are tiny; their number is what counts, since each takes a frame to unpack and so sets
// how long a test can interfere.
std::vector<ZipItem> Files(int n) {
  std::vector<ZipItem> items;
  for (int i = 0; i < n; ++i) items.push_back({"f" + std::to_string(i) + ".txt", "content " + std::to_string(i)});
  return items;
}

TEST_F(AssetManagerTest, UnpacksOneFilePerFrameAtTheEntriesPaths) {
  std::vector<ZipItem> items = {{"top.txt", "top"}, {"images/a.png", "png bytes", ZipItem::File, true},
                                {"sounds/unit/1.ogg", std::string(5000, 'x')}};
  // Seven more entries make ten in all, so each one is worth 0.5 / 10 = 0.05 of progress: the
  // first report is 0.55 and the last 1.
  for (int i = 3; i < 10; ++i) items.push_back({"pages/p" + std::to_string(i) + ".json", "{}"});
  const std::string uri = ServeZip("book12.zip", items);
  Download(uri, SavePath("12", "book12.zip"));

  const std::vector<float> unpack = UnpackProgress();
  ASSERT_EQ(unpack.size(), 10u);
  for (std::size_t i = 0; i < unpack.size(); ++i) EXPECT_FLOAT_EQ(unpack[i], 0.5f + 0.05f * (i + 1)) << i;
  // Index of the first unpacking report. From there on, the frame numbers must rise by exactly one
  // from report to report, which rules out both two files in a frame and idle frames.
  const std::size_t first = progress.size() - unpack.size();
  for (std::size_t i = first + 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1) << "one file per frame";
  for (float p : std::vector<float>(progress.begin(), progress.begin() + static_cast<long>(first))) EXPECT_LE(p, 0.5f);

  EXPECT_EQ(engine::testing::ReadBytes((Folder("12") / "top.txt").string()), "top");
  EXPECT_EQ(engine::testing::ReadBytes((Folder("12") / "images/a.png").string()), "png bytes");
  EXPECT_EQ(engine::testing::ReadBytes((Folder("12") / "sounds/unit/1.ogg").string()), std::string(5000, 'x'));
  EXPECT_TRUE(fs::exists(Folder("12") / "pages/p9.json"));
  EXPECT_FALSE(fs::exists(SavePath("12", "book12.zip"))) << "the package is deleted once unpacked";
  // The name the package goes by while it is still incomplete; it must not be left behind either.
  EXPECT_FALSE(fs::exists(SavePath("12", "book12.zip") + ".part"));
  EXPECT_FALSE(assets->isBookDownloading());
  EXPECT_FALSE(assets->isUnZip());
  EXPECT_EQ(BookStamp::MadeAt(Folder("12")), DateTime::Now()) << "the book counts from when it was unpacked";
  EXPECT_FALSE(OpenAlert());
}

// Folder entries, skipped entries and an empty archive are all handled entries: the last
// report is always 1, so the pages that wait for it close.
TEST_F(AssetManagerTest, ReportsOneWhenUnpackingEnds) {
  // Entries that write no file still have to count. If only written files moved the progress on,
  // the second archive would stop at 0.75 and the third at 0.5.
  const std::vector<std::vector<ZipItem>> archives = {
      {{"images/", "", ZipItem::Directory}, {"images/a.png", "a"}, {"sounds/", "", ZipItem::Directory},
       {"sounds/a.wav", "w"}, {"empty/", "", ZipItem::Directory}},
      {{"a.txt", "a"}, {"../outside.txt", "x"}},
      {{"only/", "", ZipItem::Directory}},
  };
  // An archive of no entries: just the end-of-central-directory record.
  const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  ServeBytes("/pkg/empty.zip", empty);
  int n = 0;
  // Runs one round more than there are archives; the extra one is for the empty package. The
  // courses become 100 to 103, so Folder("100") below is the first archive.
  for (std::size_t i = 0; i <= archives.size(); ++i) {
    const std::string course = std::to_string(100 + n++);
    const std::string uri =
        i < archives.size() ? ServeZip(course + ".zip", archives[i]) : server->Url("/pkg/empty.zip");
    Download(uri, SavePath(course));
    ASSERT_FALSE(progress.empty()) << course;
    EXPECT_EQ(progress.back(), 1.0f) << course;
    // The progress may stand still but must not go back, also not where the download hands over to
    // the unpacking.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]) << course;
    // Even a package without files ends as a complete book with a stamp.
    EXPECT_TRUE(BookStamp::MadeAt(Folder(course))) << course;
  }
  EXPECT_TRUE(fs::is_directory(Folder("100") / "empty"));
  EXPECT_TRUE(fs::exists(Folder("100") / "sounds/a.wav"));
}

TEST_F(AssetManagerTest, EntriesThatLeadOutsideTheBookFolderAreSkipped) {
  // Tries parent steps at the start and in the middle, an absolute path, a backslash, a drive
  // letter and a link. Taken literally, "../escaped.txt" in course folder 7 would land beside the
  // course folders. The last entry is harmless and shows that the unpacking goes on after the
  // skipped ones.
  const std::vector<ZipItem> items = {
      {"../escaped.txt", "x"},
      {"pages/../../escaped2.txt", "x"},
      {"/tmp/absolute-from-zip.txt", "x"},
      {"..\\windows.txt", "x"},
      {"C:drive.txt", "x"},
      {"link", "../../..", ZipItem::Symlink},
      {"link/through.txt", "x"},
      {"ok/kept.txt", "kept"},
  };
  Download(ServeZip("slip.zip", items), SavePath("7"));
  EXPECT_EQ(engine::testing::ReadBytes((Folder("7") / "ok/kept.txt").string()), "kept");
  EXPECT_FALSE(fs::exists(fs::path(books) / "escaped.txt"));
  EXPECT_FALSE(fs::exists(fs::path(books).parent_path() / "escaped2.txt"));
  EXPECT_FALSE(fs::exists("/tmp/absolute-from-zip.txt"));
  EXPECT_FALSE(fs::is_symlink(Folder("7") / "link"));
  // Lists the whole folder, which also catches a refused entry written inside it under a changed
  // name.
  std::vector<std::string> inside;
  for (const auto& entry : fs::recursive_directory_iterator(Folder("7")))
    inside.push_back(fs::relative(entry.path(), Folder("7")).string());
  // Directory iteration has no fixed order. After sorting, the stamp is expected first, which
  // relies on its name sorting before "link".
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{std::string(BookStamp::kFileName), "link", "link/through.txt", "ok",
                                         "ok/kept.txt"}))
      << "the link entry is skipped, so the later entry makes a real folder of that name";
  EXPECT_TRUE(log_->Contains("entry \"../escaped.txt\" skipped", LogType::Warning));
  EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(AssetManagerTest, AnEntryNamedLikeThePackageIsWrittenWhole) {
  const std::string big(300000, 'b');
  // The first entry has the very name under which the package is saved. It must not overwrite the
  // archive while that is still being read, which after.txt would show, and must not be deleted as
  // the used-up package at the end.
  Download(ServeZip("same.zip", {{"book.zip", big}, {"after.txt", "after"}}), SavePath("8", "book.zip"));
  EXPECT_EQ(engine::testing::ReadBytes(SavePath("8", "book.zip")), big);
  EXPECT_EQ(engine::testing::ReadBytes((Folder("8") / "after.txt").string()), "after");
}

// A download that does not end in a complete book tells the learner and leaves no folder, so
// the shelf does not show the book as downloaded.
TEST_F(AssetManagerTest, AFailedDownloadRemovesTheFolderAndAlerts) {
  ServeBytes("/pkg/missing.zip", "no such package", 404);
  ServeBytes("/pkg/broken.zip", "this is not a zip archive");
  ServeBytes("/pkg/server-error.zip", "oops", 500);
  // The connection is broken off without a reply, so this case has no status code at all, unlike
  // the others.
  server->ReplyReset("/pkg/reset.zip");
  const char* packages[] = {"missing.zip", "broken.zip", "server-error.zip", "reset.zip"};
  for (const char* package : packages) {
    // Closes the alert of the round before, so that each package has to raise its own.
    CloseAlert();
    Download(server->Url(std::string("/pkg/") + package), SavePath("21"));
    EXPECT_FALSE(fs::exists(Folder("21"))) << package;
    EXPECT_FALSE(assets->isBookDownloading()) << package;
    EXPECT_EQ(OpenAlert(), std::make_pair(std::string("Error"), Lt::text("BOOK_DOWNLOAD_FAIL"))) << package;
    // A final 1 tells the waiting pages that the book is there, so a failure must not report it.
    EXPECT_NE(progress.back(), 1.0f) << package;
  }
  EXPECT_EQ(log_->Count(LogType::Error), 0) << "a failed download is no fault of the app";
}

// A package that declares more unpacked bytes than the setting allows is refused before anything
// is written; one within it unpacks.
TEST_F(AssetManagerTest, PackagesBeyondTheUnpackedSizeSettingAreRefused) {
  // Each of the two files fits with its 2000 bytes, but together they need 4000: the limit is on
  // the sum. Raised to exactly 4000, the same package passes, so the limit itself is still
  // allowed.
  Settings::Set("zip.maxUnpackedBytes", "3000");
  const std::string bomb = ServeZip("bomb.zip", {{"a.bin", std::string(2000, '\0')}, {"b.bin", std::string(2000, '\0')}});
  Download(bomb, SavePath("23"));
  EXPECT_FALSE(fs::exists(Folder("23")));
  EXPECT_EQ(OpenAlert(), std::make_pair(std::string("Error"), Lt::text("BOOK_DOWNLOAD_FAIL")));
  CloseAlert();
  Settings::Set("zip.maxUnpackedBytes", "4000");
  Download(bomb, SavePath("23"));
  EXPECT_EQ(engine::testing::ReadBytes((Folder("23") / "b.bin").string()), std::string(2000, '\0'));
}

// An entry that fails its check or cannot be written leaves a book with a missing page or
// sound: the whole download fails rather than a damaged book counting as downloaded.
TEST_F(AssetManagerTest, ADamagedOrUnwritableEntryFailsTheDownload) {
  const std::string marker = "MARKER-0123456789";
  // The entry is stored uncompressed, which is why the marker can be found as plain text in the
  // archive's bytes.
  std::string corrupt = testsupport::ZipBytes({{"a.txt", "a"}, {"b.bin", "xx" + marker + "yy", ZipItem::File, true},
                                               {"c.txt", "c"}});
  // Flips one bit, turning the first "M" into "m". All sizes stay right, so nothing but the
  // checksum gives the damage away.
  corrupt[corrupt.find(marker)] ^= 0x20;  // the stored data no longer matches its CRC
  ServeBytes("/pkg/crc.zip", corrupt);
  struct Case {
    const char* what;
    std::string uri;
  } cases[] = {
      {"CRC", server->Url("/pkg/crc.zip")},
      {"a file where a folder must go", ServeZip("inway.zip", {{"pages", "file"}, {"pages/p1.json", "{}"}})},
      {"a folder where a file must go", ServeZip("isdir.zip", {{"pages/p1.json", "{}"}, {"pages", "file"}})},
  };
  for (const Case& c : cases) {
    CloseAlert();
    Download(c.uri, SavePath("23"));
    EXPECT_FALSE(fs::exists(Folder("23"))) << c.what;
    EXPECT_FALSE(assets->isBookDownloading()) << c.what;
    EXPECT_EQ(OpenAlert(), std::make_pair(std::string("Error"), Lt::text("BOOK_DOWNLOAD_FAIL"))) << c.what;
    EXPECT_NE(progress.back(), 1.0f) << c.what;
  }
}

TEST_F(AssetManagerTest, AFailedRedownloadRemovesTheOldBookToo) {
  // A complete, stamped book from before. It is not kept as a fallback when fetching it again
  // fails.
  MakeBook(Folder("22"), DateTime(2026, 1, 1));
  ServeBytes("/pkg/gone.zip", "", 404);
  Download(server->Url("/pkg/gone.zip"), SavePath("22"));
  EXPECT_FALSE(fs::exists(Folder("22")));
}

TEST_F(AssetManagerTest, SavePathsThatAreNotABookFolderAndFileAreRefused) {
  const std::string uri = ServeZip("x.zip", Files(1));
  // The rule is exactly one folder and one file name below the books folder. Paths with more or
  // fewer parts, with ".", ".." or an empty part, or with a backslash are refused. The last one
  // has no slash after the books folder's name: it starts with the same characters but lies in a
  // neighbouring folder, so comparing the beginning of the text is not enough.
  const std::string paths[] = {
      (dataDir() / "elsewhere/30/book.zip").string(),
      books + "/book.zip",
      books + "/30/sub/book.zip",
      books + "/../30/book.zip",
      books + "/30/../book.zip",
      books + "/./book.zip",
      books + "/30/",
      books + "//book.zip",
      books + "/30/..",
      books + "/30\\x/book.zip",
      books + "BookData2/30/book.zip",
  };
  for (const std::string& path : paths) {
    CloseAlert();
    Download(uri, path);
    EXPECT_TRUE(OpenAlert()) << path;
    EXPECT_FALSE(assets->isBookDownloading()) << path;
  }
  // The path is judged before any request is made, so a refusal costs no traffic and creates no
  // folder.
  EXPECT_TRUE(server->Requests().empty()) << "nothing is fetched for a refused path";
  EXPECT_FALSE(fs::exists(dataDir() / "elsewhere"));
  EXPECT_FALSE(fs::exists(fs::path(books) / "30"));
}

TEST_F(AssetManagerTest, CancellingWhileUnpackingRemovesTheFolder) {
  const std::string uri = ServeZip("long.zip", Files(30));
  const auto handle = Start(uri, SavePath("40"));
  StepIntoUnpacking();
  EXPECT_TRUE(assets->isUnZip());
  EXPECT_TRUE(assets->isBookDownloading());
  // Cleans up at once: the folder and both flags are checked before another frame has run.
  assets->DeleteDownloadingAsset();
  EXPECT_FALSE(fs::exists(Folder("40")));
  EXPECT_FALSE(assets->isBookDownloading());
  EXPECT_FALSE(assets->isUnZip());
  // The routine itself notices the cancel only when it is next resumed, so it needs frames to end.
  StepFrames(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(fs::exists(Folder("40"))) << "nothing is unpacked after the cancel";
  EXPECT_LT(progress.back(), 1.0f);
}

// The shelf checks its books while one downloads; the book being filled is not there yet and is
// left to the downloader.
TEST_F(AssetManagerTest, ABookCheckedWhileItDownloadsOrUnpacksIsLeftAlone) {
  // The delay holds the reply back long enough for a check to fall into the download phase.
  server->ReplyDelayed("/pkg/slow.zip", std::chrono::milliseconds(200), testsupport::ZipBytes(Files(30)));
  const auto handle = Start(server->Url("/pkg/slow.zip"), SavePath("42"));
  StepFrames(1);
  ASSERT_TRUE(assets->isBookDownloading());
  // The date lies far in the past, so the book's age cannot be the reason for the answer: the same
  // call gives true once the download has finished. The folder has no stamp yet, and the check
  // must not clear it away as a broken book.
  EXPECT_FALSE(Utils::CheckDownBook(fs::path(SavePath("42")), DateTime(2000, 1, 1))) << "downloading";
  EXPECT_TRUE(fs::exists(Folder("42")));
  StepIntoUnpacking();
  EXPECT_FALSE(Utils::CheckDownBook(fs::path(SavePath("42")), DateTime(2000, 1, 1))) << "unpacking";
  ASSERT_TRUE(fs::exists(Folder("42")));
  Finish(handle);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(Utils::CheckDownBook(fs::path(SavePath("42")), DateTime(2000, 1, 1)));
  EXPECT_TRUE(fs::exists(Folder("42") / "f29.txt"));
}

TEST_F(AssetManagerTest, CancellingWhileDownloadingStopsTheDownload) {
  server->ReplyDelayed("/pkg/slow.zip", std::chrono::milliseconds(300), testsupport::ZipBytes(Files(3)));
  const auto handle = Start(server->Url("/pkg/slow.zip"), SavePath("41"));
  StepFrames(2);
  // The folder exists before the reply has come, so a cancel this early already has something to
  // remove.
  ASSERT_TRUE(fs::is_directory(Folder("41")));
  assets->DeleteDownloadingAsset();
  EXPECT_FALSE(fs::exists(Folder("41")));
  StepFrames(1);
  EXPECT_FALSE(handle.IsRunning());
  // Longer than the server's delay of 300 ms, so the late reply has had time to come in before the
  // last checks.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  StepFrames(3);
  EXPECT_FALSE(fs::exists(Folder("41"))) << "the late reply is not unpacked";
  EXPECT_FALSE(OpenAlert()) << "a cancel is no failure";
}

// Stopping the routine (its page destroyed) or quitting the app leaves no half-made book.
TEST_F(AssetManagerTest, StoppingTheRoutineOrQuittingRemovesTheFolder) {
  const std::string uri = ServeZip("stop.zip", Files(30));
  {
    const auto handle = Start(uri, SavePath("50"));
    StepIntoUnpacking();
    // The folder is gone right after the call, with no frame in between. The routine does not get
    // to run again, so its cleaning up cannot wait for a later step.
    host->StopRoutine(handle);
    EXPECT_FALSE(fs::exists(Folder("50")));
    EXPECT_FALSE(assets->isBookDownloading());
  }
  {
    const auto handle = Start(uri, SavePath("51"));
    StepIntoUnpacking();
    // Same demand when the whole engine ends while a book is half unpacked.
    engine().Quit();
    EXPECT_FALSE(fs::exists(Folder("51")));
    EXPECT_FALSE(assets->isBookDownloading());
  }
}

TEST_F(AssetManagerTest, KeepsFiveBooksRemovingTheLeastRecentlyUsed) {
  const std::string uri = ServeZip("new.zip", Files(2));
  // Used times set on purpose out of name order.
  const struct {
    const char* course;
    DateTime used;
  } old[] = {{"1", DateTime(2026, 3, 1)}, {"2", DateTime(2026, 1, 1)}, {"3", DateTime(2026, 5, 1)},
             {"4", DateTime(2026, 2, 1)}, {"5", DateTime(2026, 4, 1)}};
  for (const auto& book : old) MakeBook(Folder(book.course), book.used);

  // Five old books and the new one: the one used longest ago goes.
  Download(uri, SavePath("60"));
  // Six folders after the download, one too many: 2, last used in January, goes.
  EXPECT_FALSE(fs::exists(Folder("2")));
  for (const char* kept : {"1", "3", "4", "5", "60"}) EXPECT_TRUE(fs::exists(Folder(kept))) << kept;

  // Using a book moves it to the back of the line.
  clock_->SetLocal(DateTime(2026, 6, 1));
  // Takes the time from the test clock set above. Book 4 would have been next with its February
  // date; now it is newer than 1, 5 and 3.
  ASSERT_TRUE(BookStamp::MarkUsed(Folder("4")));
  Download(uri, SavePath("61"));
  EXPECT_FALSE(fs::exists(Folder("1"))) << "4 was used just now, so 1 is the oldest";
  for (const char* kept : {"3", "4", "5", "60", "61"}) EXPECT_TRUE(fs::exists(Folder(kept))) << kept;

  // Five books with the new one counted: none goes.
  fs::remove_all(Folder("3"));
  Download(uri, SavePath("62"));
  for (const char* kept : {"4", "5", "60", "61", "62"}) EXPECT_TRUE(fs::exists(Folder(kept))) << kept;
}

TEST_F(AssetManagerTest, FoldersWithoutACompleteBookGoFirst) {
  for (const char* course : {"1", "2", "3", "4"}) MakeBook(Folder(course), DateTime(2026, 1, 1));
  // Without a stamp the last use counts as the earliest possible date, which puts this folder in
  // front of the stamped ones. The new book makes six folders, so exactly one has to go.
  fs::create_directories(Folder("9") / "half");  // a download that never finished
  engine::testing::WriteBytes(books + "/loose-file", "not a folder");
  Download(ServeZip("n.zip", Files(1)), SavePath("70"));
  EXPECT_FALSE(fs::exists(Folder("9")));
  for (const char* kept : {"1", "2", "3", "4", "70"}) EXPECT_TRUE(fs::exists(Folder(kept))) << kept;
  // If the file were counted there would be seven, and one of the complete books would have been
  // removed as well.
  EXPECT_TRUE(fs::exists(books + "/loose-file")) << "only folders count";
}

TEST_F(AssetManagerTest, ServesTheDevelopmentBackendsPackages) {
  devserver::BookContent content(dataDir() / "content");
  for (const auto& route : content.Routes())
    server->Route(route.path, [handler = route.handler](const httplib::Request& req, httplib::Response& res) {
      handler(req, res);
      res.set_header("Connection", "close");
    });
  const devserver::SampleCourse& course = content.courses().front();
  const std::string id = std::to_string(course.courseId);
  const std::string packagePath = devserver::BookContent::PackagePath(course);
  // The package keeps the file name from its address: the part after the last slash.
  Download(server->Url(packagePath), SavePath(id, packagePath.substr(packagePath.rfind('/') + 1)));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(engine::testing::ReadBytes((Folder(id) / "contents.json").string()),
            devserver::BookContent::ContentsJson(course));
  // The sound and image paths in the course data are relative to the book folder, so each of them
  // must exist there after unpacking.
  for (const auto& unit : course.units) {
    EXPECT_TRUE(fs::is_regular_file(Folder(id) / unit.sound)) << unit.sound;
    for (const auto& word : unit.words) {
      EXPECT_TRUE(fs::is_regular_file(Folder(id) / word.image)) << word.image;
      EXPECT_TRUE(fs::is_regular_file(Folder(id) / word.sound)) << word.sound;
    }
  }
}

TEST_F(AssetManagerTest, LoadsTheConstantsTableWithAFreshAddress) {
  server->Route("/const.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Connection", "close");
    res.set_content(R"([{"Cid":"QN_SURVEY_URL","Types":"STR","Value":"https://survey.test"}])", "application/json");
  });
  // Ends in an open "v=" to which the loader adds the current tick count. The address differs from
  // load to load, so a cached copy does not answer in place of the server.
  Address::constanceUri = server->Url("/const.json?v=");
  Finish(host->StartRoutine(assets->LoadConstance()));
  EXPECT_EQ(GD::GetStrConst(ConstanceKey::QN_SURVEY_URL), "https://survey.test");
  const auto seen = server->Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/const.json?v=" + std::to_string(DateTime::Now().Ticks()));
}

TEST_F(AssetManagerTest, ABadConstantsReplyLeavesTheTableEmpty) {
  // The body sent with 500 is a valid table, so the status alone must be enough to refuse it. The
  // third reply has status 200 and valid JSON, but an object where a list is needed; the fourth
  // breaks off in the middle.
  const struct {
    int status;
    const char* body;
  } replies[] = {{500, R"([{"Cid":"QN_SURVEY_URL","Types":"STR","Value":"x"}])"},
                 {404, "missing"},
                 {200, R"({"Cid":"QN_SURVEY_URL","Types":"STR","Value":"x"})"},
                 {200, "[{"}};
  for (const auto& reply : replies) {
    // Sets the same path again in each round, with the round's reply copied into the handler.
    server->Route("/c.json", [reply](const httplib::Request&, httplib::Response& res) {
      res.status = reply.status;
      res.set_header("Connection", "close");
      res.set_content(reply.body, "application/json");
    });
    Address::constanceUri = server->Url("/c.json?v=");
    Finish(host->StartRoutine(assets->LoadConstance()));
    EXPECT_EQ(GD::constanceTable.Count(), 0u) << reply.status << " " << reply.body;
  }
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

TEST_F(AssetManagerTest, IsOnePersistentObjectAndKeepsTheTextVersion) {
  EXPECT_EQ(AssetManager::Instance(), assets);
  EXPECT_EQ(assets->gameObject()->name, "AssetManager");
  // Lives in the persistent scene, so a download is not cut off by a change of scene.
  EXPECT_EQ(assets->gameObject()->scene(), &engine().persistentScene());
  // A type declared inside the test is accepted, so SetVersion does not ask for a particular reply
  // class, just for a langVer member.
  struct Reply {
    std::string langVer;
  };
  assets->SetVersion(Reply{"2026-02-01 10:00:00"});
  EXPECT_EQ(assets->langVer(), "2026-02-01 10:00:00");
}

TEST(BookStampTest, RecordsAreReadBackAndDamagedOnesCountAsNone) {
  engine::testing::TempFolder folder;
  EXPECT_FALSE(BookStamp::Read(folder.path()));
  // A folder without a record gives the smallest date instead of an error, which makes it first in
  // line when books are removed.
  EXPECT_EQ(BookStamp::LastUsed(folder.path()), DateTime::MinValue);
  EXPECT_FALSE(BookStamp::MarkUsed(folder.path())) << "no complete book to mark";
  // Has milliseconds and a few ticks on top, so the comparison below fails if the record rounds
  // the time when it is written or read.
  const BookStamp stamp{DateTime(2026, 1, 2, 3, 4, 5, 678).AddTicks(9), DateTime(2026, 2, 3)};
  ASSERT_TRUE(BookStamp::Write(folder.path(), stamp));
  auto read = BookStamp::Read(folder.path());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->madeAt, stamp.madeAt);
  EXPECT_EQ(read->usedAt, stamp.usedAt);
  // Created only after the reads of the missing record above, so the count covers just the four
  // damaged ones, with one warning for each.
  engine::testing::LogCapture log;
  // Empty, broken off, lacking usedAt, and complete but with dates that cannot be read. A record
  // is taken as a whole or not at all: a valid madeAt alone does not count.
  for (const char* damaged : {"", "{", R"({"madeAt":"2026-01-02"})", R"({"madeAt":"x","usedAt":"y"})"}) {
    engine::testing::WriteBytes(BookStamp::PathIn(folder.path()).string(), damaged);
    EXPECT_FALSE(BookStamp::MadeAt(folder.path())) << damaged;
  }
  EXPECT_EQ(log.Count(LogType::Warning), 4);
}

}  // namespace
