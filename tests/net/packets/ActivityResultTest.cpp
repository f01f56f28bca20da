/*
 * Checks the packet that reports an activity's score and the reply that returns the current and
 * best records. The request is filled field by field and compared as form text, while replies are
 * read from JSON, mainly to pin how the activity type is mapped. The final test sends a failing
 * reply through the registered handler's function and looks at what is delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/EngineTest.h"
#include "net/CallbackQeue.h"
#include "net/packets/ActivityPackets.h"
#include "tests/net/NetTestSupport.h"

using engine::LogType;

namespace {

class ActivityResultTest : public engine::testing::EngineTest {};

TEST_F(ActivityResultTest, ResultBodyListsNineFieldsInOrder) {
  net_test::ScopedNet net;
  net.SignIn("u7");
  net.state.curAvatar = NetAvatar{55, false};
  struct Case {
    const char* label;
    // The two numbers treat zero differently: chwId 0 is written as "0", but hwId 0 is written as
    // "null".
    std::int32_t chwId, hwId;
    BookActiType type;
    std::int32_t score;
    // The text after the common prefix. The score is written twice, as score and as study_point,
    // so 85 appears in both.
    const char* body;
  } cases[] = {
      {"outside a homework", 0, 0, BookActiType::VXWF, 85,
       "&class_hw_id=0&homework_id=null&course_id=3&unit_no=2&activity_id=14&activity_type=VXWF&score=85"
       "&study_point=85&rec_file="},
      {"a homework; the type as the server sent it", 12, 340, BookActiType::VXWSM, 0,
       "&class_hw_id=12&homework_id=340&course_id=3&unit_no=2&activity_id=14&activity_type=VXWSM&score=0"
       "&study_point=0&rec_file="},
  };
  for (const Case& c : cases) {
    CS_BookActiResult packet;
    packet.chwId = c.chwId;
    packet.hwId = c.hwId;
    packet.courseId = 3;
    packet.unitId = 2;
    packet.actiId = 14;
    packet.actiType = c.type;
    packet.score = c.score;
    EXPECT_EQ(packet.Serialize(), std::string("user_id=u7&c_id=55") + c.body) << c.label;
  }
  // A packet made without arguments already has its protocol, with no field filled in.
  EXPECT_EQ(CS_BookActiResult().protocol->name, "BOOK_ACTI_RESULT");
}

// The reply keeps two types: realType is the one received, and type is the one it is folded into.
// "VXWSM" gives VXWM, and the number 16 is VXPB, folded to VXUV. A missing type gives VXLSN
// silently; an unknown name or number gives the same value with a warning.
TEST_F(ActivityResultTest, ReplyFoldsTheTypeAndKeepsTheReceivedOne) {
  net_test::ScopedNet net;
  struct Case {
    const char* label;
    const char* data;
    BookActiType type, realType;
    int actiId, score, best;
    bool warns;
  } cases[] = {
      {"word match sent as VXWSM", R"({"activity_id":14,"activity_type":"VXWSM","current_record":70,"best_record":90})",
       BookActiType::VXWM, BookActiType::VXWSM, 14, 70, 90, false},
      {"by number", R"({"activity_id":2,"activity_type":16,"current_record":30,"best_record":30})", BookActiType::VXUV,
       BookActiType::VXPB, 2, 30, 30, false},
      {"missing type and numbers", R"({})", BookActiType::VXLSN, BookActiType::VXLSN, 0, 0, 0, false},
      {"a type the app does not know", R"({"activity_id":5,"activity_type":"VXNEW","best_record":10})",
       BookActiType::VXLSN, BookActiType::VXLSN, 5, 0, 10, true},
      {"an undefined number", R"({"activity_id":5,"activity_type":77})", BookActiType::VXLSN, BookActiType::VXLSN, 5,
       0, 0, true},
  };
  for (const Case& c : cases) {
    // Without this, a warning from an earlier case would still be counted for the next one.
    log_->Clear();
    SC_BookActiResult reply(std::string(R"({"result":{"code":0,"message":"","data":)") + c.data + "}}");
    EXPECT_FALSE(reply.isError) << c.label;
    EXPECT_EQ(reply.type, c.type) << c.label;
    EXPECT_EQ(reply.realType, c.realType) << c.label;
    EXPECT_EQ(reply.actiId, c.actiId) << c.label;
    EXPECT_EQ(reply.score, c.score) << c.label;
    EXPECT_EQ(reply.bestScore, c.best) << c.label;
    // Only the presence of a warning matters, not how many were logged.
    EXPECT_EQ(log_->Count(LogType::Warning) > 0, c.warns) << c.label;
    // One new server value must not raise the crash alert.
    EXPECT_EQ(log_->Count(LogType::Error), 0) << c.label;
  }
}

TEST_F(ActivityResultTest, HandlerIsRegisteredAndAFailedReplyKeepsDefaults) {
  net_test::ScopedNet net;
  CallbackQeue q;
  RegisterActivityHandlers(q);
  ASSERT_TRUE(q.HasDispatch("BOOK_ACTI_RESULT"));
  // The data is well formed and non-zero, so the zeros checked below show that code 4 stopped it
  // from being read. The failed reply is still delivered, so a caller gets isError instead of
  // nothing.
  SC_BookActiResult::OnSC_BookActiResult(
      R"({"result":{"code":4,"message":"no","data":{"activity_id":14,"activity_type":"VXWF","best_record":90}}})");
  ASSERT_EQ(net.received.size(), 1u);
  auto reply = std::dynamic_pointer_cast<SC_BookActiResult>(net.received[0]);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->isError);
  EXPECT_EQ(reply->bestScore, 0);
  EXPECT_EQ(reply->actiId, 0);
}

}  // namespace
