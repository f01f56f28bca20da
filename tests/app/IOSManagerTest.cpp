/*
 * Checks that the sign-in calls of IOSManager do nothing on this platform: no plugin call goes out
 * and no handler is answered, even when a sign-in result arrives on the Android side.
 */
#include "app/IOSManager.h"

#include <gtest/gtest.h>

#include "app/AOSManager.h"
#include "app/MobileManager.h"
#include "engine/runtime/GameObject.h"
#include "tests/app/PlatformFixture.h"

namespace {

using app_test::PlatformFixture;

class IOSManagerTest : public PlatformFixture {};

TEST_F(IOSManagerTest, SignInsReachNoPluginAndNeverAnswer) {
  MobileManager* mobile = CreateMobileManager();
  // Creating the mobile manager already calls the plugin, so the count is taken afterwards and
  // compared at the end.
  const std::size_t callsBefore = plugin->calls().size();
  engine::GameObject* go = engine::GameObject::Create("IOSManager", mobile->gameObject());
  IOSManager* ios = go->AddComponent<IOSManager>();
  ios->Init(mobile);

  int answered = 0;
  auto handler = [&answered](std::string) { ++answered; };
  ios->SignInWithNaver(handler);
  ios->SignInWithApple(handler);
  ios->SignInWithFacebook(handler);
  ios->SignInWithGoogle(handler);
  ios->KakaoSignIn(handler);
  ios->SignOutWithGoogle();
  // A result the plugin sends to the Android side still finds no handler of these.
  mobile->aosManager()->OnComplete_SnsSignIn("{\"uid\":\"1\"}");
  // Frames are stepped so that an answer delivered late would be counted too.
  StepFrames(3);

  EXPECT_EQ(answered, 0);
  EXPECT_EQ(plugin->calls().size(), callsBefore);
  EXPECT_EQ(ios->GetOSVersion(), "");
}

}  // namespace
