/*
 * Tests GSConn, the transport, against a local HTTPS server, from Send to the reply read by a
 * waiting caller. Send queues a request and returns a waiter; each frame starts at most one queued
 * request, and a reply is dispatched by packet name to finish the waiter entered under that name.
 * An awaited request holds the loading overlay until it is answered or an alert takes over. The
 * tests also cover the timeout, retry and cancel, the session cookie and bearer token, and what
 * reaches the log. Time is stepped by hand, so timing is checked in frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "engine/device/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/web/WebClient.h"
#include "net/FormText.h"
#include "net/GSConn.h"
#include "net/packets/LibraryPackets.h"
#include "platform/AnalyticsService.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "app/Settings.h"
#include "engine/device/SystemInfo.h"
#include "net/Address.h"
#include "tests/support/RawHttpsServer.h"
#include "tests/support/TransportTest.h"
#include "ui/Lt.h"

namespace {

using transporttest::TransportTest;

// A screen's side of a request: waits on the waiter as every caller does and records what it saw.
class Caller : public engine::Behaviour {
 public:
  bool done = false;
  // Copied from the waiter, because a pooled waiter may serve another request by the time the test
  // looks.
  bool isError = false;
  std::uint64_t resumedFrame = 0;
  std::shared_ptr<ResPacket> reply;

  void Wait(engine::Ref<PacketWaiter> waiter) { StartRoutine(Run(waiter)); }

 private:
  engine::Routine Run(engine::Ref<PacketWaiter> waiter) {
    engine::Routine wait = waiter->WaitForPacket();
    co_await wait;
    resumedFrame = engine::Time::frameCount();
    // Read before the packet is taken, since taking the reply lets the waiter go back to its pool.
    isError = waiter->isError();
    // Asking for the base type accepts any reply, so a null here means there was none rather than
    // one of another type.
    reply = waiter->GetPacket<ResPacket>();
    done = true;
  }
};

class GSConnTest : public TransportTest {
 protected:
  Caller* NewCaller() { return engine::GameObject::Create("caller")->AddComponent<Caller>(); }

  template <class T>
  std::shared_ptr<T> Make() {
    return std::make_shared<T>();
  }

  std::shared_ptr<CS_CreateCharacter> CreateCharacter(const std::string& sex) {
    auto r = std::make_shared<CS_CreateCharacter>();
    r->sex = sex;
    return r;
  }

  // Answers CREATE_CHARACTER with a character whose nickname is the request's "sex", so each reply
  // names the request it answers.
  void EchoSexAsNickname() {
    // Runs on a server thread; it works on the request alone and shares no state with the test, so
    // it needs no lock.
    server->Route(PathOf(Protocol::CREATE_CHARACTER), [](const httplib::Request& req, httplib::Response& res) {
      std::string sex = req.get_param_value("sex");
      res.set_content(Envelope(0, R"({"no":"7","nickname":")" + sex + R"("})"), "application/json");
    });
  }

  static std::string Nick(const std::shared_ptr<ResPacket>& reply) {
    auto created = std::dynamic_pointer_cast<SC_CreateCharacter>(reply);
    // A missing reply, another reply type or an absent avatar all give the same marker, so a
    // mismatch prints as a readable difference instead of crashing the test.
    return created && created->newAvatar ? created->newAvatar->nick : "<none>";
  }

  int RequestsTo(const Protocol& row) const {
    int n = 0;
    // Adds 1 for each match, as a bool converts to 0 or 1. Retries count as requests of their own.
    for (const auto& r : server->Requests()) n += r.path == PathOf(row);
    return n;
  }

  bool InTable(const Protocol& row, const engine::Ref<PacketWaiter>& waiter) const {
    // The table holds one waiter per packet name, so finding the name is not enough; the entry
    // must be this very waiter.
    auto it = conn->packetWaiters.find(row.name);
    return it != conn->packetWaiters.end() && it->second == waiter;
  }
};

TEST_F(GSConnTest, StartsOneQueuedRequestPerFrameInQueueOrder) {
  for (const Protocol* row : {&Protocol::SERVER_CHECK, &Protocol::GET_ROOM_INFO, &Protocol::LOGOUT})
    HoldReplies(PathOf(*row), Envelope(0));
  conn->Send(Make<CS_ServerCheck>());
  conn->Send(Make<CS_GetRoomInfo>());
  conn->Send(Make<CS_Logout>());
  // Send only queues; nothing goes on the wire until a frame runs.
  EXPECT_EQ(client->activeCount(), 0u);

  const char* expected[] = {"[SERVER_CHECK]", "[GET_ROOM_INFO]", "[LOGOUT]"};
  for (std::size_t frame = 1; frame <= 3; ++frame) {
    StepFrames(1);
    EXPECT_EQ(client->activeCount(), frame) << "frame " << frame;
    // One request leaves the queue per frame: 2 remain after the first, 1 after the second, 0
    // after the third.
    EXPECT_EQ(conn->req.size(), 3 - frame);
    EXPECT_NE(GSConn::LastReq.find(expected[frame - 1]), std::string::npos) << GSConn::LastReq;
  }
  // With the queue empty, further frames must start nothing more.
  StepFrames(2);
  EXPECT_EQ(client->activeCount(), 3u);
  ReleaseHeld();
  ASSERT_TRUE(StepUntilReal([&] { return conn->packetWaiters.empty(); }));
  EXPECT_EQ(server->Requests().size(), 3u);
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(GSConnTest, SameNameRequestsGoOutInOrderAndTheSecondWaitsForTheFirstEntry) {
  EchoSexAsNickname();
  engine::Ref<PacketWaiter> first = conn->Send(CreateCharacter("one"));
  engine::Ref<PacketWaiter> second = conn->Send(CreateCharacter("two"));
  EXPECT_TRUE(InTable(Protocol::CREATE_CHARACTER, first));
  EXPECT_FALSE(InTable(Protocol::CREATE_CHARACTER, second));
  // The second request holds the overlay from Send on, even though its waiter has no table entry
  // yet.
  EXPECT_EQ(overlayHolds(), 2);

  Caller* a = NewCaller();
  Caller* b = NewCaller();
  a->Wait(first);
  b->Wait(second);
  StepFrames(1);
  EXPECT_EQ(conn->req.size(), 1u);  // the second goes out on the next frame, not with the first
  ASSERT_TRUE(StepUntilReal([&] { return a->done && b->done; }));
  EXPECT_FALSE(a->isError);
  EXPECT_FALSE(b->isError);
  EXPECT_EQ(Nick(a->reply), "one");
  // Replies are matched by name, so with both waiters under one name a mix-up would hand "one" to
  // the second caller. The echoed nickname makes that visible.
  EXPECT_EQ(Nick(b->reply), "two");
  EXPECT_TRUE(conn->packetWaiters.empty());
  EXPECT_EQ(RequestsTo(Protocol::CREATE_CHARACTER), 2);
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(GSConnTest, SecondSameNameWaiterIsEnteredOnceTheFirstEntryIsGone) {
  HoldReplies(PathOf(Protocol::CREATE_CHARACTER), Envelope(0, R"({"no":"1"})"));
  engine::Ref<PacketWaiter> first = conn->Send(CreateCharacter("one"));
  engine::Ref<PacketWaiter> second = conn->Send(CreateCharacter("two"));
  // Plenty of frames for the second request to go out, yet it must not push the first waiter out
  // of the table while that one is unanswered.
  StepFrames(5);
  EXPECT_TRUE(InTable(Protocol::CREATE_CHARACTER, first));
  ReleaseHeld();
  ASSERT_TRUE(StepUntilReal([&] { return !first->bWait; }));
  // The entry of the first is gone; the second takes the name on the next frame at the latest.
  ASSERT_TRUE(StepUntilReal([&] { return InTable(Protocol::CREATE_CHARACTER, second) || !second->bWait; }, 3));
  // Once entered, the second waiter is completed by its own reply.
  ASSERT_TRUE(StepUntilReal([&] { return !second->bWait; }));
  EXPECT_FALSE(second->isError());
}

TEST_F(GSConnTest, RequestsWhoseReplyIsNotAwaitedTakeNoOverlayNoEntryAndNoAlert) {
  ReplyJson(PathOf(Protocol::SEND_LOG), Envelope(0));
  // Taken before Send, so that the check at the end can show the pool has not shrunk.
  const int restingBefore = conn->waiterPool->capacity();
  auto log = Make<CS_SendLog>();
  engine::Ref<PacketWaiter> waiter = conn->Send(log);
  conn->Send(log);  // the same request twice goes out twice
  EXPECT_EQ(overlayHolds(), 0);
  EXPECT_TRUE(conn->packetWaiters.empty());
  ASSERT_TRUE(StepUntilReal([&] { return RequestsTo(Protocol::SEND_LOG) == 2 && client->activeCount() == 0; }));
  StepFrames(2);
  // Nobody waits for the reply, but the waiter still has to be finished, or it would never return
  // to the pool.
  EXPECT_FALSE(waiter->bWait);
  EXPECT_FALSE(waiter->gameObject()->activeSelf()) << "its waiter is back in the pool";
  EXPECT_GE(conn->waiterPool->capacity(), restingBefore);

  // Failures end silently.
  server->ReplyText(PathOf(Protocol::SEND_LOG), 500, "no");
  conn->Send(Make<CS_SendLog>());
  ASSERT_TRUE(StepUntilReal([&] { return RequestsTo(Protocol::SEND_LOG) == 3; }));
  // No alert, overlay or waiter tells when the failure has been handled, so the test gives it a
  // fixed number of real frames.
  StepFramesReal(20);
  EXPECT_TRUE(net.ui.alerts.empty());
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(GSConnTest, TimesOutAfterFifteenSecondsOfFrameTimeAndRetryResendsTheSameRequest) {
  HoldReplies(PathOf(Protocol::SERVER_CHECK), Envelope(0, R"({"country_code":"kr"})"));
  // Kept by the test so that the retried queue entry can be compared with this same object.
  auto request = Make<CS_ServerCheck>();
  engine::Ref<PacketWaiter> waiter = conn->Send(request);
  EXPECT_EQ(overlayHolds(), 1);
  // Together with the next step this brackets the limit: 14.9 s shows no alert, 14.9 + 0.15 =
  // 15.05 s shows one.
  StepSeconds(14.9);
  EXPECT_TRUE(net.ui.alerts.empty());
  StepSeconds(0.15);
  ASSERT_EQ(net.ui.alerts.size(), 1u);
  const NetAlert& alert = net.ui.alerts[0];
  EXPECT_EQ(alert.title, Lt::text("NOTICE"));
  EXPECT_EQ(alert.text, Lt::text("NETWORK_ERROR"));
  EXPECT_EQ(alert.yesLabel, Lt::text("RETRY"));
  EXPECT_EQ(alert.noLabel, Lt::text("CANCEL"));
  EXPECT_EQ(overlayHolds(), 0);
  EXPECT_EQ(client->activeCount(), 0u) << "the abandoned transfer is aborted";
  // The waiter is not failed by the timeout itself, because the user may still choose to retry.
  EXPECT_TRUE(waiter->bWait);

  // Opens the path for the resent request. The timed-out transfer was aborted above, so its reply
  // can't finish the waiter.
  ReleaseHeld();
  net.ui.CloseLast(true);
  EXPECT_EQ(overlayHolds(), 1);
  // Retry puts the same packet and the same waiter back in the queue, so a caller already waiting
  // needs to know nothing of it. The overlay hold and the table entry are renewed as well.
  EXPECT_EQ(conn->req.size(), 1u);
  EXPECT_EQ(conn->req.front().packet, request);
  EXPECT_EQ(conn->req.front().waiter, waiter);
  EXPECT_TRUE(InTable(Protocol::SERVER_CHECK, waiter));
  ASSERT_TRUE(StepUntilReal([&] { return !waiter->bWait; }));
  EXPECT_FALSE(waiter->isError());
  auto reply = std::dynamic_pointer_cast<SC_ServerCheck>(waiter->resPacket);
  ASSERT_TRUE(reply);
  // The reply says "kr"; the packet stores the country code in upper case.
  EXPECT_EQ(reply->connCountry, "KR");
  EXPECT_EQ(overlayHolds(), 0);
  EXPECT_EQ(net.ui.alerts.size(), 1u);
}

TEST_F(GSConnTest, TimeOutCountsFrameTimeNotWallTime) {
  HoldReplies(PathOf(Protocol::SERVER_CHECK), Envelope(0));
  conn->Send(Make<CS_ServerCheck>());
  // Two hundred frames of a tenth of a second each take almost no wall time.
  StepFrames(140, 0.1);
  // 140 frames of 0.1 s make 14 s, which is below the limit although hardly any real time has
  // passed.
  EXPECT_TRUE(net.ui.alerts.empty());
  // Eleven more frames bring the total to 15.1 s.
  StepFrames(11, 0.1);
  EXPECT_EQ(net.ui.alerts.size(), 1u);
}

TEST_F(GSConnTest, CancelFailsTheWaiterAndRunsTheErrorLevelAction) {
  struct Case {
    const char* name;
    // A factory rather than one packet, because each case sends two separate requests of its kind.
    std::function<std::shared_ptr<ReqPacket>()> make;
    const Protocol* row;
    // How often cancel must lead to a sign-out, which depends on the error level of the request.
    int signOuts;
  };
  const std::vector<Case> cases = {
      {"sign-out level", [] { return std::make_shared<CS_SessionLogin>(); }, &Protocol::SESSION_LOGIN, 1},
      {"stay level", [] { return std::make_shared<CS_Logout>(); }, &Protocol::LOGOUT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The connection and the alert log are shared by the cases, so what the previous one left is
    // cleared first.
    net.ui.alerts.clear();
    net.ui.signOuts = 0;
    server->ReplyText(PathOf(*c.row), 500, "broken");
    engine::Ref<PacketWaiter> waiter = conn->Send(c.make());
    Caller* caller = NewCaller();
    caller->Wait(waiter);
    ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
    EXPECT_EQ(overlayHolds(), 0);
    // The caller keeps waiting while the question is open; the answer decides whether it gets a
    // reply or an error.
    EXPECT_FALSE(caller->done);

    net.ui.CloseLast(false);
    // The alert is closed between two frames, so the caller can resume in the next frame at the
    // earliest, and it must not take longer.
    const std::uint64_t closedIn = engine::Time::frameCount();
    EXPECT_EQ(net.ui.signOuts, c.signOuts);
    // The name has to be free at once, otherwise the next request of this kind would wait behind a
    // dead entry.
    EXPECT_EQ(conn->packetWaiters.count(c.row->name), 0u);
    StepFrames(1);
    ASSERT_TRUE(caller->done);
    EXPECT_EQ(caller->resumedFrame, closedIn + 1);
    EXPECT_TRUE(caller->isError);
    EXPECT_EQ(caller->reply, nullptr);

    // A new request of the same name is entered at once and completes normally.
    ReplyJson(PathOf(*c.row), Envelope(0));
    engine::Ref<PacketWaiter> next = conn->Send(c.make());
    // Checked before any frame runs, so the entry must have been made inside Send.
    EXPECT_TRUE(InTable(*c.row, next));
    EXPECT_NE(next, waiter) << "a failed waiter is not lent again before its caller has read it";
    ASSERT_TRUE(StepUntilReal([&] { return !next->bWait; }));
    EXPECT_FALSE(next->isError());
  }
}

TEST_F(GSConnTest, ConnectionErrorsAndErrorStatusesShowTheRetryAlert) {
  // The connection is dropped without any HTTP status. This must lead to the same question as an
  // error status, with the waiter kept open for a retry.
  server->ReplyReset(PathOf(Protocol::GET_ROOM_INFO));
  engine::Ref<PacketWaiter> waiter = conn->Send(Make<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
  EXPECT_EQ(net.ui.alerts[0].text, Lt::text("NETWORK_ERROR"));
  EXPECT_TRUE(waiter->bWait);
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(GSConnTest, ReplyThatIsNotJsonFailsThroughTheNetworkErrorPath) {
  struct Case {
    const char* name;
    std::string body;
  };
  // All of these arrive with a good HTTP status, so the fault has to be found in the body. A code
  // that is missing or not a number must not pass for code 0.
  const std::vector<Case> cases = {
      {"not JSON", "<html>Bad gateway</html>"},
      {"JSON without a result object", R"({"status":"ok"})"},
      {"code that is no number", R"({"result":{"code":"zero"}})"},
      {"result without a code", R"({"result":{"data":{}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.ui.alerts.clear();
    ReplyJson(PathOf(Protocol::GET_ROOM_INFO), c.body);
    engine::Ref<PacketWaiter> waiter = conn->Send(Make<CS_GetRoomInfo>());
    Caller* caller = NewCaller();
    caller->Wait(waiter);
    ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
    // One alert exactly; a bad body must not be reported once for the parsing and again for the
    // request.
    ASSERT_EQ(net.ui.alerts.size(), 1u);
    EXPECT_EQ(net.ui.alerts[0].text, Lt::text("NETWORK_ERROR"));
    EXPECT_EQ(overlayHolds(), 0);
    EXPECT_FALSE(caller->done);
    net.ui.CloseLast(false);
    // Three frames are enough after a cancel, since no further reply is awaited.
    ASSERT_TRUE(StepUntilReal([&] { return caller->done; }, 3));
    EXPECT_TRUE(caller->isError);
    EXPECT_EQ(caller->reply, nullptr);
  }
}

TEST_F(GSConnTest, SessionTakenOverElsewhereShowsTheQuitAlertAndDispatchesNothing) {
  // The reply also tries to set a session cookie, which must be ignored together with its data.
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(23), {"XRSESSION=stolen; path=/"});
  engine::Ref<PacketWaiter> waiter = conn->Send(Make<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
  ASSERT_EQ(net.ui.alerts.size(), 1u);
  const NetAlert& alert = net.ui.alerts[0];
  EXPECT_EQ(alert.text, "You are signed in from another device.\bExit the app.");
  EXPECT_EQ(alert.title, Lt::text("NOTICE"));
  EXPECT_EQ(alert.yesLabel, Lt::text("OK"));
  EXPECT_TRUE(alert.noLabel.empty());
  // The waiter stays open until the alert is answered. Failing it earlier would let the caller
  // carry on behind the alert.
  EXPECT_TRUE(waiter->bWait) << "nothing was dispatched";
  EXPECT_EQ(waiter->resPacket, nullptr);
  EXPECT_FALSE(conn->hasCookie);
  // The connection holds no session afterwards, neither an old one nor the one this reply offered.
  EXPECT_FALSE(conn->auth.isSession());
  EXPECT_EQ(overlayHolds(), 0) << "the overlay must not cover the alert";
  EXPECT_FALSE(engine::Application::isQuitRequested());

  // Even the negative answer quits, as the alert offers no way to stay.
  net.ui.CloseLast(false);
  EXPECT_TRUE(waiter->failed());
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(GSConnTest, MainApiErrorCompletesItsWaiterOnceAndReleasesOneHold) {
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(106));
  HoldReplies(PathOf(Protocol::SERVER_CHECK), Envelope(0));
  // Held until the end of the test, so the overlay count shows whether the error reply released
  // its own hold or too many: 2 must become 1, not 0.
  conn->Send(Make<CS_ServerCheck>());  // keeps one hold of its own
  engine::Ref<PacketWaiter> waiter = conn->Send(Make<CS_GetRoomInfo>());
  EXPECT_EQ(overlayHolds(), 2);
  Caller* caller = NewCaller();
  caller->Wait(waiter);
  ASSERT_TRUE(StepUntilReal([&] { return caller->done; }));
  EXPECT_TRUE(caller->isError);
  ASSERT_TRUE(caller->reply);
  // A caller that uses the waiter directly gets the reply object along with its error code,
  // whereas Ask gives null in this case.
  EXPECT_EQ(caller->reply->errCode, 106);
  EXPECT_EQ(overlayHolds(), 1);
  ASSERT_EQ(net.ui.alerts.size(), 1u);
  EXPECT_EQ(net.ui.alerts[0].text, ResPacket::ErrorText(106, false));
}

TEST_F(GSConnTest, RepliesAreDispatchedByPacketName) {
  ReplyJson(PathOf(Protocol::LOGIN), Envelope(0, R"({"user":{"user_no":"100001","EMAIL":"a@b.c"}})"));
  ReplyJson(PathOf(Protocol::GUEST_LOGIN), Envelope(0, R"({"user":{"user_no":"100002"},"create_character":true})"));
  // The code here is 1000 rather than 0, and the data must be read all the same.
  ReplyJson(PathOf(Protocol::GET_USER_REG_TYPE), Envelope(1000, R"({"result":"Y"})"));
  // All three are out together, so each reply has to find its own packet type and waiter by name,
  // whatever order they arrive in.
  engine::Ref<PacketWaiter> login = conn->Send(Make<CS_Login>());
  engine::Ref<PacketWaiter> guest = conn->Send(Make<CS_GuestLogin>());
  engine::Ref<PacketWaiter> regType = conn->Send(Make<CS_GetUserRegistType>());
  ASSERT_TRUE(StepUntilReal([&] { return !login->bWait && !guest->bWait && !regType->bWait; }));

  auto l = std::dynamic_pointer_cast<SC_Login>(login->resPacket);
  ASSERT_TRUE(l);
  // Comparing addresses is enough, as a packet points at the shared Protocol row and holds no
  // copy.
  EXPECT_EQ(l->protocol, &Protocol::LOGIN);
  EXPECT_EQ(l->uid, "100001");
  EXPECT_EQ(l->email, "a@b.c");
  auto g = std::dynamic_pointer_cast<SC_GuestLogin>(guest->resPacket);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->protocol, &Protocol::GUEST_LOGIN);
  EXPECT_EQ(g->uid, "100002");
  EXPECT_TRUE(g->newUser);
  auto r = regType->GetPacket<SC_GetUserRegistType>();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->alreadyRegist);
  // The type is checked when the reply is asked for, so a wrong guess gives null instead of a bad
  // cast.
  EXPECT_EQ(login->GetPacket<SC_GuestLogin>(), nullptr) << "a reply of another type is not handed out";
}

TEST_F(GSConnTest, ReplyWithoutAHandlerFailsItsWaiterInsteadOfHangingBehindTheOverlay) {
  // The avatar-word row has no reply class and so no handler.
  class CS_AvatarWordProbe : public ReqPacket {
   public:
    CS_AvatarWordProbe() : ReqPacket(Protocol::GET_AVATAR_WORD) {}
  };
  ReplyJson(PathOf(Protocol::GET_AVATAR_WORD), Envelope(0));
  // The server answers properly, so what is tested is the dispatch: with no handler for the name
  // nothing would complete the waiter, and the transport has to fail it itself.
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_AvatarWordProbe>());
  ASSERT_TRUE(StepUntilReal([&] { return !waiter->bWait; }));
  EXPECT_TRUE(waiter->failed());
  EXPECT_EQ(overlayHolds(), 0);
  EXPECT_TRUE(log_->Contains("has no handler"));
}

TEST_F(GSConnTest, RequestThatCannotBeMadeFailsAtOnceAndReportsTheFault) {
  auto request = Make<CS_GetRoomInfo>();
  // A line break is not allowed in a header value, so the request fails while it is being built
  // and never reaches the network.
  request->customHeader = std::map<std::string, std::string>{{"X-Note", "two\nlines"}};
  engine::Ref<PacketWaiter> waiter = conn->Send(request);
  // A single frame, because a request that can't be built has no reply to wait for.
  StepFrames(1);
  EXPECT_TRUE(waiter->failed());
  EXPECT_EQ(overlayHolds(), 0);
  // Reported once as an exception, since this is a programming fault and not a network error to
  // retry.
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 1);
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(GSConnTest, HandlerThatThrowsFailsItsWaiterAndReportsTheFault) {
  class CS_AvatarWordProbe : public ReqPacket {
   public:
    CS_AvatarWordProbe() : ReqPacket(Protocol::GET_AVATAR_WORD) {}
  };
  // Allowed because this row has no handler yet; AddDispatch throws when a name is registered
  // twice.
  conn->callbackQeue.AddDispatch(Protocol::GET_AVATAR_WORD.name,
                                 [](const std::string&) { throw std::runtime_error("reply parser failed"); });
  ReplyJson(PathOf(Protocol::GET_AVATAR_WORD), Envelope(0));
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_AvatarWordProbe>());
  ASSERT_TRUE(StepUntilReal([&] { return !waiter->bWait; }));
  // The exception must not escape before the waiter is failed and its overlay hold released, or
  // the screen would stay covered.
  EXPECT_TRUE(waiter->failed());
  EXPECT_EQ(overlayHolds(), 0) << "the crash alert must not sit under the overlay";
  EXPECT_TRUE(log_->Contains("reply parser failed", engine::LogType::Exception));
}

TEST_F(GSConnTest, UploadRowsSendTheirSectionsAsMultipartAndTheTextInTheQuery) {
  class CS_UploadProbe : public ReqPacket {
   public:
    CS_UploadProbe() : ReqPacket(Protocol::SET_PROFILE) {
      // The sections belong to the packet from construction on, apart from the text that Serialize
      // returns, which travels in the query.
      formData.push_back(FormSection::Field("note", "hi"));
      formData.push_back(FormSection::File("file", "me.png", "image/png", {0x89, 'P', 'N', 'G'}));
    }
    std::string Serialize() override { return "&code=1&profileName=Mina"; }
  };
  ReplyJson(PathOf(Protocol::SET_PROFILE), Envelope(1000));
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_UploadProbe>());
  ASSERT_TRUE(StepUntilReal([&] { return !waiter->bWait; }));
  const testsupport::SeenRequest seen = server->Requests().back();
  EXPECT_EQ(seen.method, "POST");
  // The text begins with its own "&" and is appended after "?" unchanged, which gives "?&code=1".
  EXPECT_EQ(seen.target, PathOf(Protocol::SET_PROFILE) + "?&code=1&profileName=Mina");
  // The boundary is chosen for each request, so only the fixed start of the header is compared.
  EXPECT_EQ(seen.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << seen.Header("Content-Type");
  ASSERT_EQ(seen.files.count("file"), 1u);
  EXPECT_EQ(seen.files.find("file")->second.filename, "me.png");
  // The escape ends at 89 because P is not a hex digit, so this is the four bytes given to the
  // file section above. The first is not valid text, which proves that the content is sent as raw
  // bytes.
  EXPECT_EQ(seen.files.find("file")->second.content, std::string("\x89PNG"));
  EXPECT_EQ(seen.files.find("note")->second.content, "hi");
}

TEST_F(GSConnTest, SignInRepliesRenewTheTokenAndLogoutDropsIt) {
  ReplyJson(PathOf(Protocol::SERVER_CHECK), Envelope(0));
  ReplyJson(PathOf(Protocol::LOGIN), Envelope(0, R"({"user":{"user_no":"100001"}})"));
  ReplyJson(PathOf(Protocol::LOGOUT), Envelope(0));
  engine::Ref<PacketWaiter> w = conn->Send(Make<CS_ServerCheck>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  // The token is made for the first request that needs one and then kept, so it must equal what
  // that request carried.
  const std::string before = conn->jwt();
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(server->Requests().back().Header("Authorization"), "Bearer " + before);

  w = conn->Send(Make<CS_Login>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  // Sign-in clears the token instead of replacing it, so a new one is made when the next request
  // goes out.
  EXPECT_TRUE(conn->jwt().empty()) << "the next request makes one with the signed-in user's claims";
  // Changes the signed-in user before that request, so the claims and with them the token differ.
  net.SignIn("100001");
  w = conn->Send(Make<CS_Logout>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  // Read from the request the server saw, as the connection has already dropped this token by now.
  const std::string afterSignIn = server->Requests().back().Header("Authorization");
  EXPECT_NE(afterSignIn, "Bearer " + before);
  EXPECT_EQ(conn->jwt(), "") << "the logout reply drops the token";
  EXPECT_EQ(conn->jwtExp(), 0);
}

TEST_F(GSConnTest, SessionCookieIsTakenFromSuccessfulRepliesOnly) {
  save->authSession = {"XRSESSION", "saved;"};
  save->Save();
  // Set by hand, since the connection was initialised before this session was saved.
  conn->auth = save->authSession;

  // A reply with an error code sets a cookie: it is not taken, and the saved one still goes out.
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(106), {"XRSESSION=refused; path=/"});
  engine::Ref<PacketWaiter> w = conn->Send(Make<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  // The saved value keeps its trailing semicolon, and the header is key, "=" and value with
  // nothing added.
  EXPECT_EQ(server->Requests().back().Header("Cookie"), "XRSESSION=saved;");
  // Tells that no cookie was taken from a reply; the saved session is in use even so.
  EXPECT_FALSE(conn->hasCookie);
  EXPECT_EQ(conn->auth.data, "saved;");

  // A successful one: taken, kept, saved, and sent from then on.
  ReplyJson(PathOf(Protocol::LOGIN), Envelope(0, R"({"user":{}})"), {"XRSESSION=fresh; path=/"});
  w = conn->Send(Make<CS_Login>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  EXPECT_TRUE(conn->hasCookie);
  EXPECT_EQ(conn->auth.key, "XRSESSION");
  // Everything up to and including the semicolon is kept, while the path attribute is dropped:
  // "XRSESSION=fresh; path=/" becomes "fresh;".
  EXPECT_EQ(conn->auth.data, "fresh;");
  // A new object loads from storage, which proves that the cookie was written and not just held in
  // memory.
  SaveData reloaded;
  EXPECT_EQ(reloaded.authSession.data, "fresh;");

  ReplyJson(PathOf(Protocol::LOGOUT), Envelope(0));
  w = conn->Send(Make<CS_Logout>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  const testsupport::SeenRequest last = server->Requests().back();
  // The HTTP client could add a cookie of its own from the earlier reply, so the number of headers
  // is checked as well as the text.
  EXPECT_EQ(last.HeaderCount("Cookie"), 1u);
  EXPECT_EQ(last.Header("Cookie").find("saved"), std::string::npos) << last.Header("Cookie");
  EXPECT_NE(last.Header("Cookie").find("XRSESSION=fresh"), std::string::npos) << last.Header("Cookie");

  // Clears both the session in use and the saved one; a leftover in storage would come back at the
  // next start.
  conn->ClearCookieCache();
  EXPECT_FALSE(conn->auth.isSession());
  EXPECT_FALSE(SaveData().authSession.isSession());
  w = conn->Send(Make<CS_Logout>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  EXPECT_FALSE(server->Requests().back().HasHeader("Cookie"));
}

// The app's rules alone decide the cookie: one header, the one the transport writes, and never
// one the app refused.
TEST_F(GSConnTest, EveryRequestCarriesExactlyTheSessionTheAppKeeps) {
  conn->auth = {"XRSESSION", "saved;"};
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(106), {"XRSESSION=refused; path=/"});
  ReplyJson(PathOf(Protocol::LOGIN), Envelope(0, R"({"user":{}})"), {"XRSESSION=fresh; path=/"});
  const std::string provider = "/provider/naver/v1/nid/me";
  ReplyJson(provider, R"({"response":{"id":"n1"}})");
  // The order matters, because each step depends on the cookie its predecessors left. The second
  // GET_ROOM_INFO shows that the cookie offered with an error code was refused, and the fourth
  // step shows that the login's cookie was taken.
  struct Step {
    const Protocol* row;
    const char* cookie;  // the one Cookie header the request carries; null for none
  } steps[] = {
      {&Protocol::GET_ROOM_INFO, "XRSESSION=saved;"},  // its reply's cookie is refused
      {&Protocol::GET_ROOM_INFO, "XRSESSION=saved;"},
      {&Protocol::LOGIN, "XRSESSION=saved;"},  // its reply's cookie is taken
      {&Protocol::GET_ROOM_INFO, "XRSESSION=fresh;"},
      {&Protocol::NAVER_USER_PROFILE, nullptr},  // a provider row on the API's host
  };
  for (const Step& step : steps) {
    engine::Ref<PacketWaiter> w;
    if (step.row == &Protocol::LOGIN) w = conn->Send(Make<CS_Login>());
    else if (step.row == &Protocol::GET_ROOM_INFO) w = conn->Send(Make<CS_GetRoomInfo>());
    else w = conn->Send(std::make_shared<ReqPacket>(*step.row));
    ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; })) << step.row->name;
    const testsupport::SeenRequest seen = server->Requests().back();
    // Being on the same host must not be enough to send the session; the kind of row decides.
    if (!step.cookie) {
      EXPECT_FALSE(seen.HasHeader("Cookie")) << step.row->name << ": " << seen.Header("Cookie");
      continue;
    }
    EXPECT_EQ(seen.HeaderCount("Cookie"), 1u) << step.row->name;
    EXPECT_EQ(seen.Header("Cookie"), step.cookie) << step.row->name;
  }
}

// Sign-ins and class joins are counted by the transport when their replies arrive, with the
// login type where there is one.
TEST_F(GSConnTest, SignInsAndClassChangesAreCounted) {
  auto analytics = std::make_shared<platform::DesktopAnalyticsService>();
  platform::AnalyticsService::Install(analytics);
  // A session login carries no type of its own, so it is counted with the type from the save data.
  // The explicit login says Kakao, to show that the packet's own type is used there.
  save->loginType = LoginType::Google;
  auto login = std::make_shared<CS_Login>();
  login->type = LoginType::Kakao;
  struct Case {
    std::shared_ptr<ReqPacket> request;
    const char* event;
    const char* loginType;  // the "LoginType" parameter; null for none
  } cases[] = {
      {login, "USER_LOGIN", "Kakao"},
      {Make<CS_SessionLogin>(), "USER_LOGIN", "Google"},
      {std::make_shared<CS_RegsterStudent>("ABC"), "CONNECT_ACADEMY", nullptr},
      {std::make_shared<CS_UnRegsterStudent>(3), "DISCONNECT_ACADEMY", nullptr},
  };
  for (const Case& c : cases) {
    const Protocol& row = *c.request->protocol;
    ReplyJson(PathOf(row), Envelope(0, R"({"user":{}})"));
    // Drops the events of earlier cases, so that each count belongs to one request.
    analytics->Clear();
    engine::Ref<PacketWaiter> w = conn->Send(c.request);
    ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; })) << row.name;
    std::vector<std::string> names;
    std::string loginType;
    for (const auto& e : analytics->events()) {
      names.push_back(e.name);
      for (const auto& [key, value] : e.params)
        if (e.name == c.event && key == "LoginType") loginType = std::get<std::string>(value);
    }
    // Other events may be logged beside it, but this one must appear exactly once.
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(c.event)), 1) << row.name;
    EXPECT_EQ(loginType, c.loginType ? c.loginType : "") << row.name;
  }
  // The service is global, so it is removed before another test can log into this one.
  platform::AnalyticsService::Install(nullptr);
}

TEST_F(GSConnTest, ProviderEndpointsGetNeitherTokenNorCookieAndTheirCookiesAreNotTaken) {
  class CS_ProfileProbe : public ReqPacket {
   public:
    CS_ProfileProbe() : ReqPacket(Protocol::NAVER_USER_PROFILE) {}
    std::string Serialize() override {
      // The header is set while the text is being made, so the transport has to call Serialize
      // before it collects the headers.
      customHeader = std::map<std::string, std::string>{{"Authorization", "bearer provider-token"}};
      return {};
    }
  };
  // A provider's reply has no envelope.
  class SC_ProfileProbe : public ResPacket {
   public:
    SC_ProfileProbe() : ResPacket(Protocol::NAVER_USER_PROFILE) {}
    // Parses the text as it is, with no result object or code expected. The normal reading would
    // treat this reply as a failure.
    std::optional<JSONObject> Deserialize(std::string_view text) override { return JSONObject::Parse(text); }
  };
  // A session is present on purpose, so the missing cookie below is a choice of the transport and
  // not a lack of one to send.
  conn->auth = {"XRSESSION", "saved;"};
  const std::string path = "/provider/naver/v1/nid/me";
  ReplyJson(path, R"({"response":{"id":"n1"}})", {"XRSESSION=provider; path=/"});
  // The app's own reply class answers this row; the probe stands in only where it has none.
  if (!conn->callbackQeue.HasDispatch(Protocol::NAVER_USER_PROFILE.name))
    conn->callbackQeue.AddDispatch(Protocol::NAVER_USER_PROFILE.name,
                                   [](const std::string& text) { ResPacket::Deliver<SC_ProfileProbe>(text); });
  engine::Ref<PacketWaiter> w = conn->Send(std::make_shared<CS_ProfileProbe>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  EXPECT_FALSE(w->isError());
  const testsupport::SeenRequest seen = server->Requests().back();
  EXPECT_EQ(seen.path, path);
  // One header, not two: the provider's token stands alone, without the app's own bearer token
  // beside it.
  EXPECT_EQ(seen.HeaderCount("Authorization"), 1u);
  EXPECT_EQ(seen.Header("Authorization"), "bearer provider-token");
  EXPECT_FALSE(seen.HasHeader("Cookie"));
  EXPECT_TRUE(seen.body.empty());
  EXPECT_FALSE(conn->hasCookie);
  // The provider's cookie has the same name as the session's, so taking it would overwrite the
  // user's session.
  EXPECT_EQ(conn->auth.data, "saved;");
}

TEST_F(GSConnTest, SecondApiRowsCarryTheTextInTheQueryAndTheBody) {
  ReplyJson(PathOf(Protocol::USER_WITHDRAWAL), Envelope(1000));
  ReplyJson(PathOf(Protocol::GET_USER_FIRST_LOGIN), Envelope(1000, R"({"isFirst":"Y","isKakao":"N"})"));
  engine::Ref<PacketWaiter> w = conn->Send(Make<CS_WithdrawUser>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  testsupport::SeenRequest seen = server->Requests().back();
  // The packet's text starts with "&", and the same text goes out in both the query and the body.
  EXPECT_EQ(seen.target, PathOf(Protocol::USER_WITHDRAWAL) + "?&appType=QUENDLE");
  EXPECT_EQ(seen.body, "&appType=QUENDLE");

  // An empty text leaves a bare "?" and sends no body.
  w = conn->Send(Make<CS_GetUserFirstLogin>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  seen = server->Requests().back();
  EXPECT_EQ(seen.target, PathOf(Protocol::GET_USER_FIRST_LOGIN) + "?");
  // The first request of this test had a body, so an empty one here shows that none was carried
  // over.
  EXPECT_TRUE(seen.body.empty());
  auto reply = w->GetPacket<SC_GetUserFirstLogin>();
  ASSERT_TRUE(reply);
  // The reply's "Y" and "N" are turned into true and false.
  EXPECT_TRUE(reply->isFirst);
  EXPECT_FALSE(reply->isKakao);
}

TEST_F(GSConnTest, LoggedRequestsAndRepliesLeaveOutSecrets) {
  ReplyJson(PathOf(Protocol::LOGIN), Envelope(0, R"({"user":{"user_no":"1"},"access_token":"tok-123"})"));
  auto login = Make<CS_Login>();
  login->type = LoginType::Email;
  login->email = "kid@example.com";
  // Contains the characters with a meaning in form text. Left unencoded, "&" would cut the
  // password short, and "+" or "%" would be read back as something else.
  login->pwd = "p&ss=w0rd+%";
  login->deviceInfo.SetStr("gcm_id", "push-token-xyz");
  login->deviceInfo.SetStr("device_name", "tablet");
  engine::Ref<PacketWaiter> w = conn->Send(login);
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));

  // The server got the password whole.
  std::string sentPwd;
  // Parsed back from the body, so the comparison is with the decoded value the server would use.
  for (const auto& [key, value] : FormText::Parse(server->Requests().back().body))
    if (key == "pwd") sentPwd = value;
  EXPECT_EQ(sentPwd, "p&ss=w0rd+%");
  // Holds pieces of the password as well as its encoded form, because a log might contain it cut
  // at "&" or still percent-encoded.
  for (const std::string& secret : {std::string("p&ss"), std::string("w0rd"), std::string("p%26ss"),
                                    std::string("push-token-xyz"), std::string("tok-123")}) {
    EXPECT_EQ(GSConn::LastReq.find(secret), std::string::npos) << GSConn::LastReq;
    EXPECT_EQ(GSConn::LastRes.find(secret), std::string::npos) << GSConn::LastRes;
    // All log lines are searched, not just the two texts the connection keeps.
    for (const auto& line : log_->lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  // The field stays in the log with an empty value, directly followed by the next one.
  EXPECT_NE(GSConn::LastReq.find("&pwd=&udid="), std::string::npos) << GSConn::LastReq;
  EXPECT_NE(GSConn::LastReq.find("tablet"), std::string::npos) << "the rest of the device information stays";
  // An e-mail login keeps its address in the log, in its encoded form.
  EXPECT_NE(GSConn::LastReq.find("kid%40example.com"), std::string::npos);
}

// A long reply is handled whole but logged only by its first few KB and its length.
TEST_F(GSConnTest, ALongReplyIsLoggedByItsStartAndItsLength) {
  const std::string filler(200000, 'k');
  // The filler makes the body about 200 KB, far beyond the 8192 bytes that a logged text has to
  // stay under.
  const std::string body = Envelope(0, R"({"filler":")" + filler + R"("})");
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), body);
  engine::Ref<PacketWaiter> waiter = conn->Send(Make<CS_GetRoomInfo>());
  Caller* caller = NewCaller();
  caller->Wait(waiter);
  ASSERT_TRUE(StepUntilReal([&] { return caller->done; }));
  // The cut applies to the logged copy; the caller's reply is parsed from the whole text.
  EXPECT_FALSE(caller->isError);
  EXPECT_LT(GSConn::LastRes.size(), 8192u);
  EXPECT_NE(GSConn::LastRes.find("bytes in all"), std::string::npos) << GSConn::LastRes.substr(0, 200);
  for (const auto& line : log_->lines()) EXPECT_LT(line.text.size(), 8192u);
}

TEST_F(GSConnTest, WaiterAutoReleasesAnUntakenReplyAfterFiveSeconds) {
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(0));
  engine::Ref<PacketWaiter> w = conn->Send(Make<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  EXPECT_TRUE(w->resPacket);
  // 4.9 s keeps the reply and 4.9 + 0.2 = 5.1 s drops it, which brackets the limit of five
  // seconds.
  StepSeconds(4.9);
  EXPECT_TRUE(w->resPacket);
  StepSeconds(0.2);
  EXPECT_FALSE(w->resPacket);
  // An inactive game object means the waiter is at rest in the pool, so a reference kept past this
  // point must no longer be used.
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(GSConnTest, HeadersGoOutInOrderAndCustomHeadersReplaceInPlace) {
  std::mutex mutex;
  std::vector<std::string> heads;
  // A raw server is used because the test needs the header text as it was sent, with its order and
  // letter case. It reuses the other server's certificates, which the client already accepts.
  testsupport::RawHttpsServer raw(server->certificates(), [&](const std::string& head, const std::string&) {
    // The handler runs on the server's thread while the test reads the same list, so both sides
    // take the lock.
    std::lock_guard<std::mutex> lock(mutex);
    heads.push_back(head);
    return std::optional<std::string>(testsupport::RawHttpsServer::Reply(200, Envelope(0), "application/json"));
  });
  // The addresses are built from the settings, so they have to be reset and built again for
  // requests to reach the raw server's port.
  Settings::Set("dev.port", std::to_string(raw.port()));
  Address::Reset();
  Address::Init();
  conn->auth = {"XRSESSION", "saved;"};
  net.state.version = "1.1.11";
  net.state.bundle = 1011100;

  auto request = std::make_shared<CS_GetRoomInfo>();
  // Content-Type is a header the transport writes anyway, so its value is replaced where it
  // stands. X-Trace is new and follows it, ahead of the cookie.
  request->customHeader = std::map<std::string, std::string>{{"Content-Type", "text/plain"}, {"X-Trace", "t1"}};
  engine::Ref<PacketWaiter> w = conn->Send(request);
  ASSERT_TRUE(StepUntilReal([&] { return !w->bWait; }));
  std::string head;
  {
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(heads.size(), 1u);
    // Copied under the lock, so the parsing below can do without it.
    head = heads[0];
  }

  // Our headers in the order they were written; the client's own (Host, Content-Length) around them.
  const std::vector<std::string> ours = {"App-Info", "Authorization", "Accept-Encoding", "connection",
                                         "Content-Type", "X-Trace", "Cookie"};
  std::vector<std::string> names;
  // Keeps a list for each name, so a header sent twice fails the comparisons below instead of
  // overwriting the first value.
  std::map<std::string, std::vector<std::string>> values;
  std::istringstream lines(head);
  std::string line;
  std::getline(lines, line);  // the request line
  while (std::getline(lines, line)) {
    // Header lines end in a carriage return and a line feed, and getline removes only the latter.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value.front() == ' ') value.erase(0, 1);
    values[name].push_back(value);
    // Names are compared with exact case, so the lower-case "connection" is part of what is
    // checked. Headers the client adds itself are left out of the order.
    if (std::find(ours.begin(), ours.end(), name) != ours.end()) names.push_back(name);
  }
  EXPECT_EQ(names, ours) << head;
  EXPECT_EQ(values["App-Info"], std::vector<std::string>{"Quendle 1.1.11(1011100) / " +
                                                         engine::SystemInfo::operatingSystem() + " / Stable"});
  // Compared with the token the connection still holds, which no reply has dropped in this test.
  EXPECT_EQ(values["Authorization"], std::vector<std::string>{"Bearer " + conn->jwt()});
  EXPECT_EQ(values["Accept-Encoding"], std::vector<std::string>{"gzip,deflate"});
  EXPECT_EQ(values["connection"], std::vector<std::string>{"keep-alive"});
  // The custom value stands alone, which shows that it replaced the transport's own instead of
  // being sent beside it.
  EXPECT_EQ(values["Content-Type"], std::vector<std::string>{"text/plain"});
  EXPECT_EQ(values["Cookie"], std::vector<std::string>{"XRSESSION=saved;"});
}

}  // namespace
