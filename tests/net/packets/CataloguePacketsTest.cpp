/*
 * Covers the remaining packets in three layers. Requests are compared as form text, replies are
 * read from JSON text through ResPacket::Make, and a few pairs travel the whole way through a
 * connection with prepared answers. Tables of cases drive the first two layers, each row holding a
 * function that makes or checks its own packet type. A registration test between them pins the
 * exact set of reply names that have handlers, which the round trips rely on to get each reply
 * back as its own class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/runtime/Debug.h"
#include "engine/testing/LogCapture.h"
#include "net/CallbackQeue.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/ReplyHandlers.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/AvatarPackets.h"
#include "net/packets/FNPackets.h"
#include "net/packets/GameDataPackets.h"
#include "net/packets/RewardPackets.h"
#include "net/Address.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TransportTest.h"
#include "ui/Lt.h"

namespace {

// The argument is pasted straight after the message field, so it must be empty or begin with a
// comma, as in ,"total_gold":5. Unlike a data wrapper, this lets a case put fields directly in the
// result object.
std::string Ok(const std::string& result) { return R"({"result":{"code":0,"message":"")" + result + "}}"; }

struct FormCase {
  const char* label;
  std::function<std::shared_ptr<ReqPacket>()> make;
  const char* body;  // after the common prefix
};

// Builds the make function of a form case: T is named by the caller and F is deduced from the
// lambda. T needs a default constructor, and fill receives the packet as a T, so it can set fields
// that ReqPacket does not have.
template <class T, class F>
std::function<std::shared_ptr<ReqPacket>()> With(F fill) {
  // Captures fill by copy, because the returned function runs long after the argument passed to
  // With is gone.
  return [fill] {
    auto p = std::make_shared<T>();
    fill(*p);
    return std::static_pointer_cast<ReqPacket>(p);
  };
}

// Each row lists only its own part of the text; the loop puts the shared prefix in front. Rows
// with an empty body check that nothing more is written.
TEST(CataloguePacketsTest, RequestsWriteTheirFormText) {
  net_test::ScopedNet net;
  net.SignIn("77");
  net.state.curAvatar = NetAvatar{5, false};
  const FormCase cases[] = {
      {"book like", With<CS_BookLike>([](auto& p) { p.courseId = 9; }), "&course_id=9"},
      {"book like delete", With<CS_BookLikeDelete>([](auto& p) { p.courseId = 9; }), "&course_id=9"},
      {"create avatar", With<CS_CreateAvatar>([](auto& p) {
         // The list is written in brackets with commas and no blanks, and an empty list is still
         // written as "[]". The next case also leaves the year unset, which sends 0.
         p.year = 2016;
         p.sex = "F";
         p.favoriteList = {3, 14, 15};
       }),
       "&year=2016&sex=F&favor_list=[3,14,15]"},
      {"create avatar, no favourites", With<CS_CreateAvatar>([](auto& p) { p.sex = "M"; }), "&year=0&sex=M&favor_list=[]"},
      {"expression game", With<CS_ExpressionGameResult>([](auto& p) {
         p.id = 4;
         p.type = "scramble";
       }),
       "&exp_seq=4&game_method=scramble"},
      {"events", With<CS_GetAllEventList>([](auto&) {}), ""},
      {"game data", With<CS_GetGameData>([](auto& p) {
         p.nation = "KR";
         p.language = "ko";
         p.clientType = "A";
         p.avatarShopVer = "1";
         p.wordVer = "2";
         p.freeTalkVer = "3";
         p.trophyVer = "4";
       }),
       "&nat_cd=KR&lan_cd=ko&client_tp=A&s_ver=1&w_ver=2&f_ver=3&t_ver=4"},
      {"homework gold, type by name", With<CS_GetHomeWorkGold>([](auto& p) {
         p.homeworkId = 12;
         p.type = BookActiType::VXWF;
       }),
       "&homework_id=12&type=VXWF"},
      {"room data", With<CS_GetMyRoomData>([](auto& p) { p.language = "en"; }), "&nation_gb=en"},
      {"gift", With<CS_GetPost>([](auto& p) { p.postId = 31; }), "&g_id=31"},
      {"liked books", With<CS_FNBookLikeList>([](auto&) {}), "&book_type=FN"},
      {"sibling book list", With<CS_FNBookList>([](auto& p) { p.id = 2; }), "&disp_no=2"},
      {"brand", With<CS_FNBrandInfo>([](auto& p) { p.id = 3; }), "&disp_no=3"},
      {"levels", With<CS_FNLevelList>([](auto& p) {
         p.id = 3;
         p.level = 6;
       }),
       "&disp_no=3&user_level=6"},
      {"sibling book info", [] { return std::make_shared<CS_FNBookInfo>(8); }, "&course_id=8"},
      {"error log, signed in", With<CS_SendErrorLog>([](auto& p) {
         // The values contain characters that have a meaning in form text. "a&b=c" must become
         // "a%26b%3Dc", or the server would read a second field named b. A blank becomes "+", so a
         // real plus sign has to become "%2B".
         p.condition = "a&b=c";
         p.stacktrace = "at x+1";
       }),
       "&uid=77&condition=a%26b%3Dc&stacktrace=at+x%2B1"},
      {"daily quest", With<CS_SetDailyQuestDone>([](auto& p) { p.questNum = "Q7"; }), "&qst_seq=Q7"},
      {"study expression", With<CS_StudyExpression>([](auto& p) { p.expId = 40; }), "&exp_seq=40"},
      {"avatar info, nickname encoded", With<CS_UpdateAvatarInfo>([](auto& p) {
         // The sex goes out by its name, while sex_type is the number in charType. The nickname is
         // encoded, so its "&" cannot end the field early.
         p.sex = SexType::F;
         p.charType = 2;
         p.nickName = "Mia & Bo";
       }),
       "&sex=F&sex_type=2&nickname=Mia+%26+Bo"},
  };
  // This request adds no fields, so its text is exactly the common prefix. The next line pins that
  // prefix literally; otherwise a wrong one would pass unseen in all the cases.
  const std::string prefix = std::make_shared<CS_GetAllEventList>()->Serialize();
  EXPECT_EQ(prefix, "user_id=77&c_id=5");
  for (const FormCase& c : cases) EXPECT_EQ(c.make()->Serialize(), prefix + c.body) << c.label;

  CS_DeleteAvatar del;
  del.charId = 5;
  EXPECT_EQ(del.Serialize(), "c_id=5") << "no prefix";
}

// No SignIn is called here, so there is no user or avatar prefix and the text starts at its first
// "&".
TEST(CataloguePacketsTest, ErrorLogBeforeSignInSendsUidZero) {
  net_test::ScopedNet net;
  CS_SendErrorLog log;
  log.condition = "c";
  // A stack trace that was never set still sends its key with an empty value.
  EXPECT_EQ(log.Serialize(), "&uid=0&condition=c&stacktrace=");
}

// The number may come as a JSON number or as a string, and may be negative. Anything that is not
// entirely a whole number, such as "12a", "1.5" or an empty string, gives 0 with a warning, as
// does a number that is too large.
TEST(CataloguePacketsTest, CreatedCharacterNumberMustBeAWholeNumber) {
  net_test::ScopedNet net;
  struct Case {
    // Raw JSON, pasted in as it stands, so the inner quotes decide whether the server's value is a
    // string or a number.
    const char* cNo;
    int expected;
    bool warns;
  } cases[] = {{R"("12")", 12, false}, {"9", 9, false}, {R"("-3")", -3, false}, {R"("12a")", 0, true},
               {R"("1.5")", 0, true}, {R"("")", 0, true}, {"2.5", 0, true}, {R"("99999999999")", 0, true}};
  for (const Case& c : cases) {
    // A new capture for each case, made before the reply is read, so it sees this case's warning
    // and none from the case before.
    engine::testing::LogCapture log;
    auto reply = ResPacket::Make<SC_CreateAvatar>(Ok(std::string(R"(,"C_NO":)") + c.cNo));
    EXPECT_EQ(reply->charId, c.expected) << c.cNo;
    EXPECT_EQ(log.Contains("C_NO", engine::LogType::Warning), c.warns) << c.cNo;
  }
}

struct ReplyCase {
  const char* label;
  // The raw reply goes to check unparsed, because each row reads it as a different class and the
  // table could not hold them as one type.
  std::string text;
  std::function<void(const std::string& text)> check;
};

template <class T>
std::shared_ptr<T> Read(const std::string& text) {
  return ResPacket::Make<T>(text);
}

// Reads one good reply for each class. The game-data row is the exception: its code is 7, a
// failure, yet the result object must still be kept and give "3" for w_ver.
TEST(CataloguePacketsTest, RepliesReadTheirFields) {
  net_test::ScopedNet net;
  const ReplyCase cases[] = {
      {"events, in order", Ok(R"(,"event_list_238":[{"EVENT_NO":3,"EVENT_TYPE":2,"EVENT_PRODUCT_LEFT_NUM":5,
          "EVENT_NOTI_WIDTH":640,"EVENT_NOTI_HEIGHT":480,"EVENT_NAME":"Spring","EVENT_DESC":"d",
          "EVENT_DATE_END":"2026-05-01","EVENT_REMAIN_SEC":"60","EVENT_PRODUCT_NAME":"pen",
          "EVENT_PRODUCT_IMAGE":"p.png","EVENT_FINISH_IMAGE":"f.png","EVENT_NOTI_IMAGE":"n.png",
          "TARGET_URL":"app://x","GIFT_TITLE":"gt","GIFT_DESC":"gd"},{"EVENT_NO":4}])"),
       [](const std::string& t) {
         auto r = Read<SC_GetAllEventList>(t);
         ASSERT_EQ(r->eventList.size(), 2u);
         const EventData& e = r->eventList[0];
         EXPECT_EQ(e.id, 3);
         EXPECT_EQ(e.type, 2);
         EXPECT_EQ(e.productLeftNum, 5);
         EXPECT_EQ(e.width, 640);
         EXPECT_EQ(e.height, 480);
         // Joined texts check several fields in one comparison, and a swapped pair changes the
         // result. The remaining seconds stay a string, "60".
         EXPECT_EQ(e.name + e.desc + e.date + e.remainSec, "Springd2026-05-0160");
         // The uri field is filled from EVENT_NOTI_IMAGE; the TARGET_URL goes to deepLink on the
         // next line.
         EXPECT_EQ(e.productName + e.productImage + e.finishImage + e.uri, "penp.pngf.pngn.png");
         EXPECT_EQ(e.deepLink + e.giftTitle + e.giftDesc, "app://xgtgd");
         // The second row has nothing but its number, and a row that sparse must still be kept.
         EXPECT_EQ(r->eventList[1].id, 4);
       }},
      {"attendance", Ok(R"(,"data":{"attend":{"DAYS":3,"GOLD":10,"ITEM_MONEY":250,"ATTED_TITLE":"t",
          "ATTED_DESC":"d","LAST_YN":"Y"}})"),
       [](const std::string& t) {
         auto r = Read<SC_GetAttenfInfo>(t);
         EXPECT_EQ(r->day, 3);
         EXPECT_EQ(r->gold, 10);
         // The reply holds two separate amounts: GOLD goes to gold, and ITEM_MONEY to avatarGold.
         EXPECT_EQ(r->avatarGold, 250);
         EXPECT_EQ(r->title + r->desc, "td");
         EXPECT_TRUE(r->isLast);
       }},
      {"gifts: an item counts one, gold counts its value",
       Ok(R"(,"gift":[{"id":1,"type":1,"value":77,"title":"hat","desc":"d","order_num":2},
          {"id":2,"type":0,"value":500,"order_num":1}])"),
       [](const std::string& t) {
         // The meaning of value depends on the type. For type 1 it is the item's id, so 77 gives
         // itemId 77 and qty 1; for type 0 it is the amount, so 500 gives qty 500 and itemId 0.
         // The rows stay in the order received: the first one has order_num 2.
         auto r = Read<SC_GetPostList>(t);
         ASSERT_EQ(r->postList.size(), 2u);
         EXPECT_EQ(r->postList[0].type, PostItemType::ITEM);
         EXPECT_EQ(r->postList[0].itemId, 77);
         EXPECT_EQ(r->postList[0].qty, 1);
         EXPECT_EQ(r->postList[0].order, 2);
         EXPECT_EQ(r->postList[1].type, PostItemType::GOLD);
         EXPECT_EQ(r->postList[1].itemId, 0);
         EXPECT_EQ(r->postList[1].qty, 500);
       }},
      {"gift taken", Ok(R"(,"total_gold":900)"), [](const std::string& t) { EXPECT_EQ(Read<SC_GetPost>(t)->totalGold, 900); }},
      {"homework gold", Ok(R"(,"data":{"total_gold":40,"reward_gold":5})"),
       [](const std::string& t) {
         auto r = Read<SC_GetHomeWorkGold>(t);
         EXPECT_EQ(r->gold, 40);
         EXPECT_EQ(r->rewardGold, 5);
       }},
      {"daily quest", Ok(R"(,"data":{"QUEST_NO":"Q1","ITEM_MONEY":12,"REWARD_YN":"N"})"),
       [](const std::string& t) {
         auto r = Read<SC_SetDailyQuestDone>(t);
         EXPECT_EQ(r->questNo, "Q1");
         EXPECT_EQ(r->avatarGold, 12);
         EXPECT_FALSE(r->isReward);
       }},
      {"avatar info: numbers only", Ok(R"(,"data":{"collections":[1,2,"x",3],"favorites":[]})"),
       [](const std::string& t) {
         auto r = Read<SC_GetAvatarInfo>(t);
         // The string "x" is skipped, not turned into 0, and the number after it is still read.
         EXPECT_EQ(r->trophyList, (std::vector<std::int32_t>{1, 2, 3}));
         EXPECT_TRUE(r->favorite.empty());
       }},
      {"expression game", Ok(R"(,"item_money":33)"), [](const std::string& t) { EXPECT_EQ(Read<SC_ExpressionGameResult>(t)->gold, 33); }},
      {"study expression", Ok(R"(,"data":{"exp_seq":8,"study_count":2})"),
       [](const std::string& t) {
         auto r = Read<SC_StudyExpression>(t);
         EXPECT_EQ(r->expId, 8);
         EXPECT_EQ(r->studyCnt, 2);
       }},
      {"country", Ok(R"(,"geoplugin_countryCode":"KR")"), [](const std::string& t) { EXPECT_EQ(Read<SC_IPCheck>(t)->localeCode, "KR"); }},
      {"game data kept even on a failing code", R"({"result":{"code":7,"message":"m","w_ver":"3"}})",
       [](const std::string& t) { EXPECT_EQ(Read<SC_GetGameData>(t)->gameData.GetStr("w_ver"), "3"); }},
      {"listen and repeat", Ok(R"(,"data":{"sound_url":"a.ogg","mod_date":"d1","sentence":[{},{}]})"),
       [](const std::string& t) {
         // Even rows without any fields make entries, so two empty objects give a list of two.
         auto r = Read<SC_LNRInfo>(t);
         EXPECT_EQ(r->soundName, "a.ogg");
         EXPECT_EQ(r->modDate, "d1");
         ASSERT_TRUE(r->audioList);
         EXPECT_EQ(r->audioList->size(), 2u);
       }},
  };
  for (const ReplyCase& c : cases) {
    // Names the row in any failure inside check, which would otherwise report only a line in a
    // lambda. An ASSERT there leaves just that lambda, so the later rows still run.
    SCOPED_TRACE(c.label);
    c.check(c.text);
  }
}

// One text carries the fields of all the classes read below, with non-zero values and non-empty
// lists. A zero or an empty list can therefore only mean that code 1 kept the fields from being
// read.
TEST(CataloguePacketsTest, FailingCodeLeavesFieldsUnread) {
  net_test::ScopedNet net;
  const std::string failed = R"({"result":{"code":1,"message":"no","total_gold":9,"item_money":9,"C_NO":"9",
      "gift":[{"id":1}],"event_list_238":[{"EVENT_NO":1}],"data":{"total_gold":9,"content":[{"seq":1}]}}})";
  EXPECT_EQ(Read<SC_GetPost>(failed)->totalGold, 0);
  EXPECT_EQ(Read<SC_ExpressionGameResult>(failed)->gold, 0);
  EXPECT_EQ(Read<SC_CreateAvatar>(failed)->charId, 0);
  EXPECT_TRUE(Read<SC_GetPostList>(failed)->postList.empty());
  EXPECT_TRUE(Read<SC_GetAllEventList>(failed)->eventList.empty());
  EXPECT_EQ(Read<SC_GetHomeWorkGold>(failed)->gold, 0);
  EXPECT_TRUE(Read<SC_FNBookList>(failed)->bookList.empty());
}

// Rows from this service need more work than plain copying: names have a fallback, types come as
// numbers or words, and some addresses are rewritten while others are left alone.
TEST(CataloguePacketsTest, SiblingServiceRowsNormaliseTheirAddresses) {
  net_test::ScopedNet net;
  auto list = Read<SC_FNBookList>(Ok(R"(,"data":{"content":[
      {"seq":1,"course_id":2,"unit_no":3,"it_name":"","name":"Fallback","type":2,"playtime":60,"video_id":"v",
       "video_url":"http:\/\/v.example\/a","image_url":"\/i\/1.png","resource_url":"http:\/\/r.example\/orrinvale_class\/1.zip",
       "resource_date":"2024-03-01 10:00:00.000"},
      {"it_name":"Own","name":"Other","type":"youtube"},
      {"name":"Default type"}]})"));
  ASSERT_EQ(list->bookList.size(), 3u);
  const FNBookCover& a = list->bookList[0];
  // it_name is preferred, but an empty one gives way to name. The second row has both filled in
  // and keeps "Own".
  EXPECT_EQ(a.name, "Fallback");
  EXPECT_EQ(a.videoType, ContentType::VIMEO) << "an e-book plays as a hosted video";
  // The video address keeps its http scheme; the change to https below applies to the resource
  // address.
  EXPECT_EQ(a.videoUri, "http://v.example/a");
  EXPECT_EQ(a.imgUri, "/i/1.png");
  // Two changes are made: http becomes https, and the folder orrinvale_class becomes
  // orrinvale_class_ogg.
  EXPECT_EQ(a.resUri, "https://r.example/orrinvale_class_ogg/1.zip");
  EXPECT_EQ(a.resDate, engine::DateTime::ParseExact("2024-03-01 10:00:00.000", engine::DateTime::DefaultFormat));
  // 1 + 2 + 3 + 60 = 66, so one comparison notices if any of the four numbers was not read.
  EXPECT_EQ(a.seq + a.courseId + a.unitId + a.playTime, 66);
  EXPECT_EQ(a.totalTime, 0);
  EXPECT_EQ(list->bookList[1].name, "Own");
  EXPECT_EQ(list->bookList[1].videoType, ContentType::YOUTUBE);
  // A row without a type falls back to YOUTUBE, the same value that the word "youtube" gives.
  EXPECT_EQ(list->bookList[2].videoType, ContentType::YOUTUBE);

  // The recent list reads the same kind of rows from the same place, so type 2 must give the same
  // video type as in the book list.
  auto recent = Read<SC_FNRecent>(Ok(R"(,"data":{"content":[{"type":2}]})"));
  ASSERT_EQ(recent->bookList.size(), 1u);
  EXPECT_EQ(recent->bookList[0].videoType, ContentType::VIMEO);

  auto main = Read<SC_FNMain>(Ok(R"(,"data":{"menu":[{"disp_no":4,"disp_type":"B","name":"n","text":"t",
      "image_url":"https:\/\/c.example\/orrinvale\/m.png"}]})"));
  ASSERT_EQ(main->menuList.size(), 1u);
  EXPECT_EQ(main->menuList[0].id, 4);
  EXPECT_EQ(main->menuList[0].type + main->menuList[0].name + main->menuList[0].text, "Bnt");
  // Menu images have their own folder change, orrinvale to orrinvale_unity, unlike the "_ogg"
  // ending used for resources.
  EXPECT_EQ(main->menuList[0].imgUri, "https://c.example/orrinvale_unity/m.png");

  auto levels = Read<SC_FNLevelList>(Ok(R"(,"data":{"user_level":6,"info_img_url":"https:\/\/c\/i.png","grade":[
      {"disp_no":1,"name":"G1","sort_no":2,"lexile_lv":"300L","ar_lv":"1.5","menu_color":"0xFF8800","mod_date":"m",
       "level":[{"disp_no":11,"name":"L1","sort_no":1},{"disp_no":12,"name":"L2","sort_no":2}]},
      {"disp_no":2}]})"));
  EXPECT_EQ(levels->level, 6);
  EXPECT_EQ(levels->infoImgUri, "https://c/i.png");
  ASSERT_EQ(levels->gradeList.size(), 2u);
  const FNGrade& g = levels->gradeList[0];
  // The "0x" in front is replaced by "#" and the digits stay as they are: "0xFF8800" becomes
  // "#FF8800".
  EXPECT_EQ(g.color, "#FF8800");
  EXPECT_EQ(g.lexileLv + g.arLv + g.modDate, "300L1.5m");
  ASSERT_EQ(g.levelList.size(), 2u);
  EXPECT_EQ(g.levelList[1].id, 12);
  EXPECT_EQ(g.levelList[1].name, "L2");
  // A grade sent without a level array is kept, with an empty list.
  EXPECT_TRUE(levels->gradeList[1].levelList.empty());

  // Here the level rows lie directly under data instead of inside a grade, but they are read with
  // the same keys, sort_no giving the order.
  auto brand = Read<SC_FNBrandInfo>(Ok(R"(,"data":{"level":[{"disp_no":5,"name":"B","sort_no":3}]})"));
  ASSERT_EQ(brand->levelList.size(), 1u);
  EXPECT_EQ(brand->levelList[0].order, 3);
}

// Each word_time is where its part ends, so the start has to be derived from the part before. The
// card and its dialog lines use different key names for the same things, for example word_part_1
// in one and scramb1 in the other.
TEST(CataloguePacketsTest, ExpressionCardsSplitTheirAudioIntoParts) {
  net_test::ScopedNet net;
  auto reply = Read<SC_GetAvatarExpression>(Ok(R"(,"data":[{"exp_seq":1,"sentence":"How are you?","word_level":2,
      "localized":"안녕","study_count":4,"game_yn":1,"audio":"a.mp3","master_yn":"Y","answer_yn":"N",
      "word_part_1":"How","word_time1":0.5,"word_part_2":"","word_time2":0.9,"word_part_3":"are you","word_time3":1.5,
      "dialog":[{"expressions_seq":9,"sentence":"Fine","kortrans":"좋아","audio":"b.mp3","answer_yn":"Y",
                 "scramb1":"Fine","time1":0.7}]},
      {"exp_seq":2,"game_yn":0}])"));
  ASSERT_EQ(reply->expressionList.size(), 2u);
  const ExpData& e = reply->expressionList[0];
  // The extension is changed on reading, and the same happens to the dialog line's sound below.
  EXPECT_EQ(e.audioName, "a.ogg");
  EXPECT_TRUE(e.isPlayGame);
  EXPECT_TRUE(e.isMaster);
  EXPECT_FALSE(e.isAnswer);
  ASSERT_EQ(e.chunkList.size(), 2u) << "an empty part is left out";
  EXPECT_EQ(e.chunkList[0].text, "How");
  EXPECT_FLOAT_EQ(e.chunkList[0].audioStartPos, 0.0f);
  // The parts end at 0.5, 0.9 and 1.5, and the second has no text. It is dropped together with its
  // 0.9, so "are you" starts at 0.5, where "How" ended, and lasts 1.5 - 0.5 = 1.0.
  EXPECT_FLOAT_EQ(e.chunkList[1].audioStartPos, 0.5f) << "a part starts where the one before ended";
  EXPECT_FLOAT_EQ(e.chunkList[1].duration(), 1.0f);
  ASSERT_EQ(e.dialogList.size(), 1u);
  // A dialog line takes its id from expressions_seq and its translation from kortrans, not from
  // the keys the card uses.
  EXPECT_EQ(e.dialogList[0].id, 9);
  EXPECT_EQ(e.dialogList[0].localize, "좋아");
  EXPECT_EQ(e.dialogList[0].audioName, "b.ogg");
  ASSERT_EQ(e.dialogList[0].chunkList.size(), 1u);
  EXPECT_FLOAT_EQ(e.dialogList[0].chunkList[0].audioEndPos, 0.7f);
  // game_yn is a number, 1 or 0, while master_yn and answer_yn are the letters Y and N.
  EXPECT_FALSE(reply->expressionList[1].isPlayGame);

  // Desc looks up the language at each call, so the same card answers differently after a change.
  // With "en" it is the sentence alone; with "ko" the translation follows on a new line in
  // brackets.
  net.state.language = "en";
  EXPECT_EQ(e.Desc(), "How are you?");
  net.state.language = "ko";
  EXPECT_EQ(e.Desc(), "How are you?\n[안녕]");
}

// Every row of the registration list, and nothing else.
TEST(CataloguePacketsTest, RegistrationCoversTheListedRows) {
  // A new queue holds only what RegisterReplyHandlers puts into it, so the comparison is not
  // affected by other tests.
  CallbackQeue q;
  RegisterReplyHandlers(q);
  // The sets must be equal, so the test fails for a missing name and for an extra one. Adding or
  // removing a handler means changing this list too. Names are compared exactly, including odd
  // spellings such as "GET_All_EVENT_LIST".
  const std::set<std::string> expected = {
      "ASP_ADD_ERROR_LOG", "IP_CHECK", "SERVER_CHECK", "GET_LOCALE_DATA", "GET_GAME_DATA", "GET_MY_ROOM_DATA",
      "REGISTER", "LOGIN", "LOGOUT", "GUEST_LOGIN", "SESSION_LOGIN", "GET_CHAR_LIST", "GET_All_EVENT_LIST",
      "CREATE_AVATAR", "DELETE_AVATAR", "SEND_LOG", "CREATE_CHARACTER", "UPDATE_AVATAR_INFO", "GET_ROOM_INFO",
      "GET_POST_LIST", "GET_POST", "GET_AVATAR_EXPRESSION", "STUDY_EXPRESSION", "EXPRESSION_GAME_RESULT",
      "GET_ATTENF_INFO", "SET_DAILY_QUEST_DONE", "REG_STUDENT", "UN_REG_STUDENT", "GET_HOMEWORK",
      "GET_HOMEWORK_GOLD", "HOMEWORK_BOOK_INFO", "BOOK_LIKE", "BOOK_LIKE_DEL", "QN_BOOK_LIST", "QN_BOOK_INFO",
      "QN_BOOK_SEARCH", "QN_STUDENT_INFO", "FN_MAIN", "FN_LEVELLIST", "FN_BOOKLIST", "FN_BOOK_INFO",
      "FN_BOOK_LIKE_LIST", "FN_RECENT_CONTENTS", "FN_BRAND_INFO", "BOOK_ACTI_RESULT", "WORD_FLASH", "WORD_MATCH",
      "WORD_CHECK", "UNSCRAMBLE", "BOOK_QUIZ", "SUMMARY", "BOOK_AUDIO", "BOOK_VIDEO", "LISTEN_REPEAT",
      "SEQUENCE_TELLING", "PICTURE_NARRATION", "GAP_FIL", "BOOK_INTRO", "SHADOWING", "ROLE_PLAYING",
      "GET_AVATAR_INFO", "UPDATE_ACCOUNT", "NAVER_ACCESS_TOKEN", "NAVER_USER_PROFILE", "FBOOK_USER_PROFILE",
      "GOOGLE_ACCESS_TOKEN", "GET_USER_REG_TYPE", "ASP_KAKAO_UNLINK", "ASP_KAKAO_ROLLBACK", "GET_USER_FIRST_LOGIN",
      "USER_WITHDRAWAL"};
  std::set<std::string> registered;
  for (const auto& [name, handler] : q.dispathcers) registered.insert(name);
  EXPECT_EQ(registered, expected);
  EXPECT_FALSE(q.HasDispatch("SendErrorLog"));
}

using transporttest::TransportTest;

class CatalogueRoundTripTest : public TransportTest {
 protected:
  // Sends one request through the connection and returns the reply its caller would get, or null
  // if the waiter is gone by then. The prepared answer is tied to the address of the request's
  // protocol row, so it must be set before Send.
  std::shared_ptr<ResPacket> RoundTrip(std::shared_ptr<ReqPacket> request, const std::string& body) {
    // The text table lies at the content-delivery root.
    const Protocol& row = *request->protocol;
    ReplyJson(row.uriType == UriType::CDN ? "/xarrow/orrinvale/" + row.packetId : PathOf(row), body);
    // The request is moved away here, so the protocol row had to be read beforehand.
    engine::Ref<PacketWaiter> waiter = conn->Send(std::move(request));
    // Stepping may end with the waiter already destroyed, so it is tested before bWait is read,
    // and again before its packet is taken.
    EXPECT_TRUE(StepUntilReal([&] { return !waiter || !waiter->bWait; }));
    return waiter ? waiter->resPacket : nullptr;
  }
};

// A reply of each catalogue family reaches its caller as its own class through the registered
// handler.
TEST_F(CatalogueRoundTripTest, RepliesReachTheirCallersAsTheirClasses) {
  // The cast is the real check: it gives null when the handler registered for this name builds a
  // different class.
  auto post = std::dynamic_pointer_cast<SC_GetPost>(RoundTrip(std::make_shared<CS_GetPost>(), Ok(R"(,"total_gold":5)")));
  ASSERT_TRUE(post);
  EXPECT_EQ(post->totalGold, 5);
  // A reply with no fields beyond code and message must still arrive as its own class.
  auto room = RoundTrip(std::make_shared<CS_GetMyRoomData>(), Ok(""));
  EXPECT_TRUE(std::dynamic_pointer_cast<SC_GetMyRoomData>(room));
  auto country = std::dynamic_pointer_cast<SC_IPCheck>(
      RoundTrip(std::make_shared<CS_IPCheck>(), Ok(R"(,"geoplugin_countryCode":"CN")")));
  ASSERT_TRUE(country);
  EXPECT_EQ(country->localeCode, "CN");
  auto brand = std::dynamic_pointer_cast<SC_FNBrandInfo>(
      RoundTrip(std::make_shared<CS_FNBrandInfo>(), Ok(R"(,"data":{"level":[{"disp_no":1}]})")));
  ASSERT_TRUE(brand);
  EXPECT_EQ(brand->levelList.size(), 1u);
  // After four finished requests, none may have left a hold on the overlay.
  EXPECT_EQ(overlayHolds(), 0);
}

// The table is not wrapped in a result object: its top level is the text keys themselves.
// Receiving it must both write the file and make the texts available to Lt.
TEST_F(CatalogueRoundTripTest, DownloadedTextTableIsKeptWithoutByteOrderMarkAndInstalled) {
  const std::string table = R"({"HINT_TEST_KEY":{"en":"Caf\u00e9 Ünïcode","ko":"카페"}})";
  auto reply = RoundTrip(std::make_shared<CS_GetLocaleData>(), table);
  ASSERT_TRUE(std::dynamic_pointer_cast<SC_GetLocaleData>(reply));
  EXPECT_FALSE(reply->isError);

  // Opened as binary so that the bytes are compared exactly as they were stored, with no line-end
  // translation.
  std::ifstream in(Address::gameDataPath + "/Locale.json", std::ios::binary);
  ASSERT_TRUE(in) << "kept in the game-data folder";
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string kept = bytes.str();
  ASSERT_FALSE(kept.empty());
  // A UTF-8 byte-order mark would put three bytes in front of the brace.
  EXPECT_EQ(kept[0], '{') << "no byte-order mark";
  std::optional<JSONObject> parsed = JSONObject::Parse(kept);
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(parsed->GetObject("HINT_TEST_KEY"));
  EXPECT_EQ(parsed->GetObject("HINT_TEST_KEY")->GetStr("ko"), "카페");
  // Searches the raw bytes, since a file with the Korean text escaped would pass the parsed check
  // above as well.
  EXPECT_NE(kept.find("카페"), std::string::npos) << "UTF-8 as received";
  // Asks the text lookup instead of the file, which shows that the table is in use without a
  // restart or a second load.
  EXPECT_EQ(Lt::Get("HINT_TEST_KEY", "ko"), "카페");
}

}  // namespace
