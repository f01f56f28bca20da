/*
 * Builds the sample books in temporary folders and checks them from the files up to the running
 * backend. Covers, packages and the sounds and pictures inside are decoded with the engine's own
 * readers, so a file that merely exists is not enough. The same files are then fetched by address,
 * first from a bare HTTP server given the routes and later from the whole backend, and the route
 * table is compared with the addresses derived from the courses. The last test builds twice in one
 * folder to see which changes cause files to be made again.
 */
#include "devserver/BookContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/codec/ZipArchive.h"
#include "engine/gui/Texture2D.h"
#include "engine/json/Reader.h"
#include "engine/testing/Files.h"

using devserver::BookContent;

namespace {

// A view that owns nothing. A temporary vector passed to it lives until the end of the full
// expression, which is long enough for a decoder called in that expression, but the span must not
// be kept in a variable.
std::span<const std::uint8_t> Span(const std::vector<std::uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

class BookContentTest : public ::testing::Test {
 protected:
  // Must stay above content, which is built inside this folder, so that the folder is also
  // destroyed after it.
  engine::testing::TempFolder folder;
  BookContent content{folder.path() / "content"};

  // Searches the entries by exact name and reads at most 10 << 20 bytes, which is 10 MiB. A
  // missing or unreadable entry is reported by name and gives empty bytes, so the caller's
  // decoding check fails next.
  std::vector<std::uint8_t> Entry(const engine::ZipArchive& archive, const std::string& name) {
    for (std::size_t i = 0; i < archive.EntryCount(); ++i)
      if (archive.Entries()[i].name == name) {
        auto data = archive.ReadEntry(i, 10 << 20);
        EXPECT_TRUE(data) << name << ": " << data.Error();
        return data ? data.Value() : std::vector<std::uint8_t>{};
      }
    ADD_FAILURE() << "no entry " << name;
    return {};
  }
};

TEST_F(BookContentTest, EveryCourseHasACoverAndAPackageThatTheAppCanRead) {
  ASSERT_GE(content.courses().size(), 3u);
  std::set<std::int64_t> ids;
  for (const devserver::SampleCourse& course : content.courses()) {
    SCOPED_TRACE(course.name);
    EXPECT_TRUE(ids.insert(course.courseId).second) << "course ids are unique";
    const std::string cover = engine::testing::ReadBytes(content.CoverFile(course).string());
    // The file was read into a string of char, while the decoder takes unsigned bytes, hence the
    // cast over the same memory.
    auto coverTexture = engine::Texture2D::FromImage(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(cover.data()), cover.size()));
    // A failed decode shows as a placeholder texture, so a non-null result alone would prove
    // nothing.
    EXPECT_FALSE(coverTexture->isPlaceholder());
    EXPECT_EQ(coverTexture->width(), 240);

    auto archive = engine::ZipArchive::Open(content.PackageFile(course));
    ASSERT_TRUE(archive) << archive.Error();
    std::set<std::string> names;
    bool folders = false;
    for (const auto& entry : archive->Entries()) {
      names.insert(entry.name);
      folders = folders || entry.isDirectory;
    }
    EXPECT_TRUE(folders) << "packages carry folder entries";

    const std::vector<std::uint8_t> json = Entry(archive.Value(), "contents.json");
    // Compared byte for byte with the generated text, then parsed separately, since matching text
    // could still be invalid JSON.
    EXPECT_EQ(std::string(json.begin(), json.end()), BookContent::ContentsJson(course));
    const engine::json::ParseResult parsed = engine::json::Parse(std::string(json.begin(), json.end()));
    ASSERT_TRUE(parsed) << parsed.error;
    const engine::json::Value* units = parsed.value.Find("units");
    ASSERT_TRUE(units);
    ASSERT_TRUE(units->AsArray());
    EXPECT_EQ(units->AsArray()->Size(), course.units.size());

    for (const devserver::SampleUnit& unit : course.units) {
      std::string why;
      auto narration = engine::AudioDecoder::DecodeOgg(Span(Entry(archive.Value(), unit.sound)), why);
      ASSERT_TRUE(narration) << unit.sound << ": " << why;
      const double seconds = static_cast<double>(narration->samples.size()) / narration->frequency;
      // Call times are worked out from one second per sentence, so three sentences must sound for
      // 2.95 to 3.05 seconds or the text would drift from the narration.
      EXPECT_NEAR(seconds, static_cast<double>(unit.sentences.size()), 0.05) << "one second per sentence";
      for (const devserver::SampleWord& word : unit.words) {
        auto sound = engine::AudioDecoder::DecodeWav(Span(Entry(archive.Value(), word.sound)), why);
        ASSERT_TRUE(sound) << word.sound << ": " << why;
        EXPECT_NEAR(static_cast<double>(sound->samples.size()) / sound->frequency, 0.3, 0.01);
        auto picture = engine::Texture2D::FromImage(Span(Entry(archive.Value(), word.image)));
        EXPECT_FALSE(picture->isPlaceholder()) << word.image;
      }
    }
  }
}

TEST_F(BookContentTest, ServesCoversAndPackagesByTheirAddresses) {
  httplib::Server server;
  content.RegisterRoutes(server);
  // Lets the system pick a free port, so parallel runs do not collide. Binding before the thread
  // starts means the port is known and valid when the client is made.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // Listening blocks, so it gets its own thread. The loop after it waits until the server runs, or
  // the first request could come too early.
  std::thread thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  httplib::Client client("127.0.0.1", port);

  const devserver::SampleCourse& course = content.courses()[1];
  // This address carries a query such as "?v=1", so the request also shows that the route is
  // matched without it.
  auto cover = client.Get(BookContent::CoverPath(course));
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->status, 200);
  EXPECT_EQ(cover->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(cover->body, engine::testing::ReadBytes(content.CoverFile(course).string()));

  auto package = client.Get(BookContent::PackagePath(course));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->status, 200);
  EXPECT_EQ(package->body, engine::testing::ReadBytes(content.PackageFile(course).string()));
  auto head = client.Head(BookContent::PackagePath(course));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);

  // An unknown book, a path that climbs out of the covers with "..", and a bare folder must all
  // end in a 404.
  for (const char* missing : {"/xarrow/quendle/book/999/book999.zip", "/xarrow/quendle/cover/../packages/book101.zip",
                              "/xarrow/quendle/cover/"}) {
    auto res = client.Get(missing);
    ASSERT_TRUE(res) << missing;
    EXPECT_EQ(res->status, 404) << missing;
  }
  // Stopping makes the listening call return. Joining first would wait forever.
  server.stop();
  thread.join();
}

