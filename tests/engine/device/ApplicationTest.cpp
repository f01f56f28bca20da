/*
 * Exercises the static functions of Application: handing addresses to an opener program, quit
 * hooks, focus events, the platform override and the data folders. Because that state is shared by
 * the whole process, tests set it through the setters, check what is reported back, and use Reset,
 * an empty optional or a scoped environment variable to return to defaults. Where a refusal or
 * failure must leave a trace, the captured log is checked too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/device/Application.h"
#include "tests/engine/device/DeviceTestSupport.h"

namespace engine {
namespace {

using device_test::DeviceTest;
using device_test::LogCapture;
using device_test::ModeOf;
using device_test::ReadBytes;
using device_test::ScopedEnv;
using device_test::TempFolder;
namespace fs = std::filesystem;

using ApplicationTest = DeviceTest;

TEST_F(ApplicationTest, OnlyWebAndMailAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Schemes match in any letter case, http and https need a host after the two slashes, and mailto
  // needs something after the colon. Blanks and line breaks are refused, as is "-n", which a
  // program could take for an option.
  const Case cases[] = {
      {"https://example.com/reset?user=1&x=%20", true},
      {"HTTP://EXAMPLE.COM", true},
      {"mailto:help@example.com", true},
      {"market://details?id=com.example.app", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"-n", false},
      {"http:/example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"mailto:", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
  };
  LogCapture log;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Application::OpenURL(c.url), c.allowed);
    expected.push_back(c.url);
  }
  EXPECT_EQ(Application::openedURLs(), expected);  // every request, refused or not, in order
  EXPECT_TRUE(log.Contains("scheme 'market'", LogType::Log));
  // A refused address is an ordinary outcome and must not be logged as an error.
  for (const auto& e : log.lines()) EXPECT_NE(e.type, LogType::Error) << e.text;

  Application::ClearOpenedURLs();
  EXPECT_TRUE(Application::openedURLs().empty());
}

// The opener gets the address as its one argument, untouched by any shell.
TEST_F(ApplicationTest, TheOpenerReceivesTheAddressAsOneArgument) {
  TempFolder bin;
  std::string opener = bin / "opener";
  {
    // The inner scope closes the stream, so the whole script is on disk before it is made
    // executable and run.
    std::ofstream script(opener);
    // The script records its argument count and first argument. It writes to a temporary name and
    // then renames it, so the waiting loop below never sees a half-written file.
    script << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  }
  fs::permissions(opener, fs::perms(0700));
  Application::SetURLOpener(opener);

  // A shell would expand or split this text, changing the count or the content. ${IFS} stands in
  // for a blank, because an address with a real blank is refused before the opener runs.
  const std::string url = "https://example.com/?q=$(touch${IFS}pwned);echo&x='y'`id`";
  ASSERT_TRUE(Application::OpenURL(url));

  std::string out = opener + ".out";
  // The opener is a separate process and may still be running when OpenURL returns; this waits up
  // to 1000 * 10 ms, about ten seconds.
  for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(ReadBytes(out), "1\n" + url);
}

TEST_F(ApplicationTest, AMissingOpenerIsLogged) {
  Application::SetURLOpener(data / "no-such-opener");
  LogCapture log;
  // The address itself is acceptable, so false here means that a failed start is reported to the
  // caller as well as logged.
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains("cannot start", LogType::Warning));
}

TEST_F(ApplicationTest, QuitRunsEachHookOnceInOrderThenRequestsTheQuit) {
  std::vector<std::string> ran;
  Application::AddQuitHook([&] {
    ran.push_back("progress");
    // The flag is still false while hooks run; it is set only after the last of them.
    EXPECT_FALSE(Application::isQuitRequested());
    Application::Quit();  // a hook that quits again changes nothing
  });
  Application::AddQuitHook([&] {
    ran.push_back("throws");
    // An exception from one hook is logged and does not keep the later hooks from running, as
    // "prefs" below shows.
    throw std::runtime_error("save failed");
  });
  auto removed = Application::AddQuitHook([&] { ran.push_back("removed"); });
  Application::AddQuitHook([&] { ran.push_back("prefs"); });
  Application::RemoveQuitHook(removed);

  LogCapture log;
  EXPECT_FALSE(Application::isQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::isQuitRequested());
  // A second quit must not run the hooks again, so ran still has three items.
  Application::Quit();
  EXPECT_EQ(ran, (std::vector<std::string>{"progress", "throws", "prefs"}));
  EXPECT_TRUE(log.Contains("save failed", LogType::Exception));

  Application::Reset();
  EXPECT_FALSE(Application::isQuitRequested());
  Application::Quit();
  EXPECT_EQ(ran.size(), 3u);  // Reset drops the hooks
}

TEST_F(ApplicationTest, FocusChangesRaiseTheEventOnce) {
  std::vector<bool> seen;
  Application::focusChanged().Add([&](bool focused) { seen.push_back(focused); });
  EXPECT_TRUE(Application::isFocused());
  // Focus starts as true, so this call changes nothing. Of the four calls only the second and the
  // fourth raise the event.
  Application::SetFocus(true);
  Application::SetFocus(false);
  Application::SetFocus(false);
  EXPECT_FALSE(Application::isFocused());
  Application::SetFocus(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, PlatformCanBeOverridden) {
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  Application::SetPlatform(RuntimePlatform::Android);
  EXPECT_STREQ(RuntimePlatformName(Application::platform()), "Android");
  EXPECT_TRUE(Application::isMobilePlatform());
  // An empty optional drops the override and brings back the detected platform.
  Application::SetPlatform(std::nullopt);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationTest, DataFoldersFollowXdgAndAreCreatedPrivate) {
  // Empty names clear the folders set explicitly, so the lookup goes through the environment.
  Application::SetDataFolders("", "");
  TempFolder home;
  // Points the fallbacks at a temporary folder, so the test does not write into the real home.
  ScopedEnv homeEnv("HOME", home.str().c_str());
  {
    ScopedEnv dataEnv("XDG_DATA_HOME", (home / "xdg-data").c_str());
    ScopedEnv cacheEnv("XDG_CACHE_HOME", (home / "xdg-cache").c_str());
    EXPECT_EQ(Application::persistentDataPath(), home / "xdg-data/quendle");
    EXPECT_EQ(Application::temporaryCachePath(), home / "xdg-cache/quendle");
    // Asking for the path is what creates the folder, so the mode can be checked only after the
    // calls above.
    EXPECT_EQ(ModeOf(home / "xdg-data/quendle"), 0700u);
    EXPECT_TRUE(fs::is_directory(home / "xdg-cache/quendle"));
  }
  {
    // A relative XDG value is not to be used; the home fallbacks apply.
    ScopedEnv dataEnv("XDG_DATA_HOME", "relative/data");
    ScopedEnv cacheEnv("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(Application::persistentDataPath(), home / ".local/share/quendle");
    EXPECT_EQ(Application::temporaryCachePath(), home / ".cache/quendle");
    EXPECT_TRUE(fs::is_directory(home / ".local/share/quendle"));
  }
  // Explicit folders are used exactly as given, with no application name appended, and missing
  // parents such as mine are created.
  Application::SetDataFolders(home / "mine/data", home / "mine/cache");
  EXPECT_EQ(Application::persistentDataPath(), home / "mine/data");
  EXPECT_EQ(Application::temporaryCachePath(), home / "mine/cache");
  EXPECT_TRUE(fs::is_directory(home / "mine/cache"));
}

}  // namespace
}  // namespace engine
