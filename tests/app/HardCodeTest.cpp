/*
 * Checks that the ids of the sign-in providers are read through Settings, first with a file that
 * overrides the defaults and then with none loaded by the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HardCode.h"
#include "app/Settings.h"
#include "engine/testing/Files.h"

namespace {

class HardCodeTest : public ::testing::Test {
 protected:
  // Settings are shared by the whole process, so they are emptied on both sides of a test to keep
  // overrides from leaking.
  void SetUp() override { Settings::Clear(); }
  void TearDown() override { Settings::Clear(); }
};

// Provider ids and the client secret are settings of the build, never values in the code: a
// settings file given at start replaces them.
TEST_F(HardCodeTest, ProviderIdsComeFromTheSettings) {
  engine::testing::TempFolder folder;
  const std::string file = folder / "override.json";
  std::ofstream(file) << R"({"provider.naver.clientId": "Naver_client_id_0001", "secret.naverClientSecret": "Secret0001",
                             "provider.facebook.appId": "123456789012345", "provider.google.clientId": "g.apps",
                             "provider.apple.clientId": "com.example.signin"})";
  Settings::LoadDefaults();
  // Loaded after the defaults, since the file's values have to win over those already present.
  Settings::Load(file);
  EXPECT_EQ(HardCode::NAVER_CLIENT_ID(), "Naver_client_id_0001");
  EXPECT_EQ(HardCode::NAVER_CLIENT_SECRET(), "Secret0001");
  EXPECT_EQ(HardCode::FACEBOOK_CLIENT_ID(), "123456789012345");
  EXPECT_EQ(HardCode::GOOGLE_CLIENT_ID(), "g.apps");
  EXPECT_EQ(HardCode::APPLE_CLIENT_ID(), "com.example.signin");
}

// Nothing is loaded after SetUp has cleared the settings, so each getter must find a value without
// help from its caller. The loop takes the getters' addresses, which requires them to share one
// signature.
TEST_F(HardCodeTest, EveryProviderIdHasAShippedValue) {
  for (auto get : {&HardCode::NAVER_CLIENT_ID, &HardCode::NAVER_CLIENT_SECRET, &HardCode::FACEBOOK_CLIENT_ID,
                   &HardCode::GOOGLE_CLIENT_ID, &HardCode::APPLE_CLIENT_ID})
    EXPECT_FALSE(get().empty());
}

}  // namespace
