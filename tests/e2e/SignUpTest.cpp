/*
 * Fills in the sign-up wizard by taps and typed text and follows the new account into the lobby.
 * The form comes first, then the terms, then the confirmation, where the account and the
 * registration request are checked at the backend. That check has to come before the wait for the
 * lobby, because it also shows that no sign-in has been sent yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "tests/support/AppBackendTest.h"

namespace {

// A new learner makes an e-mail account through the sign-up wizard, as on the screen.
class SignUpTest : public apptest::AppBackendTest {
 protected:
  // Ends with a slash, so W() can simply append a path relative to the wizard's window.
  static constexpr const char* kWizard = "UILogin/UIJoinPage/window/";
  static std::string W(const std::string& rest) { return kWizard + rest; }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }
};

TEST_F(SignUpTest, ANewLearnerSignsUpByEmailAndLandsInTheLobby) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Tap("UILogin/goBeforeLogin/btnLogin"));
  ASSERT_TRUE(Tap("UILogin/UILoginPage/window/links/btnJoin"));
  ASSERT_TRUE(Shown(W("goInfo")));

  ASSERT_TRUE(TypeInto(W("goInfo/id/inp"), "new.kid@example.com"));
  // In a form body an unescaped & would end the field and a + would be read as a space, so this
  // password shows up missing encoding in the check of "pwd" below.
  ASSERT_TRUE(TypeInto(W("goInfo/pw/inp"), "first&pass+1"));
  ASSERT_TRUE(TypeInto(W("goInfo/pwConf/inp"), "first&pass+1"));
  ASSERT_TRUE(TypeInto(W("goInfo/phone/inp"), "01012345678"));
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(Shown(W("goTerms")));
  ASSERT_TRUE(Tap(W("goTerms/tglAllAgree")));
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  EXPECT_EQ(Requests(Protocol::LOGIN), 0u) << "the confirmation waits before signing in";

  auto account = server->accounts().FindByEmail("new.kid@example.com");
  ASSERT_TRUE(account) << "the backend made the account";
  auto request = server->LastRequest("/" + Protocol::REGISTER.packetId);
  ASSERT_TRUE(request);
  // The single tap on the all-agree toggle has to set all three consents, the marketing one
  // included.
  EXPECT_EQ(request->fields.Get("agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1,"AGREE_MARKETING":1})");
  EXPECT_EQ(request->fields.Get("pwd"), "first&pass+1") << "the password reaches the backend intact";

  // After the pause the new account signs in; its first character is made on the way.
  ASSERT_TRUE(StepUntilReal([] { return InScene("Lobby"); }, 20));
  Model* model = Model::instance();
  ASSERT_TRUE(model->userInfo());
  EXPECT_EQ(model->userInfo()->uid, account->userNo);
  EXPECT_TRUE(model->curAvatar());
  EXPECT_EQ(model->saveData()->loginType, LoginType::Email);
  EXPECT_EQ(Requests(Protocol::REGISTER), 1u);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace
