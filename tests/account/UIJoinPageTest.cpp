/*
 * Drives the sign-up wizard by typing and tapping on object paths, then reads back what is on
 * screen, what requests the test server got and what addresses were opened. A test starts with
 * OpenWizard or RegisterAgreeingToAll, which take the same way in as a learner: launch, login
 * button, join link. From there the steps run goInfo, goTerms, goComplete, with btnNext moving on
 * only when the step's own checks pass. Server replies take real time, so whatever depends on one
 * is waited for with StepUntilReal before it is checked. The server's arranged answers and the
 * statics of Application and Address are shared state that the tests change on purpose.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "account/UIJoinPage.h"
#include "account/UITerms.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "engine/device/Application.h"
#include "engine/gui/Input.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "tests/support/AppBackendTest.h"
#include "ui/JSONObject.h"
#include "ui/Lt.h"

namespace {

// The sign-up wizard and the terms popup as the login page shows them, driven through the screen.
class UIJoinPageTest : public apptest::AppBackendTest {
 protected:
  static constexpr const char* kWizard = "UILogin/UIJoinPage/window";
  static constexpr const char* kTerms = "UILogin/UITerms/window";

  // The wizard open on its first step.
  void OpenWizard() {
    // A failing ASSERT leaves this helper only, not the test that called it. The first error
    // reported is therefore the one to read; later ones in the same test may just follow from it.
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(Tap("UILogin/goBeforeLogin/btnLogin"));
    ASSERT_TRUE(Tap("UILogin/UILoginPage/window/links/btnJoin"));
    ASSERT_TRUE(Shown(W("goInfo")));
  }
  static std::string W(const std::string& rest) { return std::string(kWizard) + "/" + rest; }
  static std::string T(const std::string& rest) { return std::string(kTerms) + "/" + rest; }
  static bool Shown(const std::string& path) {
    // A path that does not exist counts as not shown, just like a hidden object. A negative check
    // therefore says little unless the same path is also seen shown somewhere.
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  static std::string FieldText(const std::string& row) {
    // Neither the object nor its component is checked for null, so the row must be one of the
    // wizard's own: id, pw, pwConf or phone.
    auto* field = Find(W("goInfo/" + row + "/inp"))->GetComponent<engine::InputField>();
    return field->text();
  }
  // The notice of each row, empty where none is shown.
  static std::vector<std::string> Notices() {
    std::vector<std::string> out;
    // This order fixes the index of each notice: 0 is id, 1 is pw, 2 is pwConf, 3 is phone. The
    // expected lists in the tests are written in the same order.
    for (const char* row : {"id", "pw", "pwConf", "phone"}) {
      engine::GameObject* go = Find(W(std::string("goInfo/") + row + "/lbNoti"));
      out.push_back(go->activeInHierarchy() ? go->GetComponent<engine::Text>()->text() : std::string());
    }
    return out;
  }
  static bool IsOn(const std::string& path) { return Find(path)->GetComponent<engine::Toggle>()->isOn(); }
  // Writes all four rows even when some are empty, because typing replaces what a field held.
  // Nothing of an earlier case is left over when the helper is called again in a loop.
  void Fill(const std::string& email, const std::string& pw, const std::string& conf, const std::string& phone) {
    ASSERT_TRUE(TypeInto(W("goInfo/id/inp"), email));
    ASSERT_TRUE(TypeInto(W("goInfo/pw/inp"), pw));
    ASSERT_TRUE(TypeInto(W("goInfo/pwConf/inp"), conf));
    ASSERT_TRUE(TypeInto(W("goInfo/phone/inp"), phone));
  }
  // Counts what reached the server under the row's path. Zero after a tap on btnNext shows that
  // the wizard stopped the step itself.
  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }
  // Opens the wizard, fills the first step, agrees to everything and asks for the account.
  void RegisterAgreeingToAll(const std::string& email) {
    OpenWizard();
    Fill(email, "pass1234", "pass1234", "01012345678");
    ASSERT_TRUE(Tap(W("btnNext")));
    ASSERT_TRUE(Tap(W("goTerms/tglAllAgree")));
    // Returns right after the tap, before the server has answered. Callers wait for goComplete or
    // for an alert, depending on the answer they arranged.
    ASSERT_TRUE(Tap(W("btnNext")));
  }
};

// A Korean or Chinese device shows no English on the login page, the wizard or the terms:
// every label there has a text key. Names (the app's, the providers') and the address example
// stay as they are.
TEST_F(UIJoinPageTest, NoEnglishLabelOnAKoreanOrChineseDevice) {
  // A label is exempt only when its whole text equals one of these. A sentence that merely
  // contains "Google" is still checked.
  const std::set<std::string> names = {"Quendle", "Naver", "Kakao", "Google", "Facebook", "Apple",
                                       "name@example.com", "Loading"};
  for (engine::SystemLanguage language : {engine::SystemLanguage::Korean, engine::SystemLanguage::Chinese}) {
    // Set before the relaunch, so that the app starts up under the new language rather than
    // switching while it runs.
    engine::Application::SetSystemLanguage(language);
    ASSERT_TRUE(Relaunch());
    std::vector<engine::Text*> texts;
    for (const char* screen : {"UILogin/goBeforeLogin", "UILogin/UILoginPage", "UILogin/UIJoinPage", "UILogin/UITerms",
                               "UILogin/UILastLogins"}) {
      engine::GameObject* go = Find(screen);
      ASSERT_NE(go, nullptr) << screen;
      // The wizard and the terms are not opened in this test, so the search has to take in labels
      // on objects that are not shown.
      for (engine::Text* text : go->GetComponentsInChildren<engine::Text>(true)) texts.push_back(text);
    }
    for (const engine::Text* text : texts) {
      const std::string& shown = text->text();
      if (names.count(shown)) continue;
      // Three Latin letters in a row count as an English word: "Next" fails, while a short mark
      // such as "OK" passes. Korean and Chinese text cannot match, as its UTF-8 bytes all lie
      // outside the ASCII letters.
      const bool word = std::regex_search(shown, std::regex("[A-Za-z]{3,}"));
      EXPECT_FALSE(word) << static_cast<int>(language) << ": " << text->gameObject()->name << " shows \"" << shown << "\"";
    }
  }
  // The language is static and would carry over into the tests that run after this one.
  engine::Application::SetSystemLanguage(std::nullopt);
}

// The rows follow the order of the checks: e-mail present, e-mail well formed, password present,
// confirmation present, both equal, long enough, phone present. A later fault stays unreported
// while an earlier one stands. With both passwords empty, for example, only pw gets the notice,
// and with everything empty only id does.
TEST_F(UIJoinPageTest, TheFirstStepShowsTheFirstFailingChecksNoticeOnItsFieldOnly) {
  struct Case {
    const char* name;
    std::string email, pw, conf, phone;
    std::vector<std::string> notices;  // id, pw, pwConf, phone
  };
  const std::string none;
  // The Korean password has 7 characters but 21 bytes in UTF-8, so it is refused only if
  // characters are counted and not bytes. The last case shows the other side of the limit:
  // "pass1234" has exactly 8 and gets through to the phone check, where two spaces count as empty.
  const std::vector<Case> cases = {
      {"empty e-mail", "", "password1", "password1", "010", {Lt::text("EMAILEMPTY"), none, none, none}},
      {"only spaces are empty", "   ", "", "", "", {Lt::text("EMAILEMPTY"), none, none, none}},
      {"no at sign", "kid.example.com", "password1", "password1", "010",
       {Lt::text("NOT_USABLE_EMAIL_ADDRESS"), none, none, none}},
      {"no dot after the at sign", "kid@example", "password1", "password1", "010",
       {Lt::text("NOT_USABLE_EMAIL_ADDRESS"), none, none, none}},
      {"both passwords empty", "kid@example.com", "", "", "010", {none, Lt::text("PASSWORDEMPTY"), none, none}},
      {"confirmation empty", "kid@example.com", "password1", "", "010", {none, none, Lt::text("PASSWORDEMPTY"), none}},
      {"passwords differ", "kid@example.com", "password1", "password2", "010",
       {none, none, Lt::text("CHECK_PASSWORD"), none}},
      {"seven characters", "kid@example.com", "pass123", "pass123", "010", {none, Lt::text("PASSWORDERROR"), none, none}},
      {"seven code points in more bytes", "kid@example.com", "비밀번호다섯개", "비밀번호다섯개", "010",
       {none, Lt::text("PASSWORDERROR"), none, none}},
      {"phone empty", "kid@example.com", "pass1234", "pass1234", "  ", {none, none, none, Lt::text("PHONENUMEMPTY")}},
  };
  OpenWizard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.email, c.pw, c.conf, c.phone);
    // Filling taps every field, which clears the notices of the last case.
    ASSERT_TRUE(Tap(W("btnNext")));
    StepFramesReal(2);
    EXPECT_EQ(Notices(), c.notices);
    EXPECT_TRUE(Shown(W("goInfo"))) << "the wizard stays on the first step";
    EXPECT_FALSE(Shown(W("goTerms")));
  }
  // Ten failed tries have gone by, and none of them may have reached the server.
  EXPECT_EQ(Requests(Protocol::REGISTER), 0u);
}

TEST_F(UIJoinPageTest, SpacesAroundTheAddressAndPhoneAreCutAndEightCharactersPass) {
  OpenWizard();
  Fill("  kid@example.com ", " pass1234", " pass1234", " 01012345678  ");
  ASSERT_TRUE(Tap(W("btnNext")));
  // Read from the field itself after the tap: the cut text is written back into the row, so the
  // learner sees what will be sent.
  EXPECT_EQ(FieldText("id"), "kid@example.com");
  EXPECT_EQ(FieldText("phone"), "01012345678");
  EXPECT_EQ(FieldText("pw"), " pass1234") << "passwords are taken as typed";
  EXPECT_TRUE(Shown(W("goTerms")));
  EXPECT_FALSE(Shown(W("goInfo")));
  EXPECT_EQ(Notices(), std::vector<std::string>(4));
}

TEST_F(UIJoinPageTest, SelectingAFieldClearsItsOwnNoticeAndLeavesTheOthers) {
  OpenWizard();
  // Two faults at once, a differing confirmation and an empty phone. The check stops at the first,
  // so the phone row gets no notice here.
  Fill("kid@example.com", "pass1234", "pass9999", "");
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_EQ(Notices()[2], Lt::text("CHECK_PASSWORD"));
  // A fresh failure on another field keeps the earlier notice.
  ASSERT_TRUE(TypeInto(W("goInfo/id/inp"), ""));
  // Typing into id clears that row's notice, and this check stops at the empty e-mail. The
  // confirmation is not looked at again, so its old notice stays next to the new one.
  ASSERT_TRUE(Tap(W("btnNext")));
  StepFramesReal(1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{Lt::text("EMAILEMPTY"), "", Lt::text("CHECK_PASSWORD"), ""}));
  // A tap alone is enough to clear the notice; nothing is typed and no check runs.
  ASSERT_TRUE(Tap(W("goInfo/pwConf/inp")));
  StepFramesReal(1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{Lt::text("EMAILEMPTY"), "", "", ""}));
}

TEST_F(UIJoinPageTest, ReturnMovesTheFocusFromFieldToFieldDownToThePhone) {
  OpenWizard();
  ASSERT_TRUE(Tap(W("goInfo/id/inp")));
  StepFramesReal(1);
  auto focused = [](const char* row) {
    return Find(W(std::string("goInfo/") + row + "/inp"))->GetComponent<engine::InputField>()->isFocused();
  };
  // Starts from the focused id field, so the three presses must land on pw, pwConf and phone in
  // turn. Each round relies on the focus that the round before left behind.
  for (const char* next : {"pw", "pwConf", "phone"}) {
    SCOPED_TRACE(next);
    engine::testing::PressKey(engine::KeyCode::Return);
    StepFramesReal(2);
    EXPECT_TRUE(focused(next));
  }
}

// The links between the toggles run both ways. A tap on tglAllAgree sets the three, and the state
// of the three sets tglAllAgree. When one of them switches it off, that change must not be passed
// back down, or the other two would go off as well.
TEST_F(UIJoinPageTest, AllAgreeSetsTheThreeAndOneSwitchedOffLeavesTheOtherTwo) {
  OpenWizard();
  Fill("kid@example.com", "pass1234", "pass1234", "010");
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(Tap(W("goTerms/tglAllAgree")));
  EXPECT_TRUE(IsOn(W("goTerms/tglUse")) && IsOn(W("goTerms/tglPrivate")) && IsOn(W("goTerms/tglMarketing")));
  ASSERT_TRUE(Tap(W("goTerms/tglMarketing")));
  EXPECT_FALSE(IsOn(W("goTerms/tglAllAgree")));
  EXPECT_TRUE(IsOn(W("goTerms/tglUse")) && IsOn(W("goTerms/tglPrivate")));
  ASSERT_TRUE(Tap(W("goTerms/tglMarketing")));
  EXPECT_TRUE(IsOn(W("goTerms/tglAllAgree"))) << "all three on again";
  // The same toggle works as "none" once it is on: all three go off together.
  ASSERT_TRUE(Tap(W("goTerms/tglAllAgree")));
  EXPECT_FALSE(IsOn(W("goTerms/tglUse")) || IsOn(W("goTerms/tglPrivate")) || IsOn(W("goTerms/tglMarketing")));
}

TEST_F(UIJoinPageTest, RequiredTermsGateTheRequestAndMarketingIsLeftOutWhenOff) {
  struct Case {
    const char* name;
    // The second round of taps brings the toggles back to off, so each case starts with nothing
    // agreed and the cases do not depend on their order.
    std::vector<const char*> taps;  // toggles switched, then switched back
  };
  // Each case lacks at least one of tglUse and tglPrivate. The last has two toggles on, so
  // counting agreed terms would not be enough to pass this gate.
  const std::vector<Case> cases = {
      {"nothing agreed", {}},
      {"use only", {"tglUse"}},
      {"privacy only", {"tglPrivate"}},
      {"marketing and use", {"tglMarketing", "tglUse"}},
  };
  OpenWizard();
  Fill("kid@example.com", "pass1234", "pass1234", "01012345678");
  ASSERT_TRUE(Tap(W("btnNext")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* tap : c.taps) ASSERT_TRUE(Tap(W(std::string("goTerms/") + tap)));
    ASSERT_TRUE(Tap(W("btnNext")));
    // Gives a request that was wrongly sent the time to reach the server before the count is read.
    StepFramesReal(10);
    EXPECT_EQ(Requests(Protocol::REGISTER), 0u);
    EXPECT_TRUE(Shown(W("goTerms")));
    for (const char* tap : c.taps) ASSERT_TRUE(Tap(W(std::string("goTerms/") + tap)));
  }

  ASSERT_TRUE(Tap(W("goTerms/tglUse")));
  ASSERT_TRUE(Tap(W("goTerms/tglPrivate")));
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  EXPECT_EQ(Requests(Protocol::REGISTER), 1u);
  auto request = server->LastRequest("/" + Protocol::REGISTER.packetId);
  ASSERT_TRUE(request);
  // Compared as text, so the order of the keys and the lack of spaces matter. A term not agreed to
  // has no key at all, rather than a 0.
  EXPECT_EQ(request->fields.Get("agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
  // The e-mail address goes out as the udid field.
  EXPECT_EQ(request->fields.Get("udid"), "kid@example.com");
  EXPECT_EQ(request->fields.Get("phone_num"), "01012345678");
}

// The agreement goes out as the toggles stand at each try, not as they stood at the first.
TEST_F(UIJoinPageTest, AConsentSwitchedOffAfterAFailedTryIsNotSent) {
  // The arranged answer is used up by the first request: the second try below succeeds without any
  // reset.
  server->AnswerResultCode(1, "try later", "/" + Protocol::REGISTER.packetId);
  RegisterAgreeingToAll("kid@example.com");
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  auto first = server->LastRequest("/" + Protocol::REGISTER.packetId);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->fields.Get("agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1,"AGREE_MARKETING":1})");
  // The refusal leaves the wizard on the terms step with its toggles as they were, so one tap is
  // enough to withdraw the marketing consent.
  ASSERT_TRUE(TapAlertYes());
  EXPECT_TRUE(Shown(W("goTerms")));

  ASSERT_TRUE(Tap(W("goTerms/tglMarketing")));
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  auto second = server->LastRequest("/" + Protocol::REGISTER.packetId);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->fields.Get("agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
}

// A wizard that went through its confirmation once can be gone through again.
TEST_F(UIJoinPageTest, AWizardReopenedAfterItsConfirmationCanGoOn) {
  // The sign-in after the confirmation is refused, so the learner stays on the login page.
  server->AnswerResultCode(1, "try later", "/" + Protocol::LOGIN.packetId);
  RegisterAgreeingToAll("kid@example.com");
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  // The longer limit covers the time the confirmation stays up, since the sign-in is sent only
  // after it.
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 15));
  // Checked while the alert is still open: the wizard closes by itself, not through the tap on the
  // alert.
  ASSERT_TRUE(StepUntilReal([] { return !Shown(kWizard); }, 5)) << "the wizard closes";
  ASSERT_TRUE(TapAlertYes());

  ASSERT_TRUE(Tap("UILogin/UILoginPage/window/links/btnJoin"));
  ASSERT_TRUE(Shown(W("goInfo")));
  // The confirmation hides btnNext. A wizard that kept that state on reopening would leave the
  // learner stuck on its first step.
  EXPECT_TRUE(Shown(W("btnNext")));
  Fill("kid2@example.com", "pass1234", "pass1234", "010");
  ASSERT_TRUE(Tap(W("btnNext")));
  EXPECT_TRUE(Shown(W("goTerms")));
  EXPECT_TRUE(Shown(W("btnNext")));
  EXPECT_FALSE(OverlayUp());
}

// The backend restarted during the confirmation and no longer knows the new account: the
// learner is told, and the login page is usable again.
TEST_F(UIJoinPageTest, ASignInThatFailsAfterTheConfirmationLeavesTheLoginPageUsable) {
  RegisterAgreeingToAll("kid@example.com");
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  // Done only after goComplete is shown. The account has to exist first, so that the registration
  // succeeds and the sign-in after it is what fails.
  server->ResetControls();
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 15));
  // Tests for a prefix: the alert may go on with further text after the message.
  EXPECT_EQ(AlertText().rfind(Lt::text("NOT_EXIST_USER_MESSAGE"), 0), 0u) << AlertText();
  ASSERT_TRUE(StepUntilReal([] { return !Shown(kWizard); }, 5)) << "the wizard closes";
  ASSERT_TRUE(TapAlertYes());
  EXPECT_FALSE(OverlayUp());
  EXPECT_TRUE(InScene("Login"));
  ASSERT_TRUE(Tap("UILogin/UILoginPage/window/links/btnJoin")) << "the page takes taps again";
  EXPECT_TRUE(Shown(W("goInfo")));
}

TEST_F(UIJoinPageTest, BackMovesOneStepAndTheConfirmationCannotBeClosed) {
  OpenWizard();
  Fill("kid@example.com", "pass1234", "pass1234", "010");
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(Tap(W("btnPrev")));
  EXPECT_TRUE(Shown(W("goInfo")));
  EXPECT_EQ(FieldText("id"), "kid@example.com");
  // The step passes without filling anything in again, so going back has kept the passwords and
  // the phone too, not just the address checked above.
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(Tap(W("goTerms/tglAllAgree")));
  ASSERT_TRUE(Tap(W("btnNext")));
  ASSERT_TRUE(StepUntilReal([] { return Shown(W("goComplete")); }, 5));
  // Both buttons are gone on the last step, which leaves the back key as the one way out still to
  // be tried.
  EXPECT_FALSE(Shown(W("btnNext")));
  EXPECT_FALSE(Shown(W("btnPrev")));
  engine::testing::PressBack();
  StepFramesReal(30);
  EXPECT_TRUE(Shown(W("goComplete"))) << "the back key does not close the confirmation";
  EXPECT_TRUE(InScene("Login"));
}

TEST_F(UIJoinPageTest, TheTermsLinksOpenTheTermsPages) {
  OpenWizard();
  Fill("kid@example.com", "pass1234", "pass1234", "010");
  ASSERT_TRUE(Tap(W("btnNext")));
  engine::Application::ClearOpenedURLs();
  // Without this guard, empty addresses on both sides could make the comparison below meaningless.
  ASSERT_FALSE(Address::termsPlayUri.empty());
  for (const char* link : {"btnUseTerms", "btnPersonalTerms", "btnMarketing"})
    ASSERT_TRUE(Tap(W(std::string("goTerms/") + link)));
  EXPECT_EQ(engine::Application::openedURLs(),
            (std::vector<std::string>{Address::termsPlayUri, Address::termsPrivacyUri, Address::termsMarketingUri}));

  // The addresses come from the server: only web pages are opened.
  Address::termsPlayUri = "mailto:terms@example.com";
  // The scheme is matched without regard to case, and the address is passed on as it was given.
  // The mailto and market links are dropped quietly: the taps still succeed, and the list of
  // opened addresses holds just this one.
  Address::termsPrivacyUri = "HTTPS://EXAMPLE.COM/privacy";
  Address::termsMarketingUri = "market://details?id=x";
  engine::Application::ClearOpenedURLs();
  for (const char* link : {"btnUseTerms", "btnPersonalTerms", "btnMarketing"})
    ASSERT_TRUE(Tap(W(std::string("goTerms/") + link)));
  EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"HTTPS://EXAMPLE.COM/privacy"});
}

}  // namespace