// Both lists are sorted and compared whole, so a missing, extra or doubled route fails, and the
// order in which routes are produced does not matter.
TEST_F(BookContentTest, RoutesNameEveryCoverAndPackageExactly) {
  std::vector<std::string> paths;
  for (const auto& route : content.Routes()) paths.push_back(route.path);
  std::vector<std::string> expected;
  for (const auto& course : content.courses()) {
    const std::string cover = BookContent::CoverPath(course);
    // Routes are listed without a query, so "/101.png?v=1" is cut to "/101.png". With no "?" the
    // whole path is kept.
    expected.push_back(cover.substr(0, cover.find('?')));
    expected.push_back(BookContent::PackagePath(course));
    for (const auto& unit : course.units)
      for (const std::string& part : unit.Roles()) expected.push_back(BookContent::PortraitPath(course, part));
  }
  std::sort(paths.begin(), paths.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(BookContent::PackagePath(content.courses()[0]), "/xarrow/quendle/book/101/book101.zip");
  auto package = content.Lookup("/xarrow/quendle/book/101/book101.zip");
  ASSERT_TRUE(package);
  EXPECT_EQ(package->path, content.PackageFile(content.courses()[0]));
  EXPECT_EQ(package->contentType, "application/zip");
  EXPECT_EQ(content.Lookup("/xarrow/quendle/cover/101.png")->contentType, "image/png");
  EXPECT_FALSE(content.Lookup("/xarrow/quendle/cover/101.png?v=1")) << "the query is the caller's to strip";
  // The path would resolve to an existing package, but lookup compares the text as given and does
  // not resolve "..".
  EXPECT_FALSE(content.Lookup("/xarrow/quendle/book/101/../101/book101.zip"));
  EXPECT_EQ(BookContent::CoverPath(content.courses()[0]), "/xarrow/quendle/cover/101.png?v=1");
}

}  // namespace

#include "tests/devserver/DevServerFixture.h"

