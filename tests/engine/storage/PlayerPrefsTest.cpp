/*
 * Drives the static PlayerPrefs calls against whichever store is installed: the default one, a
 * memory store whose contents can be inspected, and a file store that is dropped and opened again
 * like two runs of an app. The installed store is shared by the whole process, so the fixture
 * resets it around each test. The last test calls in from several threads at once and relies on
 * arithmetic to know which value must remain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

using storage_test::ModeOf;
using storage_test::TempFolder;

// Installing null gives a new empty store. Doing it before a test removes leftovers, and doing it
// afterwards lets go of a store that the test installed.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Install(nullptr); }
  void TearDown() override { PlayerPrefs::Install(nullptr); }
};

TEST_F(PlayerPrefsTest, EachKeyHoldsOneTypedValue) {
  PlayerPrefs::SetString("name", "learner");
  PlayerPrefs::SetInt("LOGIN_TYPE", 8);
  PlayerPrefs::SetFloat("volume", 0.25f);

  EXPECT_EQ(PlayerPrefs::GetString("name"), "learner");
  EXPECT_EQ(PlayerPrefs::GetInt("LOGIN_TYPE"), 8);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);

  // Read as another type, a key gives the default, never a conversion.
  EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7);
  // The defaults come back untouched, so exact comparison is right even for floats.
  EXPECT_EQ(PlayerPrefs::GetFloat("LOGIN_TYPE", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("LOGIN_TYPE", "dflt"), "dflt");
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("volume"), "");

  // Setting another type replaces the value.
  PlayerPrefs::SetString("LOGIN_TYPE", "8");
  // The text "8" is not parsed as a number, so the int read falls back to its default of -1.
  EXPECT_EQ(PlayerPrefs::GetInt("LOGIN_TYPE", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("LOGIN_TYPE"), "8");

  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);

  PlayerPrefs::DeleteKey("name");
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  EXPECT_FALSE(PlayerPrefs::HasKey("LOGIN_TYPE"));
}

TEST_F(PlayerPrefsTest, SaveReachesTheInstalledStore) {
  auto store = std::make_unique<MemoryPreferenceStore>();
  // Install takes ownership, so the pointer is fetched before the move. It may be used only until
  // the next Install call replaces the store.
  MemoryPreferenceStore* raw = store.get();
  PlayerPrefs::Install(std::move(store));
  PlayerPrefs::SetInt("a", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(raw->saveCount(), 1);
  // Both at and std::get throw when the key is missing or holds another type, so this line checks
  // the type as well as the number.
  EXPECT_EQ(std::get<int>(raw->values().at("a")), 1);

  PlayerPrefs::Install(nullptr);  // a fresh, empty store
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

// Two launches of the app on the same data folder.
TEST_F(PlayerPrefsTest, AFileStoreKeepsValuesAcrossLaunches) {
  TempFolder folder;
  std::string path = folder / "prefs.bin";
  PlayerPrefs::Install(std::make_unique<FilePreferenceStore>(path));
  // The value holds an equals sign, a semicolon and a line break, which a plain key=value text
  // file would garble.
  PlayerPrefs::SetString("AUTH_SESSION", "key=value; path=/\nsecond line");
  PlayerPrefs::SetInt("LOGIN_TYPE", 8);
  PlayerPrefs::Install(nullptr);  // quitting without an explicit Save still writes the file
  EXPECT_EQ(ModeOf(path), 0600u);

  // This second store is only read from. The local folder is destroyed before TearDown drops the
  // store, so a value set here would be saved after the folder object is gone.
  PlayerPrefs::Install(std::make_unique<FilePreferenceStore>(path));
  EXPECT_EQ(PlayerPrefs::GetString("AUTH_SESSION"), "key=value; path=/\nsecond line");
  EXPECT_EQ(PlayerPrefs::GetInt("LOGIN_TYPE"), 8);
}

TEST_F(PlayerPrefsTest, CallsFromSeveralThreadsAreSerialised) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value, because the loop variable changes while the threads
    // run.
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        // The thread number is part of the key, so no two threads touch the same key and the final
        // value does not depend on scheduling. Each thread goes round 50 keys.
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i % 50);
        PlayerPrefs::SetInt(key, i);
        // The result is dropped; the call is there to read while other threads write.
        PlayerPrefs::GetInt(key);
        if (i % 7 == 0) PlayerPrefs::DeleteKey(key);
      }
    });
  }
  // All threads must be joined before the result is read, and destroying a joinable std::thread
  // would end the process.
  for (auto& th : threads) th.join();
  // The last write to k0_49 is at i = 1999, since 1999 % 50 is 49. It stays because 1999 % 7 is 4;
  // k0_45, by contrast, is last set at 1995, a multiple of 7, and is deleted again.
  EXPECT_EQ(PlayerPrefs::GetInt("k0_49"), 1999);
}

}  // namespace
}  // namespace engine
