/*
 * Checks path joining at three levels: single names, relative paths judged by their text alone,
 * and paths compared with real links on disk. The first two need no files and run as tables of
 * accepted and refused input. The link tests build a base folder beside an outside folder and try
 * to get from one to the other. A refusal has to carry a reason, which the failure messages print.
 */
#include "engine/storage/SafePath.h"
#include "engine/testing/Files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::SafePath;

namespace {

TEST(SafePathTest, CheckComponentTable) {
  struct Case {
    std::string name;
    bool ok;
  };
  // Only the exact names "." and ".." are refused, so "..a" and "a.." pass. A colon is refused
  // after a single leading letter, as in a drive name, while "ab:c" is accepted. The name with a
  // nul needs its explicit length of 3, or it would be built as just "a".
  const Case cases[] = {
      {"a", true},           {"file.txt", true},  {"..a", true},         {"a..", true},
      {"안녕.mp3", true},     {"ab:c", true},      {"", false},           {".", false},
      {"..", false},         {"a/b", false},      {"/abs", false},       {"a\\b", false},
      {"\\", false},         {std::string("a\0b", 3), false},            {"C:", false},
      {"c:x", false},        {"Z:\\x", false},
  };
  for (const Case& c : cases) {
    engine::SafePathCheck check = SafePath::CheckComponent(c.name);
    EXPECT_EQ(static_cast<bool>(check), c.ok) << "name \"" << c.name << "\"";
    // The reason must be empty exactly when the name is accepted, so callers can rely on it after
    // a refusal.
    EXPECT_EQ(check.reason.empty(), c.ok) << "name \"" << c.name << "\"";
  }
}

TEST(SafePathTest, JoinAcceptsPlainRelativePaths) {
  auto joined = SafePath::Join("/base", "a/b/c.txt");
  // The path is dereferenced below, so a refusal has to stop the test here.
  ASSERT_TRUE(joined) << joined.reason;
  EXPECT_EQ(*joined.path, fs::path("/base/a/b/c.txt"));

  auto parts = SafePath::SplitRelative("dir/file");
  ASSERT_TRUE(parts);
  EXPECT_EQ(*parts, (std::vector<std::string>{"dir", "file"}));
}

TEST(SafePathTest, JoinRefusesEscapesTable) {
  // Paths are refused for their form, not for where they would lead: "a/../b" stays inside the
  // base and is still not accepted. "a//b" and "a/" fail because of an empty component, and
  // "a/C:x" shows that later components are checked like the first.
  const char* refused[] = {"",      "/abs",  "/",     "a\\b",     "..\\x", "a//b",  "a/./b",
                           "./a",   "a/../b", "../x", "a/..",     "C:/x",  "a/C:x", "a/"};
  for (const char* relative : refused) {
    auto joined = SafePath::Join("/base", relative);
    EXPECT_FALSE(joined) << "path \"" << relative << "\" joined as " << joined.path.value_or("");
    EXPECT_FALSE(joined.reason.empty()) << relative;
  }
}

// Base and outside are siblings under one temporary root, so a link or a ".." can really lead out
// of the base without leaving the test's own folder.
class SafePathLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<engine::testing::TempFolder>("safepath");
    root_ = folder_->path();
    base_ = root_ / "base";
    outside_ = root_ / "outside";
    fs::create_directories(base_ / "real");
    fs::create_directories(outside_);
  }
  void TearDown() override { folder_.reset(); }

  std::unique_ptr<engine::testing::TempFolder> folder_;
  fs::path root_, base_, outside_;
};

TEST_F(SafePathLinkTest, RefusesWritingThroughALink) {
  fs::create_directory_symlink(outside_, base_ / "link");
  // The target victim.txt is never created, so this link dangles. A check that follows links would
  // find nothing there and take the name as free; the link itself has to be examined.
  fs::create_symlink(outside_ / "victim.txt", base_ / "real" / "file.txt");

  auto through = SafePath::JoinForWrite(base_, "link/x.txt");
  EXPECT_FALSE(through);
  EXPECT_NE(through.reason.find("symbolic link"), std::string::npos) << through.reason;
  // Here the link is the last component, not a folder on the way.
  EXPECT_FALSE(SafePath::JoinForWrite(base_, "link"));
  EXPECT_FALSE(SafePath::JoinForWrite(base_, "real/file.txt"));

  // Neither "new" nor the file exists yet. Missing parts must be accepted, because a write may be
  // about to create them.
  auto fine = SafePath::JoinForWrite(base_, "real/new/deeper.txt");
  ASSERT_TRUE(fine) << fine.reason;
  EXPECT_EQ(*fine.path, base_ / "real" / "new" / "deeper.txt");
}

TEST_F(SafePathLinkTest, BaseMayItselfBeALink) {
  // The caller chooses the base, so a link there is allowed; the check concerns what lies below
  // it.
  fs::create_directory_symlink(base_, root_ / "alias");
  auto joined = SafePath::JoinForWrite(root_ / "alias", "real/x.txt");
  EXPECT_TRUE(joined) << joined.reason;
}

TEST_F(SafePathLinkTest, RefusesTargetsOutsideTheBase) {
  EXPECT_FALSE(SafePath::CheckNoSymlinks(base_, outside_ / "x"));
  // This path begins with the base when compared as text, yet the ".." takes it out to the sibling
  // folder.
  EXPECT_FALSE(SafePath::CheckNoSymlinks(base_, base_ / ".." / "outside"));
  EXPECT_TRUE(SafePath::CheckNoSymlinks(base_, base_ / "real" / "x"));
}

}  // namespace
