/*
 * Builds small archives with libzip in a temporary folder, damages some of them byte by byte, and
 * runs ZipArchive and ZipExtractor over the result. Most tests follow one path: BuildZip, an
 * optional patch of the file on disk, then extraction into target_, followed by checks of both the
 * report and the files left behind. Two kinds of failure are kept apart: a broken archive fails as
 * a whole, while an unsafe or damaged entry is listed as skipped and the remaining entries are
 * still written.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/codec/ZipArchive.h"
#include "engine/codec/ZipExtractor.h"
#include "engine/testing/Files.h"

namespace fs = std::filesystem;
using engine::ZipArchive;
using engine::ZipExtractor;
using engine::ZipLimits;

namespace {

// Tests fill this by position in braces, so the field order matters and the defaults have to stay
// at the end. With store set the data goes in uncompressed, which lets a test find its bytes in
// the archive file and alter them.
struct Item {
  enum Kind { File, Directory, Symlink };
  std::string name;
  std::string data;  // a symlink's data is its target
  Kind kind = File;
  bool store = false;
};

// Writes the items in the order given, replacing an existing file. It returns void because the
// ASSERT macros need that. The sources only point at each item's data, and libzip reads them in
// zip_close, so the items must stay alive and unchanged until then.
void BuildZip(const fs::path& path, const std::vector<Item>& items) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr) << "zip_open error " << error;
  for (const Item& item : items) {
    zip_int64_t index;
    if (item.kind == Item::Directory) {
      // libzip ends a directory name with a slash if it has none, so "dir" is listed as "dir/".
      index = zip_dir_add(za, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* src = zip_source_buffer(za, item.data.data(), item.data.size(), 0);
      ASSERT_NE(src, nullptr);
      index = zip_file_add(za, item.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    }
    ASSERT_GE(index, 0) << item.name << ": " << zip_strerror(za);
    if (item.store) zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // Zip keeps the Unix mode in the upper 16 bits of the external attributes. S_IFLNK | 0777 is
    // 0xA1FF, stored as 0xA1FF0000; without it the entry would be an ordinary file holding the
    // target as text.
    if (item.kind == Item::Symlink)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const fs::path& path) {
  auto b = ReadBytes(path);
  return {b.begin(), b.end()};
}

// Reads little-endian, as zip stores numbers: bytes 50 4b 05 06 give 0x06054b50. The last byte is
// widened to unsigned before the shift, since 0x80 or more shifted by 24 would reach the sign bit
// of an int. The caller must keep at + 3 inside the vector.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// The inverse of Get32, low byte first: 100 is written as 64 00 00 00. It overwrites in place and
// never grows the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Rewrites the uncompressed size an entry declares, in its central and local headers alike, as
// a zip bomb would.
void PatchDeclaredSize(const fs::path& path, size_t entry, uint32_t size) {
  std::vector<uint8_t> b = ReadBytes(path);
  // The end record is 22 bytes when no comment follows it, so it starts that far from the end. The
  // signature check below catches an archive for which this does not hold.
  const size_t eocd = b.size() - 22;  // the archives built here carry no comment
  ASSERT_EQ(Get32(b, eocd), 0x06054b50u);
  // Offset 16 of the end record says where the central directory starts.
  size_t at = Get32(b, eocd + 16);
  // A central header is 46 fixed bytes plus the name, extra field and comment, whose lengths are
  // at 28, 30 and 32. An entry named "small.txt" with neither extra field nor comment takes 46 + 9
  // = 55 bytes.
  for (size_t i = 0; i < entry; ++i) at += 46 + Get16(b, at + 28) + Get16(b, at + 30) + Get16(b, at + 32);
  ASSERT_EQ(Get32(b, at), 0x02014b50u);
  Put32(b, at + 24, size);
  // Offset 42 of the central header points to the entry's local header, which holds its own copy
  // of the size at offset 22. With both changed the headers still agree, and only the data
  // contradicts them.
  const size_t local = Get32(b, at + 42);
  ASSERT_EQ(Get32(b, local), 0x04034b50u);
  Put32(b, local + 22, size);
  WriteBytes(path, b);
}

// The same seed gives the same bytes on each run, so a failure can be repeated. The bytes take any
// value, zero included, and hardly compress.
std::string RandomText(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Gives each test its own folder. target_ is not created here, so extraction has to make it, and
// it lies two levels below root_, so that "../x" would land in out, where a test can still see it.
class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<engine::testing::TempFolder>("ziptest");
    root_ = folder_->path();
    target_ = root_ / "out" / "book";
  }
  void TearDown() override { folder_.reset(); }

  std::unique_ptr<engine::testing::TempFolder> folder_;
  fs::path root_, target_;
};

TEST_F(ZipTest, ListsEntriesInArchiveOrder) {
  const std::string text(10000, 'a');
  const std::string noise = RandomText(5000, 1);
  BuildZip(root_ / "a.zip", {{"z.txt", text},
                             {"dir", "", Item::Directory},
                             {"dir/noise.bin", noise, Item::File, true},
                             {"link", "../../etc/passwd", Item::Symlink},
                             {"한글/파일.txt", "유니코드"}});
  auto archive = ZipArchive::Open(root_ / "a.zip");
  ASSERT_TRUE(archive) << archive.Error();
  const auto& e = archive->Entries();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].name, "z.txt");
  EXPECT_EQ(e[0].size, 10000u);
  // A run of one letter deflates to a small fraction of its length, which shows that the two sizes
  // are reported separately.
  EXPECT_LT(e[0].compressedSize, 1000u);
  EXPECT_FALSE(e[0].isDirectory);
  EXPECT_EQ(e[1].name, "dir/");
  EXPECT_TRUE(e[1].isDirectory);
  EXPECT_EQ(e[2].name, "dir/noise.bin");
  EXPECT_EQ(e[2].size, 5000u);
  EXPECT_EQ(e[2].compressedSize, 5000u);  // stored
  EXPECT_TRUE(e[3].isSymlink);
  EXPECT_FALSE(e[0].isSymlink);
  EXPECT_FALSE(e[2].isSymlink);
  EXPECT_EQ(e[4].name, "한글/파일.txt");

  // The second argument caps the size. Entry 4 fits into 1000 bytes, while entry 0 declares 10000
  // and is refused at 9999.
  auto whole = archive->ReadEntry(4, 1000);
  ASSERT_TRUE(whole) << whole.Error();
  EXPECT_EQ(std::string(whole->begin(), whole->end()), "유니코드");
  EXPECT_FALSE(archive->ReadEntry(0, 9999));  // declares more than allowed
}

TEST_F(ZipTest, StreamsAnEntryInBlocks) {
  // Half noise and half a single letter, so the reader meets data that barely shrinks as well as
  // data that expands greatly.
  std::string data = RandomText(300000, 2) + std::string(300000, 'q');
  BuildZip(root_ / "s.zip", {{"big.bin", data}});
  auto archive = ZipArchive::Open(root_ / "s.zip");
  ASSERT_TRUE(archive) << archive.Error();
  auto reader = archive->OpenEntry(0);
  ASSERT_TRUE(reader) << reader.Error();
  std::string got;
  // 600000 is not a multiple of 7777, so at least one read must return a partly filled block.
  char block[7777];
  while (true) {
    auto n = reader->Read(block, sizeof block);
    ASSERT_TRUE(n) << n.Error();
    // Zero bytes marks the end of the entry; a failure arrives through the result itself and is
    // caught above.
    if (n.Value() == 0) break;
    got.append(block, n.Value());
  }
  EXPECT_EQ(got, data);
  EXPECT_EQ(reader->BytesRead(), data.size());
  // The archive has one entry, so index 1 is already out of range.
  EXPECT_FALSE(archive->OpenEntry(1));
}

TEST_F(ZipTest, BadArchivesFailToOpen) {
  BuildZip(root_ / "good.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", RandomText(5000, 3)}});
  const std::vector<uint8_t> good = ReadBytes(root_ / "good.zip");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badCentral = good;
  // Offset 16 of the end record leads to the first central header, whose signature is overwritten.
  Put32(badCentral, Get32(good, good.size() - 22 + 16), 0x12345678);  // central directory signature
  std::vector<uint8_t> badLocal = good;
  // The first local header is at offset 0 with its name length at 26. "a.txt" has length 5, and 5
  // ^ 1 = 4.
  badLocal[26] ^= 0x01;  // local name length no longer matches the central one
  // Half the file has lost the central directory and the end record; one byte less leaves an end
  // record of 21 bytes instead of 22.
  const Case cases[] = {
      {"empty file", {}},
      {"text file", {'h', 'e', 'l', 'l', 'o'}},
      {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"bad central directory", badCentral},
      {"inconsistent local header", badLocal},
  };
  for (const Case& c : cases) {
    WriteBytes(root_ / "bad.zip", c.bytes);
    auto archive = ZipArchive::Open(root_ / "bad.zip");
    EXPECT_FALSE(archive) << c.what;
    EXPECT_FALSE(archive.Error().empty()) << c.what;
    // Extraction must fail as a whole here, not succeed with a list of skipped entries.
    auto extracted = ZipExtractor::ExtractAll(root_ / "bad.zip", target_);
    EXPECT_FALSE(extracted) << c.what;
  }
  EXPECT_FALSE(ZipArchive::Open(root_ / "missing.zip"));
}

TEST_F(ZipTest, ExtractsSafelyAndReportsSkippedEntries) {
  // The link is in place before extraction. "planted/x3" therefore has a harmless name and would
  // leave the target only by way of the disk, so checking names alone cannot catch it.
  fs::create_directories(target_);
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", target_ / "planted");
  BuildZip(root_ / "slip.zip", {{"ok/inner.txt", "fine"},
                                {"../x", "escaped"},
                                {"/abs", "escaped"},
                                {"a\\..\\..\\b", "escaped"},
                                {"C:x", "escaped"},
                                {"ok/../../x2", "escaped"},
                                {"./dot", "escaped"},
                                {"link", "../..", Item::Symlink},
                                {"planted/x3", "escaped"},
                                {"top.txt", "top"}});
  auto report = ZipExtractor::ExtractAll(root_ / "slip.zip", target_);
  ASSERT_TRUE(report) << report.Error();
  // Of the ten entries eight are refused, and the first and last are written, so a refusal does
  // not stop the run.
  EXPECT_EQ(report->filesWritten, 2u);
  EXPECT_EQ(ReadText(target_ / "ok" / "inner.txt"), "fine");
  EXPECT_EQ(ReadText(target_ / "top.txt"), "top");

  std::vector<std::string> skipped;
  for (const auto& s : report->skipped) {
    skipped.push_back(s.name);
    EXPECT_FALSE(s.reason.empty()) << s.name;
    // The flag covers each refused form, even those that would stay inside on Linux: "./dot"
    // resolves within the target, and "C:x" is an ordinary file name there.
    EXPECT_TRUE(s.leadsOutside) << s.name;
  }
  EXPECT_EQ(skipped, (std::vector<std::string>{"../x", "/abs", "a\\..\\..\\b", "C:x", "ok/../../x2", "./dot", "link",
                                               "planted/x3"}));
  // Nothing landed outside the target folder, nor through the planted link.
  std::vector<fs::path> files;
  // The iterator does not follow directory links, so elsewhere is visited as a folder of its own
  // and not a second time through planted. The order of iteration is unspecified, hence the sort.
  for (const auto& entry : fs::recursive_directory_iterator(root_))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root_));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{"out/book/ok/inner.txt", "out/book/top.txt", "slip.zip"}));
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
  EXPECT_TRUE(fs::is_symlink(target_ / "planted"));
}

TEST_F(ZipTest, RefusesToWriteThroughALinkAtTheFileName) {
  fs::create_directories(target_);
  WriteBytes(root_ / "victim.txt", {'o', 'l', 'd'});
  // Here the link is the file itself, not a parent folder. Opening a.txt for writing would follow
  // it and replace the text in victim.txt.
  fs::create_symlink(root_ / "victim.txt", target_ / "a.txt");
  BuildZip(root_ / "l.zip", {{"a.txt", "new"}});
  auto report = ZipExtractor::ExtractAll(root_ / "l.zip", target_);
  ASSERT_TRUE(report) << report.Error();
  ASSERT_EQ(report->skipped.size(), 1u);
  EXPECT_NE(report->skipped[0].reason.find("symbolic link"), std::string::npos) << report->skipped[0].reason;
  EXPECT_EQ(ReadText(root_ / "victim.txt"), "old");
}

TEST_F(ZipTest, EntryInflatingBeyondItsDeclaredSizeIsSkipped) {
  // The bomb sits between two sound entries, so the test also shows that extraction carries on
  // after it.
  BuildZip(root_ / "bomb.zip", {{"small.txt", "ok"}, {"bomb.txt", std::string(4 << 20, 'b')}, {"after.txt", "after"}});
  PatchDeclaredSize(root_ / "bomb.zip", 1, 100);
  auto archive = ZipArchive::Open(root_ / "bomb.zip");
  ASSERT_TRUE(archive) << archive.Error();
  ASSERT_EQ(archive->Entries()[1].size, 100u);

  ZipLimits limits;
  // The declared sizes add up to 2 + 100 + 5 = 107, so the check on opening passes and the excess
  // can only be noticed while inflating 4 MiB.
  limits.maxTotalSize = 1000;  // the declared sizes fit; the real data would not
  auto report = ZipExtractor::ExtractAll(root_ / "bomb.zip", target_, limits);
  ASSERT_TRUE(report) << report.Error();
  ASSERT_EQ(report->skipped.size(), 1u);
  EXPECT_EQ(report->skipped[0].name, "bomb.txt");
  EXPECT_NE(report->skipped[0].reason.find("more than its declared"), std::string::npos) << report->skipped[0].reason;
  // Whatever was written before the excess was noticed must be gone.
  EXPECT_FALSE(fs::exists(target_ / "bomb.txt"));
  EXPECT_EQ(ReadText(target_ / "after.txt"), "after");
  // Only "ok" and "after" count, 2 + 5 = 7; bytes of the skipped entry are not included.
  EXPECT_EQ(report->bytesWritten, 7u);
}

TEST_F(ZipTest, EntryShorterThanDeclaredIsSkipped) {
  BuildZip(root_ / "short.zip", {{"short.txt", std::string(1000, 's')}});
  // The opposite mismatch: the data ends after 1000 of 5000 declared bytes. An early end counts as
  // damage, and the short file must not remain.
  PatchDeclaredSize(root_ / "short.zip", 0, 5000);
  auto report = ZipExtractor::ExtractAll(root_ / "short.zip", target_);
  ASSERT_TRUE(report) << report.Error();
  ASSERT_EQ(report->skipped.size(), 1u);
  EXPECT_FALSE(fs::exists(target_ / "short.txt"));
}

TEST_F(ZipTest, CorruptEntryDataIsSkipped) {
  // Stored data appears unchanged in the archive, so this text can be searched for. It sits in the
  // middle of the entry, away from the headers.
  const std::string marker = "MARKER-0123456789";
  std::string data = RandomText(50000, 4);
  data.replace(25000, marker.size(), marker);
  BuildZip(root_ / "c.zip", {{"c.bin", data, Item::File, true}, {"d.txt", "intact"}});
  std::vector<uint8_t> bytes = ReadBytes(root_ / "c.zip");
  auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  // Flipping bit 0x20 turns 'M' (0x4d) into 'm' (0x6d). The length stays right, so only the CRC-32
  // check can reveal the change.
  ASSERT_NE(at, bytes.end());
  *at ^= 0x20;
  WriteBytes(root_ / "c.zip", bytes);

  auto report = ZipExtractor::ExtractAll(root_ / "c.zip", target_);
  ASSERT_TRUE(report) << report.Error();
  ASSERT_EQ(report->skipped.size(), 1u);
  EXPECT_EQ(report->skipped[0].name, "c.bin");
  EXPECT_FALSE(report->skipped[0].leadsOutside) << "damage, not an unsafe name";
  EXPECT_FALSE(fs::exists(target_ / "c.bin"));
  EXPECT_EQ(ReadText(target_ / "d.txt"), "intact");
}

// An entry that is skipped takes the folders made for it along; folders that were there before,
// or that a written entry shares, stay.
TEST_F(ZipTest, FoldersMadeForASkippedEntryAreRemoved) {
  // The folders take 19 * 201 = 3819 characters and the file name 250 more, 4069 in all, with the
  // target's own path on top. That is meant to pass Linux's 4096-byte path limit, while each
  // single name stays below the 255-byte limit.
  std::string deep;
  for (int i = 0; i < 19; ++i) deep += std::string(200, static_cast<char>('a' + i)) + "/";
  const std::string marker = "MARKER-0123456789";
  const std::string bomb = RandomText(4 << 10, 7) + marker;
  // Three entries fail in three ways: path too long, wrong checksum, and more data than declared.
  // The second shares the folder kept with a good entry.
  BuildZip(root_ / "deep.zip", {{"kept/one.txt", "one"},
                                {deep + std::string(250, 'z'), "too long a path"},
                                {"kept/new/inner/bad.bin", bomb, Item::File, true},
                                {"fresh/inner/bad.bin", bomb}});
  PatchDeclaredSize(root_ / "deep.zip", 3, 10);  // inflates past its declared size
  // Read only after the patch, which rewrites the file; an earlier copy written back below would
  // undo it.
  std::vector<uint8_t> bytes = ReadBytes(root_ / "deep.zip");
  // The marker occurs in both bad entries. The search returns the first match, which is the stored
  // one because it comes earlier in the archive.
  auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  ASSERT_NE(at, bytes.end());
  *at ^= 0x20;  // the stored entry's data no longer matches its checksum
  WriteBytes(root_ / "deep.zip", bytes);

  auto report = ZipExtractor::ExtractAll(root_ / "deep.zip", target_);
  ASSERT_TRUE(report) << report.Error();
  ASSERT_EQ(report->skipped.size(), 3u);
  EXPECT_EQ(ReadText(target_ / "kept/one.txt"), "one");
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(target_)) left.push_back(e.path().lexically_relative(target_));
  std::sort(left.begin(), left.end());
  // kept survives because one.txt lives in it, while kept/new, fresh and the deep chain are
  // removed.
  EXPECT_EQ(left, (std::vector<std::string>{"kept", "kept/one.txt"}));
}

TEST_F(ZipTest, LimitsAreCheckedBeforeWriting) {
  BuildZip(root_ / "many.zip", {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  ZipLimits fewEntries;
  fewEntries.maxEntries = 3;
  auto tooMany = ZipExtractor::Open(root_ / "many.zip", target_, fewEntries);
  EXPECT_FALSE(tooMany);
  EXPECT_NE(tooMany.Error().find("entries"), std::string::npos) << tooMany.Error();

  BuildZip(root_ / "big.zip", {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}});
  ZipLimits small;
  // The two entries declare 600 + 600 = 1200 bytes: a limit of 1000 refuses them on opening, and
  // 1200 lets them through, so the limit is inclusive.
  small.maxTotalSize = 1000;
  EXPECT_FALSE(ZipExtractor::Open(root_ / "big.zip", target_, small));
  small.maxTotalSize = 1200;
  EXPECT_TRUE(ZipExtractor::ExtractAll(root_ / "big.zip", target_, small));
  EXPECT_FALSE(fs::exists(root_ / "1"));
}

TEST_F(ZipTest, ExtractNextWritesOneFilePerCall) {
  BuildZip(root_ / "book.zip", {{"sound", "", Item::Directory},
                                {"sound/a.ogg", std::string(3000, 'a')},
                                {"sound/b.ogg", RandomText(3000, 5)},
                                {"../evil", "x"},
                                {"img/c.png", "c"}});
  auto opened = ZipExtractor::Open(root_ / "book.zip", target_);
  ASSERT_TRUE(opened) << opened.Error();
  ZipExtractor extractor = std::move(opened).Value();

  struct Expected {
    ZipExtractor::State state;
    size_t entriesDone, filesWritten;
  };
  // Each row is the state after one call. A call passes over folders and refused entries until it
  // has written a file or runs out of entries. Done comes together with the last file, and a
  // further call changes nothing.
  const Expected steps[] = {
      {ZipExtractor::State::Running, 2, 1},  // the folder entry, then a.ogg
      {ZipExtractor::State::Running, 3, 2},
      {ZipExtractor::State::Done, 5, 3},  // the unsafe entry is skipped on the way
      {ZipExtractor::State::Done, 5, 3},
  };
  for (const Expected& step : steps) {
    auto progress = extractor.ExtractNext();
    EXPECT_EQ(progress.state, step.state);
    EXPECT_EQ(progress.entriesDone, step.entriesDone);
    EXPECT_EQ(progress.filesWritten, step.filesWritten);
    EXPECT_EQ(progress.entryCount, 5u);
  }
  // Only the archive's own folder entry is counted; img, made because c.png needs it, is not.
  EXPECT_EQ(extractor.Summary().directoriesCreated, 1u);
  ASSERT_EQ(extractor.Skipped().size(), 1u);
  EXPECT_EQ(extractor.Skipped()[0].name, "../evil");
  EXPECT_EQ(ReadText(target_ / "img" / "c.png"), "c");
  EXPECT_EQ(fs::file_size(target_ / "sound" / "b.ogg"), 3000u);
}

}  // namespace
