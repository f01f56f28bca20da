/*
 * Checks what the engine reports about its surroundings: the language, a lasting device
 * identifier, descriptive system facts, and the screen's size, orientation and sleep setting. The
 * values sit behind static functions, some with an override that an empty optional removes again.
 * SystemInfo::Reset plays the part of a new launch, which separates what is remembered in memory
 * from what is kept on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/device/SystemLanguage.h"
#include "tests/engine/device/DeviceTestSupport.h"

namespace engine {
namespace {

using device_test::DeviceTest;
using device_test::LogCapture;
using device_test::ModeOf;
using device_test::ReadBytes;
using device_test::ScopedEnv;
namespace fs = std::filesystem;

// Accepts exactly 32 lowercase hex digits. The ranges are spelled out because isxdigit would also
// accept capitals, which the damaged-file test expects to be rejected.
bool IsIdentifier(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

using SystemLanguageTest = DeviceTest;
using SystemInfoTest = DeviceTest;
using ScreenTest = DeviceTest;

TEST_F(SystemLanguageTest, LocaleNames) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // Letter case and the choice of '-' or '_' do not matter, and an encoding after '.' or a
  // modifier after '@' is ignored. For Chinese the region picks the script, CN and SG simplified,
  // TW and HK traditional, unless the name states the script; a bare "zh" stays general. "C" and
  // "POSIX" name no language.
  const Case cases[] = {
      {"ko_KR.UTF-8", SystemLanguage::Korean},
      {"KO_kr", SystemLanguage::Korean},
      {"en_US.UTF-8", SystemLanguage::English},
      {"en-GB", SystemLanguage::English},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides over the region
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"de_DE@euro", SystemLanguage::German},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"nb_NO", SystemLanguage::Norwegian},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected);
  }
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST_F(SystemLanguageTest, EnvironmentPrecedenceAndOverride) {
  // The order is LC_ALL, then LC_MESSAGES, then LANG. Setting all three keeps the machine's own
  // locale out of the result.
  ScopedEnv all("LC_ALL", "");
  ScopedEnv messages("LC_MESSAGES", "ko_KR.UTF-8");
  ScopedEnv lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);  // an empty LC_ALL does not count
  {
    // The inner value lasts until the end of its block; the checks after it rely on the outer
    // value being back.
    ScopedEnv allSet("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
  }
  {
    // With LC_MESSAGES gone and LC_ALL empty, LANG decides.
    ScopedEnv noMessages("LC_MESSAGES", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
  }
  Application::SetSystemLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
  Application::SetSystemLanguage(std::nullopt);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
}

TEST_F(SystemInfoTest, UniqueIdentifierIsKeptAcrossLaunches) {
  std::string id = SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsIdentifier(id)) << id;
  std::string file = Application::persistentDataPath() + "/device-id";
  // Only the owner may read or write the file.
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

  SystemInfo::Reset();  // a second launch reads the file again
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

  // Another data folder is another install.
  Application::SetDataFolders(data / "other", data / "other-cache");
  // There is no Reset before this call, so an identifier held in memory must not outlive a change
  // of data folder.
  std::string other = SystemInfo::deviceUniqueIdentifier();
  EXPECT_NE(other, id);
  Application::SetDataFolders(data / "data", data / "cache");
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(SystemInfoTest, ADamagedIdentifierFileIsReplaced) {
  std::string file = Application::persistentDataPath() + "/device-id";
  // In turn: empty, wrong characters, the right length but in capitals, and too short.
  for (const char* damaged : {"", "not hex at all", "0123456789ABCDEF0123456789ABCDEF", "0123"}) {
    SCOPED_TRACE(damaged);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // identifier is read again.
    std::ofstream(file, std::ios::trunc) << damaged;
    // Without this the remembered identifier would be returned and the damaged file never read.
    SystemInfo::Reset();
    LogCapture log;
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsIdentifier(id)) << id;
    EXPECT_TRUE(log.Contains("damaged", LogType::Warning));
    // The file ends in a newline that is not part of the identifier, so reading it back has to
    // drop it.
    EXPECT_EQ(ReadBytes(file), id + "\n");
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
  }
}

TEST_F(SystemInfoTest, DescriptiveFacts) {
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::operatingSystem();
  EXPECT_FALSE(SystemInfo::deviceName().empty());
  EXPECT_FALSE(SystemInfo::deviceModel().empty());

  SystemInfo::SetFacts(SystemInfo::Facts{"Android OS 13 / API-33", "Pixel", "Google Pixel 7"});
  EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 13 / API-33");
  EXPECT_EQ(SystemInfo::deviceName(), "Pixel");
  EXPECT_EQ(SystemInfo::deviceModel(), "Google Pixel 7");
  SystemInfo::SetFacts(std::nullopt);
  // The real name differs from machine to machine, so the test checks only that the override is
  // gone.
  EXPECT_EQ(SystemInfo::deviceName().find("Pixel"), std::string::npos);
}

TEST_F(ScreenTest, OrientationTurnsTheScreenAndRaisesEvents) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FALSE(Screen::isPortrait());

  // Both handlers append to one list, so the order between the two kinds of event is checked as
  // well.
  std::vector<std::string> events;
  Screen::orientationChanged().Add(
      [&](ScreenOrientation o) { events.push_back(std::string("orientation ") + ScreenOrientationName(o)); });
  Screen::resolutionChanged().Add(
      [&](int w, int h) { events.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); });

  // Turning swaps 1280x720 to 720x1280 and reports the orientation before the size.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  Screen::SetOrientation(ScreenOrientation::Portrait);          // no change, no event
  Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);  // turns, but the size stays
  // 1920 is wider than 1080, so a portrait orientation no longer fits and changes to landscape,
  // again reported first. The 1600x900 that follows is still wide and raises only the size event.
  Screen::SetResolution(1920, 1080);                             // the window went wide
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetResolution(1600, 900);
  EXPECT_EQ(events, (std::vector<std::string>{"orientation Portrait", "size 720x1280", "orientation PortraitUpsideDown",
                                              "orientation LandscapeLeft", "size 1920x1080", "size 1600x900"}));

  // A zero or negative side is refused before anything changes, so the width is still 1600
  // afterwards.
  EXPECT_THROW(Screen::SetResolution(0, 720), std::invalid_argument);
  EXPECT_THROW(Screen::SetResolution(1280, -1), std::invalid_argument);
  EXPECT_EQ(Screen::width(), 1600);
}

TEST_F(ScreenTest, KeepAwake) {
  EXPECT_FALSE(Screen::keepAwake());
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_TRUE(Screen::keepAwake());
  // An ordinary timeout replaces NeverSleep and lets the screen sleep again.
  Screen::SetSleepTimeout(30);
  EXPECT_FALSE(Screen::keepAwake());
  EXPECT_EQ(Screen::sleepTimeout(), 30);
  EXPECT_THROW(Screen::SetSleepTimeout(-5), std::invalid_argument);
}

}  // namespace
}  // namespace engine
