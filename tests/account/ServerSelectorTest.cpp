/*
 * Drives the server popup inside the launched app and checks which base address ends up in
 * Address::serverURI. The tap tests open the popup, act on its controls by object path and step
 * real frames before they compare the address and the popup's visibility. The port parser is
 * tested apart from the app, through a plain static call.
 */
#include "net/ServerSelector.h"

#include <gtest/gtest.h>

#include <string>

#include "account/Login.h"
#include "app/Settings.h"
#include "engine/runtime/GameObject.h"
#include "net/Address.h"
#include "tests/support/AppBackendTest.h"
#include "ui/UIPopup.h"

namespace {

// The popup as the login scene holds it, in the running app.
class ServerSelectorTest : public apptest::AppBackendTest {
 protected:
  static constexpr const char* kPopup = "ServerSelector";

  void SetUp() override {
    AppBackendTest::SetUp();
    ASSERT_TRUE(Launch());
  }

  // What a developer does to reach it (nothing in the app opens it).
  ServerSelector* OpenSelector() {
    engine::GameObject* go = Find(kPopup);
    if (!go) return nullptr;
    auto* selector = go->GetComponent<ServerSelector>();
    selector->Open();
    StepFramesReal(2);
    return selector;
  }
  static bool Shown() {
    // Find has to return the popup while it is inactive too, as the first test relies on; a popup
    // that is missing altogether also counts as not shown.
    engine::GameObject* go = Find(kPopup);
    return go && go->activeInHierarchy();
  }
  // The port is always written out, so the btnSeLibrary case expects an address ending in ":443".
  static std::string TestHost(int port) { return "https://" + Settings::Get("host.api.test") + ":" + std::to_string(port); }
};

TEST_F(ServerSelectorTest, TheLoginSceneHoldsItHidden) {
  auto* login = dynamic_cast<Login*>(scene());
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(login->serverSelector);
  EXPECT_EQ(login->serverSelector->gameObject(), Find(kPopup));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Address::serverURI, Settings::Get("host.api.live"));
}

TEST_F(ServerSelectorTest, AServerButtonPointsTheBaseAtItsServerAndCloses) {
  struct Case {
    const char* button;
    std::string expected;
  };
  const Case cases[] = {
      {"btn38881", TestHost(38881)},
      {"btnSeLibrary", TestHost(443)},
      {"btnLive", Settings::Get("host.api.live")},
  };
  // All cases run in one launched app, so the address carries over; btnLive comes last and has to
  // replace the test host left by btnSeLibrary.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_NE(OpenSelector(), nullptr);
    ASSERT_TRUE(Tap(std::string(kPopup) + "/window/list/" + c.button));
    StepFramesReal(2);
    EXPECT_EQ(Address::serverURI, c.expected);
    EXPECT_FALSE(Shown());
  }
  EXPECT_EQ(Address::serverType, ServerType::LIVE);
}

TEST_F(ServerSelectorTest, ThePortButtonTakesOnlyAPortNumber) {
  struct Case {
    const char* text;
    int port;  // 0: nothing changes and the popup stays
  };
  const Case cases[] = {
      {"", 0}, {"abc", 0}, {"38x", 0}, {"0", 0}, {"70000", 0}, {"38885", 38885}, {"8443", 8443},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("port text \"") + c.text + "\"");
    // Read anew for each case, because a refused text must keep whatever address the case before
    // it left.
    const std::string before = Address::serverURI;
    ServerSelector* selector = OpenSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(TypeInto(std::string(kPopup) + "/window/inpPort", c.text));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/window/btnPort"));
    StepFramesReal(2);
    if (c.port == 0) {
      EXPECT_EQ(Address::serverURI, before);
      EXPECT_TRUE(Shown());
      // A refused text leaves the popup open, so the test closes it to let the next case start
      // from a hidden one.
      selector->Close();
      StepFramesReal(2);
    } else {
      EXPECT_EQ(Address::serverURI, TestHost(c.port));
      EXPECT_FALSE(Shown());
    }
  }
}

TEST(ServerSelectorPort, ParsesOnlyWholePortNumbers) {
  struct Case {
    const char* text;
    std::optional<int> port;
  };
  const Case cases[] = {
      {"1", 1}, {"65535", 65535}, {" 443 ", 443}, {"", std::nullopt}, {"65536", std::nullopt},
      {"-5", std::nullopt}, {"+5", std::nullopt}, {"4 43", std::nullopt}, {"99999999999", std::nullopt},
      {"8.5", std::nullopt},
  };
  // Blanks around the number are accepted but not inside it: " 443 " gives 443, "4 43" gives
  // nothing. 65535 is the last valid port, and 99999999999 does not fit a 32-bit int, so it must
  // come back empty instead of wrapped.
  for (const Case& c : cases) EXPECT_EQ(ServerSelector::ParsePort(c.text), c.port) << '"' << c.text << '"';
}

}  // namespace
