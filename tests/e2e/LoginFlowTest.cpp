/*
 * Three runs through the login scene cover a guest, rejected input and an e-mail account, using
 * only taps and typed text. After each step the tests compare the client's model and save data
 * with the backend's accounts and request counts. Request counts carry on across Relaunch, so a
 * number checked after it covers both runs of the app. The model is fetched again through
 * Model::instance() after a relaunch instead of keeping earlier pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Avatar.h"
#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "tests/support/AppBackendTest.h"
#include "ui/Lt.h"

namespace {

// A learner's first runs of the app, driven only through the screen.
class LoginFlowTest : public apptest::AppBackendTest {
 protected:
  static constexpr const char* kGuestButton = "UILogin/goBeforeLogin/btnGuestLogin";
  static constexpr const char* kSignInButton = "UILogin/goBeforeLogin/btnLogin";
  static constexpr const char* kIdField = "UILogin/UILoginPage/window/inpId";
  static constexpr const char* kPasswordField = "UILogin/UILoginPage/window/inpPW";
  static constexpr const char* kPageSignIn = "UILogin/UILoginPage/window/btnLogin";

  // Matches by path, so it counts requests that reached the server whatever the answer was; a
  // refused sign-in counts too.
  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }

  // Looks at activeInHierarchy, so a guest button under a hidden parent counts as not shown, and a
  // button that cannot be found gives false.
  static bool SignInChoicesShown() {
    engine::GameObject* guest = Find(kGuestButton);
    return guest && guest->activeInHierarchy();
  }

  // Waits only for the scene to change. The lobby's start-up work may still be running when this
  // returns true.
  bool ReachLobby() {
    return StepUntilReal([] { return InScene("Lobby"); }, 5);
  }

  // Gives an empty string when nobody is signed in. Two empty strings would compare equal, so a
  // test has to check that the first value is not empty before comparing a later one with it.
  static std::string UserNo() {
    Model* model = Model::instance();
    return model && model->userInfo() ? model->userInfo()->uid : std::string();
  }
};

TEST_F(LoginFlowTest, GuestSignsInFromTheFirstScreenAndAgainAfterARelaunch) {
  ASSERT_TRUE(Launch());
  EXPECT_TRUE(InScene("Login"));
  EXPECT_TRUE(Model::instance()->isInit());
  EXPECT_TRUE(SignInChoicesShown());
  EXPECT_FALSE(OverlayUp());

  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(ReachLobby());
  const std::string userNo = UserNo();
  ASSERT_FALSE(userNo.empty());
  auto account = server->accounts().FindByUserNo(userNo);
  ASSERT_TRUE(account);
  ASSERT_EQ(account->characters.size(), 1u) << "a new guest gets one character";
  EXPECT_EQ(account->characters[0].sex, "M");
  ASSERT_TRUE(Model::instance()->curAvatar());
  // Ties both sides together: the avatar chosen on the client must be the character stored in the
  // backend's account.
  EXPECT_EQ(Model::instance()->curAvatar()->id, account->characters[0].no);
  EXPECT_EQ(Requests(Protocol::GUEST_LOGIN), 1u);
  EXPECT_EQ(Requests(Protocol::CREATE_CHARACTER), 1u);
  EXPECT_EQ(EventCount("USER_REGISTER"), 1);

  // A guest is not signed in again by itself; the same device's guest button finds the same
  // account.
  ASSERT_TRUE(Relaunch());
  EXPECT_TRUE(InScene("Login"));
  EXPECT_TRUE(SignInChoicesShown());
  // Zero here shows that the relaunch did not even try a saved session, which is stronger than
  // just being on the login scene.
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 0u);
  EXPECT_FALSE(Model::instance()->userInfo());
  EXPECT_EQ(Model::instance()->saveData()->loginType, LoginType::Guest);
  EXPECT_TRUE(Model::instance()->saveData()->lastLogin.empty()) << "a guest never joins the earlier sign-ins";

  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(UserNo(), userNo);
  // One account after two guest sign-ins proves that the second found the existing account instead
  // of registering another.
  EXPECT_EQ(server->accounts().count(), 1u);
  EXPECT_EQ(Requests(Protocol::CREATE_CHARACTER), 1u) << "the existing guest keeps its character";
  EXPECT_EQ(Requests(Protocol::GET_CHAR_LIST), 1u);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

// Two inputs that cannot sign in: an address without a password must cause no request, while a
// complete but unknown pair must bring an alert and leave the user signed out.
TEST_F(LoginFlowTest, AnUnknownAddressIsToldAndAnEmptyFieldStaysSilent) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(TypeInto(kIdField, "nobody@example.com"));
  ASSERT_TRUE(Tap(kPageSignIn));
  // Silence cannot be waited for, so ten frames pass to give a wrongly sent request or alert time
  // to appear.
  StepFramesReal(10);
  EXPECT_FALSE(AlertShown()) << "no password: nothing is sent";
  EXPECT_EQ(Requests(Protocol::LOGIN), 0u);

  ASSERT_TRUE(TypeInto(kPasswordField, "some-pass1"));
  ASSERT_TRUE(Tap(kPageSignIn));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  // rfind with position 0 tests for a prefix: it returns 0 only if the alert starts with the
  // message, so further text may follow it.
  EXPECT_EQ(AlertText().rfind(Lt::text("NOT_EXIST_USER_MESSAGE"), 0), 0u) << AlertText();
  ASSERT_TRUE(TapAlertYes());
  EXPECT_FALSE(AlertShown());
  EXPECT_TRUE(InScene("Login"));
  EXPECT_FALSE(Model::instance()->userInfo());
  EXPECT_FALSE(OverlayUp());
}

TEST_F(LoginFlowTest, EmailSignInShowsTheServersMessageThenSignsInAndARelaunchUsesTheSavedSession) {
  const std::string userNo = server->accounts().AddEmailAccount("learner@example.com", "right-pass&1", 2);
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(TypeInto(kIdField, "learner@example.com"));
  ASSERT_TRUE(TypeInto(kPasswordField, "wrong-pass"));
  ASSERT_TRUE(Tap(kPageSignIn));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  // Compared with a literal instead of an Lt key, because the wording is the server's own and must
  // arrive unchanged.
  EXPECT_EQ(AlertText(), "The e-mail or the password is wrong.");
  EXPECT_FALSE(Model::instance()->userInfo());
  ASSERT_TRUE(TapAlertYes());
  EXPECT_FALSE(AlertShown());
  EXPECT_TRUE(InScene("Login"));

  // Only the password is typed again; the address has to survive the refused attempt in its field
  // for this sign-in to work.
  ASSERT_TRUE(TypeInto(kPasswordField, "right-pass&1"));
  ASSERT_TRUE(Tap(kPageSignIn));
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(UserNo(), userNo);
  auto account = server->accounts().FindByUserNo(userNo);
  ASSERT_TRUE(account && Model::instance()->curAvatar());
  EXPECT_EQ(Model::instance()->curAvatar()->id, account->characters.front().no) << "the first character is taken";
  // Used only up to the relaunch; the check after it asks the model for the save data again.
  SaveData* saveData = Model::instance()->saveData();
  EXPECT_EQ(saveData->loginType, LoginType::Email);
  EXPECT_EQ(saveData->lastLogin, std::vector<LoginType>{LoginType::Email});
  EXPECT_TRUE(saveData->authSession.isSession());

  // The saved session signs in again without a touch.
  ASSERT_TRUE(Relaunch());
  // No tap comes between the relaunch and this wait, so reaching the lobby can only come from the
  // saved session.
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 1u);
  // The two are the refused attempt and the accepted one, both before the relaunch; a third would
  // mean the password was sent again.
  EXPECT_EQ(Requests(Protocol::LOGIN), 2u) << "no second e-mail sign-in";
  EXPECT_EQ(UserNo(), userNo);
  EXPECT_EQ(Model::instance()->saveData()->loginType, LoginType::Email);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace
