/*
 * Checks the key and value store behind Settings: the defaults, files laid over them, references
 * between values and the text of its errors. The store is static, so the fixture empties it before
 * and after each test. Values may refer to other keys as ${key}, and an override of one key
 * therefore shows in the values built from it. Failures arrive as SettingsError, whose message the
 * tests compare or search.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Settings.h"
#include "engine/testing/EngineTest.h"

namespace {

class SettingsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Clearing here keeps values set by an earlier test out of this one, and clearing in TearDown
    // keeps this test's values out of the next.
    Settings::Clear();
  }
  void TearDown() override {
    Settings::Clear();
    EngineTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path p = dataDir() / name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned. Binary mode keeps the text byte for byte.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // An empty result means that fn threw nothing. Exceptions of types other than SettingsError pass
  // through and fail the test.
  std::string ErrorOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const SettingsError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SettingsTest, ShippedSettingsAreDevelopmentValues) {
  // Nothing has been loaded since the Clear in SetUp, so this read also shows that the defaults
  // come in on demand.
  EXPECT_EQ(Settings::Get("host.api.live"), "https://127.0.0.1:8443");
  EXPECT_EQ(Settings::GetInt("dev.port"), 8443);
  for (const std::string& key : Settings::Keys()) {
    std::string value = Settings::Get(key);
    if (key.starts_with("host.") && key != "host.api.test") {
      EXPECT_TRUE(value.starts_with("https://127.0.0.1:8443")) << key;
    }
    // Pages and Url keys must stay on the local host but may use another port.
    if (key.starts_with("page.") || key.ends_with("Url")) {
      EXPECT_TRUE(value.starts_with("https://127.0.0.1:")) << key;
    }
  }
  // Only the presence of these keys is checked, not their values.
  for (const char* key : {"secret.tokenSigningKey", "secret.naverClientSecret", "secret.googleClientSecret",
                          "secret.videoAccessToken", "provider.naver.clientId", "provider.google.clientId",
                          "plugin.class", "tls.caBundle"})
    EXPECT_TRUE(Settings::Has(key)) << key;
}

TEST_F(SettingsTest, OverrideFileLaysOverTheDefaults) {
  Settings::LoadDefaults();
  // Only dev.port is overridden, yet both hosts below move from 8443 to 9443 because they are
  // built from it. The boolean comes back as the text "true", and keys the file does not name keep
  // their defaults.
  Settings::Load(Write("override.json", R"({"dev.port": 9443, "page.store": "https://store.example/q", "extra": true})"));
  EXPECT_EQ(Settings::Get("host.api.live"), "https://127.0.0.1:9443");
  EXPECT_EQ(Settings::Get("host.asp"), "https://127.0.0.1:9443/asp/");
  EXPECT_EQ(Settings::Get("page.store"), "https://store.example/q");
  EXPECT_EQ(Settings::Get("extra"), "true");
  EXPECT_EQ(Settings::Get("provider.naver.clientId"), "dev-naver-client");
}

TEST_F(SettingsTest, BadFilesAreRefusedWhole) {
  Settings::LoadDefaults();
  struct Case {
    const char* label;
    const char* text;
    const char* reason;
  };
  // The first and last texts hold a dev.port of 1 ahead of the fault. The port still reads 8443
  // afterwards, so a file is checked completely before any of it is applied.
  const Case cases[] = {
      {"not json", "{\"dev.port\": 1,", "not valid JSON"},
      {"array", "[1,2]", "does not hold a JSON object"},
      {"nested value", R"({"dev.port": 1, "host": {"a": 1}})", "\"host\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = Write("bad.json", c.text);
    std::string error = ErrorOf([&] { Settings::Load(path); });
    // The message has to name the file as well as the reason.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Settings::GetInt("dev.port"), 8443);
  }
  EXPECT_NE(ErrorOf([&] { Settings::Load((dataDir() / "missing.json").string()); }).find("cannot be read"),
            std::string::npos);
}

TEST_F(SettingsTest, UnknownKeysAndBrokenReferencesAreClearErrors) {
  EXPECT_EQ(ErrorOf([] { Settings::Get("host.nowhere"); }), "unknown setting \"host.nowhere\"");
  // The two keys point at each other, so resolving either comes back to its start and must end in
  // an error instead of endless recursion.
  Settings::Set("loop.a", "${loop.b}");
  Settings::Set("loop.b", "${loop.a}");
  EXPECT_NE(ErrorOf([] { Settings::Get("loop.a"); }).find("refers to itself"), std::string::npos);
  // The error names the missing key and not just the one that was asked for.
  Settings::Set("dangling", "x${missing.key}");
  EXPECT_NE(ErrorOf([] { Settings::Get("dangling"); }).find("\"missing.key\""), std::string::npos);
}

TEST_F(SettingsTest, MessagesNeverCarrySecretValues) {
  // Text that is no number makes GetInt fail, and the message must report this without quoting the
  // value.
  Settings::Set("secret.tokenSigningKey", "not-a-number-secret");
  std::string error = ErrorOf([] { Settings::GetInt("secret.tokenSigningKey"); });
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("not-a-number-secret"), std::string::npos);
  EXPECT_TRUE(Settings::IsSecret("secret.tokenSigningKey"));
  EXPECT_FALSE(Settings::IsSecret("host.api.live"));
}

}  // namespace
