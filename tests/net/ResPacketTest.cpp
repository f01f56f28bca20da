/*
 * Feeds reply texts to ResPacket and checks what comes of them: the code is judged by the rules of
 * the host the packet is bound to, an alert may open, and the reply may be handed over. The small
 * packet classes only pick a protocol row, so one code can be tried against different hosts and
 * error levels. ScopedNet stands in for the net context and records alerts, sign-outs and received
 * replies. Make parses and judges, while Deliver also makes sure that a success is handed over.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/ResPacket.h"
#include "ui/Lt.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Message and data are pasted in without escaping, so a message must hold no quotes or backslashes
// and data must itself be valid JSON. Reply(106) gives
// {"result":{"code":106,"message":"","data":{}}}.
std::string Reply(int code, const std::string& message = "", const std::string& data = "{}") {
  return R"({"result":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"(","data":)" + data + "}}";
}

// Replies in the shape of the real ones: bound to a row, reading "data" only on success.
class SC_TestBookList : public ResPacket {
 public:
  SC_TestBookList() : ResPacket(Protocol::QN_BOOK_LIST) {}
  // Stays -1 when nothing was read, which a real count of 0 could not show.
  int count = -1;
  // The base call has to come first, since it parses the envelope and sets isError. What it
  // returns is the inner "result" object, so "data" is looked up directly on it.
  std::optional<JSONObject> Deserialize(std::string_view text) override {
    auto result = ResPacket::Deserialize(text);
    if (result && !isError) {
      if (auto data = result->GetObject("data")) count = data->GetInt("count");
    }
    return result;
  }
};

// Bound to a row whose error level signs the user out once the alert is closed.
class SC_TestSessionLogin : public ResPacket {
 public:
  SC_TestSessionLogin() : ResPacket(Protocol::SESSION_LOGIN) {}
};

// Bound to the second host, where 1000 means success and 0 is an error.
class SC_TestProfile : public ResPacket {
 public:
  SC_TestProfile() : ResPacket(Protocol::GET_PROFILE) {}
};

struct JudgeCase {
  const char* label;
  bool secondHost;
  int code;
  const char* message;
  bool isError;
  const char* alertText;  // nullptr: no alert
  // Whether Make alone already puts the reply into net.received.
  bool handedOverAtOnce;
};

// The language table in use: the texts of two codes; every other key is missing.
class LtTable {
 public:
  // The language table is global, so the destructor resets it to keep these texts out of later
  // tests.
  LtTable() {
    Lt::SetTextData(*JSONObject::Parse(
        R"({"EXIST_EMAIL":{"EN":"Already registered"},"FILTERING_SLENG":{"EN":"Not allowed & blocked"}})"));
  }
  ~LtTable() { Lt::Reset(); }
};

TEST(ResPacketTest, CodesAreJudgedPerHost) {
  LtTable table;
  // The alert text comes from the server's message in the rows that have one. Otherwise the code's
  // name is looked up and the code appended: 106 gives "Already registered(106)". A name without a
  // text is shown in brackets, as with 110, and a code without a name uses its number, as with
  // 9999. Code 50 on the main host is an error without an alert.
  const JudgeCase cases[] = {
      {"main success", false, 0, "", false, nullptr, false},
      {"main unregistered user", false, 50, "no user", true, nullptr, true},
      {"main server message", false, 300, "Server is busy & closed", true, "Server is busy & closed", true},
      {"main named code", false, 106, "", true, "Already registered(106)", true},
      {"main code 110 has two names", false, 110, "", true, "[ ITEM_ALREADY_BUY ](110)", true},
      {"main unnamed code", false, 9999, "", true, "[ 9999 ](9999)", true},
      {"main second host success is an error", false, 1000, "", true, "[ 1000 ](1000)", true},
      {"second success", true, 1000, "", false, nullptr, false},
      {"second zero is an error", true, 0, "", true, "[ 0 ](0)", false},
      {"second server message", true, 3000, "Try later", true, "Try later", false},
      {"second named code", true, 5001, "", true, "Not allowed & blocked(5001)", false},
      {"second main-host code", true, 106, "", true, "[ 106 ](106)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Built anew for each row, so the counts of alerts and received replies start from zero.
    net_test::ScopedNet net;
    std::string text = Reply(c.code, c.message);
    // Both branches are converted to the base pointer because the conditional operator finds no
    // common type for two sibling classes.
    std::shared_ptr<ResPacket> reply = c.secondHost ? std::shared_ptr<ResPacket>(ResPacket::Make<SC_TestProfile>(text))
                                                    : std::shared_ptr<ResPacket>(ResPacket::Make<SC_TestBookList>(text));
    EXPECT_EQ(reply->errCode, c.code);
    EXPECT_EQ(reply->errMsg, c.message);
    EXPECT_EQ(reply->isError, c.isError);
    EXPECT_FALSE(reply->malformed);
    if (c.alertText) {
      ASSERT_EQ(net.ui.alerts.size(), 1u);
      EXPECT_EQ(net.ui.alerts[0].text, c.alertText);
      EXPECT_EQ(net.ui.alerts[0].title, "");
      EXPECT_EQ(net.ui.alerts[0].imageName, "im_alert");
      EXPECT_EQ(net.ui.alerts[0].noLabel, "");
    } else {
      EXPECT_TRUE(net.ui.alerts.empty());
    }
    // Make hands over main-host errors only; a success and a second-host error both leave the list
    // empty.
    EXPECT_EQ(net.received.size(), c.handedOverAtOnce ? 1u : 0u);
  }
}

TEST(ResPacketTest, ErrorReplyIsHandedOverBeforeItsAlert) {
  net_test::ScopedNet net;
  // Neither 0 nor 1, so an alert that never opens cannot pass for either order.
  size_t receivedWhenAlertOpened = 99;
  // Runs the hook before recording the alert, so the hook sees the state at the moment of opening.
  // onShow must be set first, because calling an empty std::function throws.
  class OrderUi : public net_test::RecordingNetUi {
   public:
    std::function<void()> onShow;
    void ShowAlert(NetAlert alert) override {
      onShow();
      RecordingNetUi::ShowAlert(std::move(alert));
    }
  } ui;
  ui.onShow = [&] { receivedWhenAlertOpened = net.received.size(); };
  NetContext::SetUi(&ui);
  ResPacket::Make<SC_TestBookList>(Reply(106));
  EXPECT_EQ(receivedWhenAlertOpened, 1u);
  // ui is destroyed before net, so the context must point back to net's own UI before the scope
  // ends.
  NetContext::SetUi(&net.ui);
}

TEST(ResPacketTest, DeliverHandsEachReplyOverOnce) {
  // Make has already handed over 50, 300 and 106 by itself, but not 0. Deliver must add the
  // success and must not repeat the errors, so each code ends with one entry.
  for (int code : {0, 50, 300, 106}) {
    SCOPED_TRACE(code);
    net_test::ScopedNet net;
    auto reply = ResPacket::Deliver<SC_TestBookList>(Reply(code, "m"));
    ASSERT_EQ(net.received.size(), 1u);
    EXPECT_EQ(net.received[0].get(), reply.get());
  }
}

TEST(ResPacketTest, FieldsAreReadOnlyOnSuccess) {
  net_test::ScopedNet net;
  EXPECT_EQ(ResPacket::Make<SC_TestBookList>(Reply(0, "", R"({"count":4})"))->count, 4);
  // The data is there and well formed, yet an error code keeps it from being read.
  EXPECT_EQ(ResPacket::Make<SC_TestBookList>(Reply(1, "", R"({"count":4})"))->count, -1);
}

TEST(ResPacketTest, ClosingTheAlertRunsTheRowsErrorLevel) {
  struct Case {
    const char* label;
    bool signOutRow;
    int code;
    int signOuts;
  };
  const Case cases[] = {
      {"sign-out row, generic alert", true, 106, 1},
      {"sign-out row, server message", true, 300, 1},
      {"stay row", false, 106, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    net_test::ScopedNet net;
    if (c.signOutRow)
      ResPacket::Make<SC_TestSessionLogin>(Reply(c.code, "bye"));
    else
      ResPacket::Make<SC_TestBookList>(Reply(c.code, "bye"));
    ASSERT_EQ(net.ui.alerts.size(), 1u);
    // Opening the alert must not sign out yet; the error level runs when the alert closes.
    EXPECT_EQ(net.ui.signOuts, 0);
    net.ui.CloseLast(false);
    EXPECT_EQ(net.ui.signOuts, c.signOuts);
  }
}

TEST(ResPacketTest, AlertOutlivesItsReply) {
  net_test::ScopedNet net;
  // The returned pointer dies with this statement, so net.received holds the last reference the
  // test knows of. Closing the alert must therefore work without the reply.
  ResPacket::Make<SC_TestSessionLogin>(Reply(106));
  net.received.clear();  // the reply is gone
  net.ui.CloseLast(true);
  EXPECT_EQ(net.ui.signOuts, 1);
}

TEST(ResPacketTest, RepliesThatAreNotAnEnvelopeFailCleanly) {
  const char* cases[] = {
      "<html><body>502 Bad Gateway</body></html>",
      "",
      "[1,2,3]",
      "\"result\"",
      R"({"result":5})",
      R"({"data":{"count":1}})",
      R"({"result":{"code":0)",
      // A code that is missing or unreadable is no success.
      R"({"result":{"data":{"count":2}}})",
      R"({"result":{"code":"zero"}})",
      R"({"result":{"code":"0"}})",
      R"({"result":{"code":null}})",
      R"({"result":{"code":0.5}})",
      R"({"result":{"code":1e10}})",
  };
  // Every text must end as malformed, with no alert and no handover, even where "data" is
  // readable. A missing or odd code must not fall back to 0, as that is the main host's success
  // code; 1e10 is a whole number but too large for a 32-bit int.
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    net_test::ScopedNet net;
    auto reply = ResPacket::Make<SC_TestBookList>(text);
    EXPECT_TRUE(reply->malformed);
    EXPECT_TRUE(reply->isError);
    EXPECT_EQ(reply->count, -1);
    EXPECT_TRUE(net.ui.alerts.empty());
    EXPECT_TRUE(net.received.empty());
  }
}

TEST(ResPacketTest, MissingMessageReadsAsEmpty) {
  net_test::ScopedNet net;
  auto reply = ResPacket::Make<SC_TestBookList>(R"({"result":{"code":0,"data":{"count":2}}})");
  EXPECT_EQ(reply->errCode, 0);
  EXPECT_EQ(reply->errMsg, "");
  EXPECT_FALSE(reply->isError);
  EXPECT_EQ(reply->count, 2);
}

}  // namespace