namespace {

using ServedBooksTest = devtest::DevServerTest;

// The running backend serves the sample courses' packages and covers it made at start.
TEST_F(ServedBooksTest, PackagesAndCoversAreServed) {
  for (const auto& course : devserver::BookContent::SampleCourses()) {
    auto package = Get(devserver::BookContent::PackagePath(course));
    EXPECT_EQ(package.status, 200) << devserver::BookContent::PackagePath(course);
    // Zip archives with entries begin with the letters PK, which tells a package from an error
    // page without unpacking it.
    EXPECT_EQ(package.body.substr(0, 2), "PK") << "a zip archive";
    auto cover = Get(devserver::BookContent::CoverPath(course));
    EXPECT_EQ(cover.status, 200);
    // A PNG file starts with a non-text byte and then the letters PNG, so the comparison begins at
    // index 1.
    EXPECT_EQ(cover.body.substr(1, 3), "PNG");
    for (const auto& unit : course.units)
      for (const std::string& part : unit.Roles()) {
        auto portrait = Get(devserver::BookContent::PortraitPath(course, part));
        EXPECT_EQ(portrait.status, 200) << part;
        EXPECT_EQ(portrait.body.substr(1, 3), "PNG") << part;
      }
  }
  EXPECT_EQ(Get(std::string(devserver::BookContent::kRoot) + "/book/none.zip").status, 404);
  EXPECT_EQ(Get(std::string(devserver::BookContent::kRoot) + "/portrait/101/Nobody.png").status, 404);
}

}  // namespace

// Each start makes a course's files again only when one is missing or the course changed; the
// package is overwritten with a marker first, so a package that is made again loses it.
TEST(BookContentRestartTest, FilesAreMadeAgainOnlyWhenMissingOrChanged) {
  namespace fs = std::filesystem;
  using Courses = std::vector<devserver::SampleCourse>;
  struct Case {
    const char* name;
    // Runs between the two builds. It can delete files made by the first or edit the course list
    // that the second is given.
    std::function<void(const BookContent&, Courses&)> between;
    // Whether the first course's package must be made anew. Losing the cover alone is enough, so a
    // course's files are renewed together, while a change to another course must leave this
    // package as it is.
    bool firstRemade;
  };
  const auto first = [](const BookContent& b, const Courses&) { return b.courses().front(); };
  const Case cases[] = {
      {"nothing changed", [](const BookContent&, Courses&) {}, false},
      {"cover missing", [&](const BookContent& b, Courses& c) { fs::remove(b.CoverFile(first(b, c))); }, true},
      {"package missing", [&](const BookContent& b, Courses& c) { fs::remove(b.PackageFile(first(b, c))); }, true},
      {"first course renamed", [](const BookContent&, Courses& c) { c.front().name += " again"; }, true},
      {"first cover recoloured", [](const BookContent&, Courses& c) { c.front().colour[0] ^= 0xFF; }, true},
      {"a unit's sentence changed", [](const BookContent&, Courses& c) { c.front().units.front().sentences.front() += "!"; }, true},
      {"only another course changed", [](const BookContent&, Courses& c) { c.back().name += " again"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempFolder folder;
    // Taken fresh for each case, because the cases edit the list.
    Courses courses = BookContent::SampleCourses();
    const std::string marker = "not a zip archive";
    {
      BookContent made(folder.path(), courses);
      // Must come after the first build, which would otherwise write over it, and before the
      // case's own change, which may delete the package.
      engine::testing::WriteBytes(made.PackageFile(made.courses().front()).string(), marker);
      c.between(made, courses);
    }
    // Same folder, with the possibly edited courses: this is the restart being tested.
    BookContent again(folder.path(), courses);
    const auto& course = again.courses().front();
    EXPECT_TRUE(fs::exists(again.CoverFile(course)));
    // A package that is absent reads as empty text, which also differs from the marker.
    const std::string package = fs::exists(again.PackageFile(course)) ? engine::testing::ReadBytes(again.PackageFile(course).string()) : "";
    EXPECT_EQ(package != marker, c.firstRemade);
    // Needed because the comparison above would pass for a missing package too. Opening it proves
    // that a real archive was written.
    if (c.firstRemade) EXPECT_TRUE(engine::ZipArchive::Open(again.PackageFile(course)));
  }
}
