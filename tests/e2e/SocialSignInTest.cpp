#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/NativeMessages.h"
#include "platform/NativePlugin.h"
#include "tests/support/AppBackendTest.h"

namespace {

// Sign-in through a provider, the provider played by the backend's stand-in and the phone's
// plugin by the desktop plugin, whose answer the test hands over as the phone would.
class SocialSignInTest : public apptest::AppBackendTest {
 protected:
  void SetUp() override {
    AppBackendTest::SetUp();
    plugin = std::make_shared<platform::DesktopNativePlugin>();
    platform::NativePlugin::Install(plugin);
    platform::NativeMessages::Clear();
  }
  void TearDown() override {
    AppBackendTest::TearDown();
    platform::NativeMessages::Clear();
    platform::NativePlugin::Install(std::make_shared<platform::DesktopNativePlugin>());
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  // Taps Naver on the page and answers the plugin with the stand-in's grant for the member.
  bool SignInWithNaver() {
    if (!Tap("UILogin/goBeforeLogin/btnLogin")) return false;
    auto grant = server->providers().NaverSignIn(kid);
    if (!Tap("UILogin/UILoginPage/window/sns/btnNaver")) return false;
    StepFramesReal(1);
    if (plugin->pluginMethods().empty() || plugin->pluginMethods().back() != "SignInWithNaver") return false;
    platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn",
                                   R"({"result_code":"success","result_data":{"state":")" + grant.state +
                                       R"(","code":")" + grant.code + R"("}})");
    return true;
  }
  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }

  std::shared_ptr<platform::DesktopNativePlugin> plugin;
  const devserver::Providers::Member kid{"nv-2024", "naver.kid+books@example.com", "Kid"};
};

TEST_F(SocialSignInTest, ANewNaverAccountAgreesToTheTermsRegistersAndSignsInAgainAfterARelaunch) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(SignInWithNaver());
  ASSERT_TRUE(StepUntilReal([] { return Shown("UILogin/UITerms/window"); }, 10)) << "an unknown account agrees first";
  EXPECT_EQ(Requests(Protocol::REGISTER), 0u);

  // The required terms gate the continue button; then the account is made and signed in.
  ASSERT_TRUE(Tap("UILogin/UITerms/window/btnContinue"));
  StepFramesReal(5);
  EXPECT_TRUE(Shown("UILogin/UITerms/window"));
  ASSERT_TRUE(Tap("UILogin/UITerms/window/body/tglUse"));
  ASSERT_TRUE(Tap("UILogin/UITerms/window/body/tglPersonal"));
  ASSERT_TRUE(Tap("UILogin/UITerms/window/btnContinue"));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Lobby"); }, 20));
  EXPECT_EQ(Requests(Protocol::REGISTER), 1u);
  auto request = server->LastRequest("/" + Protocol::REGISTER.packetId);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->fields.Get("udid"), kid.id);
  EXPECT_EQ(request->fields.Get("email"), kid.email);
  EXPECT_EQ(request->fields.Get("agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
  Model* model = Model::instance();
  ASSERT_TRUE(model->userInfo());
  const std::string userNo = model->userInfo()->uid;
  EXPECT_EQ(model->saveData()->loginType, LoginType::Naver);

  // The next start signs the same account in again without the provider or the terms.
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([] { return InScene("Lobby"); }, 20));
  ASSERT_TRUE(Model::instance()->userInfo());
  EXPECT_EQ(Model::instance()->userInfo()->uid, userNo);
  EXPECT_EQ(Requests(Protocol::REGISTER), 1u);
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 1u);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace
