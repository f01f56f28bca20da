/*
 * Writes preferences through one store object, opens the same path with another, and checks that
 * what comes back is identical. Further tests look at the disk itself: file modes, folder
 * contents, old bytes seen through a hard link, and where a damaged file ends up. The damage cases
 * start from a good file or from bytes assembled by hand with the small helpers halfway down.
 * Stores are scoped in blocks where their destructor has to run before the next step, because
 * destruction also saves. The clock is fixed for each test, so that names containing the time can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>

#include "engine/runtime/Clock.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/PreferenceFile.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

using storage_test::LogCapture;
using storage_test::ModeOf;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
namespace fs = std::filesystem;

using namespace std::string_literals;

// Covers what a text or number format could easily lose: an empty key, separators and line ends
// inside keys and values, UTF-8, the int limits, and floats that decimal printing may round or
// drop. The s suffix on the second value matters, since without it the string would stop at the
// embedded nul.
const PreferenceMap& Samples() {
  static const PreferenceMap samples = {
      {"", std::string("the empty key")},
      {"line\nbreak=and=equals", "value\nwith\r\n=\"quotes\"\0and a nul"s},
      {"한국어 키", std::string("값 ✓ 中文")},
      {"LOGIN_TYPE", 8},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"volume", 0.75f},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"big", std::string(200000, 'x') + "end"},
  };
  return samples;
}

// Floats are compared by their bits, so -0 and 0 differ and NaN equals itself.
void ExpectSameValue(const PreferenceValue& expected, const std::optional<PreferenceValue>& actual) {
  // A failed ASSERT returns from this helper only, which keeps the dereferences below from running
  // on an empty optional; the calling test carries on with its next check.
  ASSERT_TRUE(actual.has_value());
  // The held types must match first, because std::get<float> below throws if the actual value is
  // not a float.
  ASSERT_EQ(expected.index(), actual->index());
  if (const float* f = std::get_if<float>(&expected)) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(std::get<float>(*actual)));
  } else {
    EXPECT_EQ(expected, *actual);
  }
}

// GoogleTest builds a new fixture for each test, so each one has its own folder and path. No file
// exists at the path until the test makes one.
class FilePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This moment appears in the names of files set aside, as 20240305T070809.
    Clock::Install(std::make_shared<FixedClock>(DateTime(2024, 3, 5, 7, 8, 9)));
    path = folder / "prefs.bin";
  }
  // The installed clock is shared by the whole process, so the fixed one must not stay behind for
  // other tests.
  void TearDown() override { Clock::Install(nullptr); }

  TempFolder folder;
  std::string path;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveARealFile) {
  {
    // The block ends the first store before the second one opens the file.
    FilePreferenceStore store(path);
    for (const auto& [key, value] : Samples()) store.Set(key, value);
    store.Set("replaced", std::string("first a text"));
    // The key changes from text to float, so the reload also shows that the earlier text entry did
    // not survive beside the new one.
    store.Set("replaced", 3.5f);
    store.Set("deleted", 1);
    store.Delete("deleted");
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());
  }
  // Capturing starts before the file is opened, so that a warning given while loading would be
  // seen.
  LogCapture log;
  FilePreferenceStore again(path);
  for (const auto& [key, value] : Samples()) {
    SCOPED_TRACE(key);
    ExpectSameValue(value, again.Get(key));
  }
  ExpectSameValue(3.5f, again.Get("replaced"));
  EXPECT_FALSE(again.Has("deleted"));
  EXPECT_TRUE(again.setAsidePath().empty());
  EXPECT_TRUE(log.lines().empty());

  // NaN keeps its bits too.
  again.Set("nan", std::numeric_limits<float>::quiet_NaN());
  // The explicit save is needed here: the store called again is still alive when the third one
  // reads the file, so its destructor has not written anything yet.
  again.Save();
  FilePreferenceStore third(path);
  // NaN is unequal to itself, so an EXPECT_EQ on the floats would fail even after a perfect round
  // trip.
  EXPECT_TRUE(std::isnan(std::get<float>(*third.Get("nan"))));
}

TEST_F(FilePreferenceStoreTest, SaveReplacesTheFileAtomicallyAndPrivately) {
  {
    FilePreferenceStore store(path);
    store.Set("k", std::string("old"));
    ASSERT_TRUE(store.Save());
  }
  std::string oldBytes = ReadBytes(path);
  // The mode is loosened on purpose. If the new file took over the mode of the old one, the check
  // for 0600 below would fail.
  fs::permissions(path, fs::perms(0644));
  // A second name for the old file: an in-place rewrite would change what it shows.
  ASSERT_EQ(::link(path.c_str(), (folder / "old-link").c_str()), 0);

  FilePreferenceStore store(path);
  store.Set("k", std::string("new"));
  ASSERT_TRUE(store.Save());

  // The link still leads to the old file's data, so unchanged bytes here mean that the save put a
  // new file under the name and did not write into the old one.
  EXPECT_EQ(ReadBytes(folder / "old-link"), oldBytes);
  EXPECT_NE(ReadBytes(path), oldBytes);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old-link", "prefs.bin"}));  // no temporary file left
}

TEST_F(FilePreferenceStoreTest, SaveMakesMissingFoldersAndTheDestructorSavesChanges) {
  std::string nested = folder / "a/b/prefs.bin";
  {
    FilePreferenceStore store(nested);
    // Save is not called; the end of the block destroys the store, and that has to create both
    // folders and the file.
    store.Set("unsaved", 42);
  }
  EXPECT_EQ(ModeOf(nested), 0600u);
  EXPECT_EQ(ModeOf(folder / "a/b"), 0700u);
  FilePreferenceStore again(nested);
  ExpectSameValue(42, again.Get("unsaved"));
}

TEST_F(FilePreferenceStoreTest, AFailedSaveIsLoggedAndLeavesNoTemporaryFile) {
  fs::create_directory(path);  // the target cannot be replaced by a file
  // Declared outside the block so that it outlives the store and also hears what the destructor
  // logs.
  LogCapture log;
  {
    FilePreferenceStore store(path);
    EXPECT_TRUE(log.Contains("not a regular file", LogType::Warning));
    store.Set("k", 1);
    EXPECT_FALSE(store.Save());
    // A failed save must leave the change marked as unsaved, otherwise it would be forgotten
    // without a trace.
    EXPECT_TRUE(store.dirty());
  }
  EXPECT_TRUE(log.Contains("Preferences not saved", LogType::Warning));
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_TRUE(fs::is_directory(path));  // an unreadable file is not moved aside
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.bin"}));
}

// Raw files for faults that a checksum alone would not catch.
std::string Le32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  return out;
}
// One text entry is a type byte of 1, the key length, the key, the value length and the value. For
// "a" and "b" that makes 1 + 4 + 1 + 4 + 1 = 11 bytes.
std::string TextEntry(const std::string& key, const std::string& value) {
  return std::string(1, '\x01') + Le32(static_cast<std::uint32_t>(key.size())) + key +
         Le32(static_cast<std::uint32_t>(value.size())) + value;
}
// Adds a 16-byte header (magic, version, three zero bytes, entry count, body size) and a checksum
// over header and body. The count is passed in and not derived, so a test can make it disagree
// with the body. The zero bytes are added as single chars because a nul inside a plain literal
// would cut it short.
std::string Wrap(const std::string& body, std::uint32_t count) {
  std::string out = std::string("QPRF") + '\x01' + '\0' + '\0' + '\0' + Le32(count) +
                    Le32(static_cast<std::uint32_t>(body.size())) + body;
  return out + Le32(PreferenceFile::Checksum(out));
}

TEST_F(FilePreferenceStoreTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
  std::string good;
  {
    TempFolder scratch;
    FilePreferenceStore store(scratch / "p");
    store.Set("AUTH_SESSION", std::string("session text"));
    store.Set("LOGIN_TYPE", 8);
    store.Set("volume", 0.5f);
    store.Save();
    good = ReadBytes(scratch / "p");
  }
  // Ties the hand-made layout to the real encoder. Without this, a wrong helper could make the
  // cases below fail to load for a reason other than the one they name.
  ASSERT_EQ(Wrap(TextEntry("a", "b"), 1), PreferenceFile::Encode({{"a", std::string("b")}}));

  // XOR with 0x40 turns over one bit, so the byte is certain to differ from the original.
  auto flip = [&](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
  };
  // The reason is a piece of text that the warning must contain, so a file refused for the wrong
  // cause still fails the test.
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The first cases damage the good file; those built with Wrap carry a correct checksum, so only
  // the checks on the entries can refuse them. Offset 24 lies past 16 header bytes, a type byte
  // and a 4-byte length, hence inside the first key, where a changed letter still parses. The
  // newer version byte leaves the checksum stale, yet the version must be what is reported.
  const Case cases[] = {
      {"empty file", "", "truncated"},
      {"three bytes", good.substr(0, 3), "truncated"},
      {"header only", good.substr(0, 16), "truncated"},
      {"cut inside the body", good.substr(0, good.size() - 9), "truncated"},
      {"last checksum byte missing", good.substr(0, good.size() - 1), "truncated"},
      {"a byte of the body changed", flip(24), "checksum"},
      {"a byte of the checksum changed", flip(good.size() - 1), "checksum"},
      {"bad magic", "X" + good.substr(1), "magic"},
      {"newer format", good.substr(0, 4) + '\x02' + good.substr(5), "version"},
      {"a byte appended", good + '\0', "unexpected bytes"},
      {"another kind of file", "LOGIN_TYPE=8\nvolume=0.5\n", "magic"},
      {"count too high", Wrap(TextEntry("a", "b"), 2), "header says"},
      {"unknown type", Wrap("\x09" + Le32(1) + "a" + Le32(0), 1), "unknown type"},
      {"repeated key", Wrap(TextEntry("a", "b") + TextEntry("a", "c"), 2), "repeats a key"},
      {"key longer than the body", Wrap(std::string(1, '\x01') + Le32(1000) + "abc", 1), "past the end"},
      {"text longer than the body", Wrap(std::string(1, '\x01') + Le32(1) + "a" + Le32(99) + "xyz", 1), "past the end"},
      {"int cut short", Wrap(std::string(1, '\x02') + Le32(1) + "a" + "\x01\x02", 1), "past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the set-aside name free. The clock stands still, so a
    // shared folder would make the second case collide with the first.
    TempFolder caseFolder;
    std::string file = caseFolder / "prefs.bin";
    WriteBytes(file, c.bytes);

    LogCapture log;
    FilePreferenceStore store(file);
    EXPECT_FALSE(store.Has("AUTH_SESSION"));
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(file, LogType::Warning));
    EXPECT_TRUE(log.Contains(c.reason, LogType::Warning)) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    EXPECT_EQ(store.setAsidePath(), file + ".corrupt-20240305T070809");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadBytes(store.setAsidePath()), c.bytes);

    // Losing the old file must not disable the store: it accepts values and writes a new file
    // under the original name.
    store.Set("fresh", 1);
    EXPECT_TRUE(store.Save());
    FilePreferenceStore again(file);
    ExpectSameValue(1, again.Get("fresh"));
  }
}

TEST_F(FilePreferenceStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteBytes(path, "first damage");
  // The temporary store lives until the end of this statement, long enough for its path to be
  // copied into the string. Both files are set aside at the same fixed second, so the time alone
  // cannot tell their names apart.
  std::string first = FilePreferenceStore(path).setAsidePath();
  WriteBytes(path, "second damage");
  std::string second = FilePreferenceStore(path).setAsidePath();
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(first), "first damage");
  EXPECT_EQ(ReadBytes(second), "second damage");
}

TEST_F(FilePreferenceStoreTest, AnOversizedFileIsKeptAside) {
  // The file begins with the right magic, and the resize fills the rest with zeros up to one byte
  // over the limit. The warning must speak of the size and not of the contents.
  WriteBytes(path, "QPRF");
  fs::resize_file(path, PreferenceFile::MaxFileBytes + 1);  // sparse, so cheap
  LogCapture log;
  FilePreferenceStore store(path);
  EXPECT_TRUE(log.Contains("larger than", LogType::Warning));
  EXPECT_FALSE(store.setAsidePath().empty());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace engine
