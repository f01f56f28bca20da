/*
 * Checks the book, class and homework packets: the text that requests write, and how JSON replies
 * become covers, units, activities and homework items. Replies here succeed with code 0, and a
 * failing code has to leave the optional results empty. Packets are built while a
 * net_test::ScopedNet is alive, since it records the received packets that one test reads. Several
 * cases pin down rewriting done while reading, such as https domains, a changed resource folder
 * and folded activity types.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/CallbackQeue.h"
#include "net/packets/LibraryPackets.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Takes the data as raw JSON, so the caller passes a complete object.
std::string Ok(const std::string& data) { return R"({"result":{"code":0,"message":"","data":)" + data + "}}"; }

// Lives in the unnamed namespace, which keeps it apart from the type of the same name in the
// community tests when both are linked into one program.
struct FormCase {
  const char* label;
  std::function<std::shared_ptr<ReqPacket>()> make;
  const char* body;  // after the common prefix
};

TEST(LibraryPacketsTest, RequestsWriteTheirFormText) {
  net_test::ScopedNet net;
  net.SignIn("u7");
  // The search text shows why encoding matters: in "cat & dog=1+2%" the spaces become plus signs,
  // so the typed plus has to become %2B to stay distinguishable, giving cat+%26+dog%3D1%2B2%25.
  const FormCase cases[] = {
      {"book list", [] { return std::make_shared<CS_QNBookList>(); }, ""},
      {"book info", [] { return std::make_shared<CS_QNBookInfo>(42); }, "&course_id=42"},
      {"search, typed text encoded", [] { return std::make_shared<CS_QNBookSearch>("cat & dog=1+2%"); },
       "&search=cat+%26+dog%3D1%2B2%25"},
      {"empty search still sends the key", [] { return std::make_shared<CS_QNBookSearch>(""); }, "&search="},
      {"class code encoded", [] { return std::make_shared<CS_RegsterStudent>("A&B"); }, "&reg_code=A%26B"},
      {"leave class", [] { return std::make_shared<CS_UnRegsterStudent>(501); }, "&class_seq=501"},
      {"homework list", [] { return std::make_shared<CS_GetHomeWork>(); }, ""},
      {"homework unit", [] { return std::make_shared<CS_HomeWorkBookInfo>(3, 12); }, "&course_id=3&unit_no=12"},
  };
  for (const FormCase& c : cases) {
    std::shared_ptr<ReqPacket> packet = c.make();
    // CS_QNBookList writes no field of its own, so its text serves as the common prefix. For the
    // "book list" case itself the comparison shows that two packets of that kind write the same
    // text.
    const std::string prefix = std::make_shared<CS_QNBookList>()->Serialize();
    EXPECT_EQ(packet->Serialize(), prefix + c.body) << c.label;
    EXPECT_TRUE(packet->protocol) << c.label;
  }
}

// Reads a full list first, then one without a user, then one with an unknown sync state.
TEST(LibraryPacketsTest, BookListReadsCoversDomainsAndSync) {
  net_test::ScopedNet net;
  auto reply = ResPacket::Make<SC_QNBookList>(Ok(R"({
    "image_domain":"http:\/\/img.example.com","resource_domain":"http://res.example.com",
    "book_list":[
      {"no":7,"name":"Tom\\'s Day","image_url":"\/c\/7.png","resource_url":"\/orrinvale_class\/7.zip",
       "resource_date":"2024-03-01 10:00:00.000","studyTalk":"Y"},
      {"no":8,"name":"Empty","image_url":"/c/8.png","resource_url":"","studyTalk":"N"}],
    "user":{"kakao_auid":"k1","kakao_sync":"y"}})"));
  EXPECT_FALSE(reply->isError);
  EXPECT_EQ(reply->imgDomain, "https://img.example.com");
  EXPECT_EQ(reply->resDomain, "https://res.example.com");
  ASSERT_EQ(reply->bookCovers.size(), 2u);
  const QNBookCover& a = reply->bookCovers[0];
  EXPECT_EQ(a.courseId, 7);
  // The raw literal holds an escaped JSON backslash, so the parsed name still has one before the
  // apostrophe; the reader has to take it out.
  EXPECT_EQ(a.name.find('\\'), std::string::npos);
  EXPECT_EQ(a.imgUri, "https://img.example.com/c/7.png");
  // Two changes meet here: the upgraded domain goes in front, and the folder orrinvale_class
  // becomes orrinvale_class_ogg.
  EXPECT_EQ(a.resUri, "https://res.example.com/orrinvale_class_ogg/7.zip");
  EXPECT_TRUE(a.hasFile);
  EXPECT_TRUE(a.showStudyTalk);
  EXPECT_EQ(a.resDate, engine::DateTime::ParseExact("2024-03-01 10:00:00.000", engine::DateTime::DefaultFormat));
  // The second book sends an empty resource_url, so there is nothing to download for it.
  EXPECT_FALSE(reply->bookCovers[1].hasFile);
  EXPECT_EQ(reply->kakaoSync.kakaoAuid, "k1");
  // The reply says "y" in lower case, which must still be taken as Y.
  EXPECT_EQ(reply->kakaoSync.syncType, KakaoSyncType::Y);

  // Without a user object the sync data falls back to an empty id and N.
  auto noUser = ResPacket::Make<SC_QNBookList>(Ok(R"({"book_list":[]})"));
  EXPECT_TRUE(noUser->bookCovers.empty());
  EXPECT_EQ(noUser->kakaoSync.kakaoAuid, "");
  EXPECT_EQ(noUser->kakaoSync.syncType, KakaoSyncType::N);

  // An unknown sync state is outside input: the default, not a fault report.
  auto odd = ResPacket::Make<SC_QNBookList>(Ok(R"({"user":{"kakao_sync":"zz"}})"));
  EXPECT_EQ(odd->kakaoSync.syncType, KakaoSyncType::N);
}

// An absent optional tells a failed request from a successful one with an empty list. The replies
// carry data on purpose, to show that code 1 keeps it from being read.
TEST(LibraryPacketsTest, FailingCodeLeavesListsAbsent) {
  net_test::ScopedNet net;
  auto info = ResPacket::Make<SC_QNBookInfo>(R"({"result":{"code":1,"message":"x","data":{"book_info":{"id":3}}}})");
  EXPECT_TRUE(info->isError);
  EXPECT_FALSE(info->bookInfo.has_value());
  auto classes = ResPacket::Make<SC_VXStudentInfo>(R"({"result":{"code":1,"data":{"class_list":[{}]}}})");
  EXPECT_FALSE(classes->classDatas.has_value());
  auto hw = ResPacket::Make<SC_GetHomeWork>(R"({"result":{"code":1,"data":{"unit":[{}]}}})");
  EXPECT_FALSE(hw->homeWorkList.has_value());
}

// A reply read on another row reaches its waiter like any other, errors included.
TEST(LibraryPacketsTest, BookInfoOnAnotherRowIsHandedOverWhenItFails) {
  net_test::ScopedNet net;
  // The row is passed in explicitly here, so the packet reports FN_BOOK_INFO and not the row its
  // type would use by itself.
  auto info = ResPacket::Make<SC_QNBookInfo>(Protocol::FN_BOOK_INFO, R"({"result":{"code":1,"message":"x"}})");
  EXPECT_EQ(info->protocol, &Protocol::FN_BOOK_INFO);
  EXPECT_TRUE(info->isError);
  ASSERT_EQ(net.received.size(), 1u) << "a main-API error is handed over at once";
  // Compares the handles, so the waiter got the very packet that Make returned.
  EXPECT_EQ(net.received[0], info);
}

// Activity types are folded into fewer kinds for use, while realType keeps what the server sent.
TEST(LibraryPacketsTest, BookInfoBuildsUnitsAndFoldsActivities) {
  net_test::ScopedNet net;
  auto reply = ResPacket::Make<SC_QNBookInfo>(Ok(R"({"book_info":{"id":3,"name":"B","mod_date":"d","noticeYN":"Y",
    "talkYN":"N","unit":[
      {"id":1,"name":"U1","sub_name":"s","score":75,"activity":[
        {"id":11,"type":"VXWSM","name":"Video","score_point":80},{"id":12,"type":"nope","name":"video"}]},
      {"id":2,"name":"U2"}]}})"));
  ASSERT_TRUE(reply->bookInfo);
  const BookInfo& b = *reply->bookInfo;
  EXPECT_EQ(b.courseId, 3);
  EXPECT_TRUE(b.isNewNotice);
  EXPECT_FALSE(b.isNewTalk);
  ASSERT_EQ(b.unitList.size(), 2u);
  // The score is a percentage turned into a fraction: 75 becomes 0.75. The second unit has no
  // score and gets 0.
  EXPECT_FLOAT_EQ(b.unitList[0].unitRate, 0.75f);
  EXPECT_FLOAT_EQ(b.unitList[1].unitRate, 0.0f);
  // The unit JSON has no book id; it is filled in from the enclosing book.
  EXPECT_EQ(b.unitList[0].bookId, 3);
  ASSERT_EQ(b.unitList[0].activitiList.size(), 2u);
  const BookActiInfo& wm = b.unitList[0].activitiList[0];
  EXPECT_EQ(wm.type, BookActiType::VXWM);
  EXPECT_EQ(wm.realType, BookActiType::VXWSM);
  // The reply calls this activity "Video"; the reader replaces that name.
  EXPECT_EQ(wm.name, "Lecture");
  EXPECT_TRUE(wm.isClear());
  // The unknown type "nope" falls back to VXLSN, and its lower-case name "video" stays as sent.
  EXPECT_EQ(b.unitList[0].activitiList[1].type, BookActiType::VXLSN);
  EXPECT_EQ(b.unitList[0].activitiList[1].name, "video");
}

// Three replies that share the activity and date handling of the book packets.
TEST(LibraryPacketsTest, HomeworkAndClassesAreRead) {
  net_test::ScopedNet net;
  auto unit = ResPacket::Make<SC_HomeWorkBookInfo>(Ok(R"({"course_id":3,"unit_no":2,"unit_name":"n",
    "resource_url":"http:\/\/h\/orrinvale_class\/a\/orrinvale_class\/b.zip","activity":[{"id":1,"type":"VXPB"}]})"));
  // The folder name occurs twice in the address, and both places are rewritten.
  EXPECT_EQ(unit->resUri, "https://h/orrinvale_class_ogg/a/orrinvale_class_ogg/b.zip");
  EXPECT_EQ(unit->type, BookType::VX);
  ASSERT_EQ(unit->activitiList.size(), 1u);
  EXPECT_EQ(unit->activitiList[0].type, BookActiType::VXUV);

  auto classes = ResPacket::Make<SC_RegsterStudent>(
      Ok(R"({"class_list":[{"class_seq":501,"class_code":"QN","class_name":"Readers","teacher_name":"T",
        "sns_id":"band","sns_user_id":"b-77"}]})"));
  ASSERT_TRUE(classes->classDatas);
  ASSERT_EQ(classes->classDatas->size(), 1u);
  // List entries are held by pointer, hence the arrow after the index.
  EXPECT_EQ((*classes->classDatas)[0]->classId, 501);
  EXPECT_EQ((*classes->classDatas)[0]->className, "Readers");
  EXPECT_EQ((*classes->classDatas)[0]->snsId, "band");
  EXPECT_EQ((*classes->classDatas)[0]->snsUserId, "b-77");

  auto hw = ResPacket::Make<SC_GetHomeWork>(Ok(R"({"unit":[{"class_hw_id":9,"book_seq":3,"service_type":"FN",
    "begin_date":"2024-01-02","quest":[{"activity_id":7,"type":"VXWSM","name":"Match","status":"S0","reward_gold":5,"score":40},
    {"activity_id":8,"type":"VXWF","status":"S2"}]}]})"));
  ASSERT_TRUE(hw->homeWorkList);
  ASSERT_EQ(hw->homeWorkList->size(), 1u);
  EXPECT_EQ((*hw->homeWorkList)[0]->type, BookType::FN);
  // begin_date has no time part and must still parse.
  EXPECT_EQ((*hw->homeWorkList)[0]->beginDate.Year(), 2024);
  const HomeWork& first = *(*hw->homeWorkList)[0];
  ASSERT_EQ(first.itemList.size(), 2u);
  EXPECT_EQ(first.itemList[0].actiId, 7);
  EXPECT_EQ(first.itemList[0].type, BookActiType::VXWM) << "folded like a book's entry";
  EXPECT_EQ(first.itemList[0].realType, BookActiType::VXWSM);
  EXPECT_EQ(first.itemList[0].score, 40);
  EXPECT_EQ(first.itemList[0].gold, 5);
  // One item is at S0 and the other at S2, so the homework as a whole is not finished.
  EXPECT_FALSE(first.isClear());
  // Works on a copy so that the parsed homework keeps its state. The argument 7 is an activity id,
  // not an index: it moves the first item from S0 to S2, and with the second already there the
  // whole homework becomes clear.
  HomeWork copy = first;
  copy.UpdateState(7);
  EXPECT_EQ(copy.itemList[0].status, "S2");
  EXPECT_TRUE(copy.isClear());
}

TEST(LibraryPacketsTest, HandlersRegisterOnceBesideOthers) {
  CallbackQeue q;
  q.AddDispatch(Protocol::QN_BOOK_LIST.name, [](const std::string&) {});
  RegisterLibraryHandlers(q);
  // The second call meets rows that are all taken by now and must leave them in place.
  RegisterLibraryHandlers(q);
  // QN_BOOK_LIST is not checked, because the test itself registered it above.
  for (const Protocol* row : {&Protocol::QN_BOOK_INFO, &Protocol::QN_BOOK_SEARCH, &Protocol::QN_STUDENT_INFO,
                              &Protocol::REG_STUDENT, &Protocol::UN_REG_STUDENT, &Protocol::GET_HOMEWORK,
                              &Protocol::HOMEWORK_BOOK_INFO})
    EXPECT_TRUE(q.HasDispatch(row->name)) << row->name;
}

}  // namespace
