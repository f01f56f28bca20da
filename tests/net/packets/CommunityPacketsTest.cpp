/*
 * Checks the community board and profile packets in both directions: the form text and file
 * sections that requests serialise to, and the fields that replies fill from JSON. Tests that
 * build packets open a net_test::ScopedNet first, because its alert list and received list are
 * shared by the packets made in that test and are what the assertions read. Reply texts come from
 * Reply and Ok and are parsed through ResPacket::Make, or through Deliver where the hand-over to a
 * waiter matters. The last test works on its own CallbackQeue and sends nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "net/CallbackQeue.h"
#include "net/packets/CommunityPackets.h"
#include "tests/net/NetTestSupport.h"

namespace {

// The data argument is pasted in unquoted, so it has to be a complete JSON value: Reply(2000,
// "{}") gives {"result":{"code":2000,"message":"server says","data":{}}}. The fixed message is the
// text the alert assertions compare with.
std::string Reply(int code, const std::string& data) {
  return R"({"result":{"code":)" + std::to_string(code) + R"(,"message":"server says","data":)" + data + "}}";
}
// 1000 is the success code for these packets; a 0 counts as a failure here.
std::string Ok(const std::string& data) { return Reply(1000, data); }

// A small picture file for the uploads, removed with the test.
struct PictureFile {
  // The process id keeps test processes running side by side off each other's file: process 812
  // writes board-812.jpg. Two objects alive in one process would share the path, and the first one
  // destroyed would remove the file for both.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("board-" + std::to_string(::getpid()) + ".jpg");
  // The name ends in .jpg but the bytes begin like a PNG, so the image/png that the upload test
  // expects does not follow from the extension. The explicit length 6 is the number of bytes in
  // the literal. The temporary stream closes at the end of the statement, so the bytes are on disk
  // when the constructor returns.
  PictureFile() { std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n", 6); }
  ~PictureFile() { std::filesystem::remove(path); }
};

// The packet is held as a factory, not as an object, so that it is built inside the loop, after
// the sign-in.
struct FormCase {
  const char* label;
  std::function<std::shared_ptr<ReqPacket>()> make;
  const char* body;  // after the common prefix
};

// Compares the whole request text, so a missing, extra or reordered field fails as well as a wrong
// value.
TEST(CommunityPacketsTest, RequestsWriteTheirFormText) {
  net_test::ScopedNet net;
  net.SignIn("u7");
  // In the post text a&b=c+d 100% the signs & = + % become %26 %3D %2B %25 and the space becomes a
  // plus; a second encoding pass would show up as %2526. The nickname goes the same way, with its
  // Korean letter as the three UTF-8 bytes EA B9 80. Flags are written as 1 or 0.
  const FormCase cases[] = {
      {"list page", [] { return std::make_shared<CS_CommunityList>(3, 101, 10); }, "&page=3&courseid=101&pagesize=10"},
      {"notices always ask the notice course", [] { return std::make_shared<CS_CommunityNotice>(1, 3); },
       "&page=1&courseid=2000&pagesize=3"},
      {"post text encoded once", [] { return std::make_shared<CS_CommunityWrite>(101, "a&b=c+d 100%", "", 0); },
       "&contents=a%26b%3Dc%2Bd+100%25&replySeq=0"},
      {"reply", [] { return std::make_shared<CS_CommunityWrite>(101, "yes", "", 77); }, "&contents=yes&replySeq=77"},
      {"hide", [] { return std::make_shared<CS_CommunityHidden>(9, true); }, "&seq=9&isHidden=1"},
      {"unhide", [] { return std::make_shared<CS_CommunityHidden>(9, false); }, "&seq=9&isHidden=0"},
      {"report", [] { return std::make_shared<CS_CommunityDeclare>(12); }, "&seq=12"},
      {"like", [] { return std::make_shared<CS_AddEmpathy>(5, true); }, "&seq=5&isEmpathy=1"},
      {"like taken back", [] { return std::make_shared<CS_AddEmpathy>(5, false); }, "&seq=5&isEmpathy=0"},
      {"profile read", [] { return std::make_shared<CS_GetProfile>(); }, ""},
      {"profile nick as typed", [] { return std::make_shared<CS_SetProfile>(ProfileState::Def_woman, "", "김&=+ %"); },
       "&code=2&profileName=%EA%B9%80%26%3D%2B+%25"},
      {"profile kept picture", [] { return std::make_shared<CS_SetProfile>(ProfileState::NotChange, "", "Mina"); },
       "&code=4&profileName=Mina"},
  };
  // CS_GetProfile adds no field of its own, so its text is exactly the common prefix.
  const std::string prefix = std::make_shared<CS_GetProfile>()->Serialize();
  // With an empty prefix the "profile read" case, whose body is also empty, would pass on a packet
  // that wrote nothing.
  ASSERT_FALSE(prefix.empty());
  for (const FormCase& c : cases) {
    std::shared_ptr<ReqPacket> packet = c.make();
    EXPECT_EQ(packet->Serialize(), prefix + c.body) << c.label;
    // Without a readable picture there must be no file section, which is what keeps these requests
    // plain forms.
    EXPECT_TRUE(packet->formData.empty()) << c.label;
  }
}

// Covers the two packets that take a picture path, and what happens when that path gives no
// picture.
TEST(CommunityPacketsTest, UploadsCarryOneFileSectionAndTheCourseHeader) {
  net_test::ScopedNet net;
  // Lives until the end of the test, so the file is there for each Serialize call and is removed
  // even when an ASSERT returns early.
  PictureFile picture;
  const std::string name = picture.path.filename().string();
  CS_CommunityWrite post(101, "", picture.path.string(), 0);
  CS_SetProfile profile(ProfileState::Custom, picture.path.string(), "Mina");
  // The list holds pointers to the two locals above, so both go through the same checks by way of
  // their common base.
  for (ReqPacket* packet : std::initializer_list<ReqPacket*>{&post, &profile}) {
    packet->Serialize();
    packet->Serialize();  // a resent request serialises again
    // One section after two calls means the second call did not append another copy of the
    // picture. This is an ASSERT because element 0 is read next.
    ASSERT_EQ(packet->formData.size(), 1u) << packet->packetName();
    const FormSection& file = packet->formData[0];
    EXPECT_TRUE(file.isFile);
    EXPECT_EQ(file.name, "file");
    EXPECT_EQ(file.fileName, name) << "the last path component";
    EXPECT_EQ(file.contentType, "image/png");
    // Compared by length as well as content, so a text-mode read that altered the line ending
    // would fail.
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), std::string("\x89PNG\r\n", 6));
    EXPECT_EQ(packet->protocol->fromData, FromData::File) << "sent as multipart, the text in the query";
  }
  // The course number travels in a header for an upload. The optional has to be tested before the
  // arrow is used on it.
  ASSERT_TRUE(post.customHeader);
  EXPECT_EQ(post.customHeader->at("courseid"), "101");

  // A picture that cannot be read is not sent (and the text still is).
  CS_CommunityWrite missing(101, "hi", (picture.path.string() + ".gone"), 0);
  // Searched for instead of compared whole, since only the survival of the text matters here.
  EXPECT_NE(missing.Serialize().find("&contents=hi"), std::string::npos);
  EXPECT_TRUE(missing.formData.empty());
  // The temp folder does exist, so a bare existence test on the path would let it through.
  CS_SetProfile folder(ProfileState::Custom, std::filesystem::temp_directory_path().string(), "Mina");
  folder.Serialize();
  EXPECT_TRUE(folder.formData.empty()) << "a folder is no picture";
}

TEST(CommunityPacketsTest, ListReadsPostsWithTheResourceDomain) {
  net_test::ScopedNet net;
  auto list = ResPacket::Make<SC_CommunityList>(Ok(R"({"bookName":"Tom's Day",
    "resourceDomain":"http:\/\/res.example.com","noticeDomain":"http://n.example.com/page",
    "content":[
      {"totalCount":25,"userID":"a@x","userName":"Mina","regDate":"2024-03-01 10:00:00","contents":"see www.example.com",
       "boardSeq":25,"isHidden":0,"isDeclare":0,"fileUrl":"\/board\/101\/post-25.png","isMine":"Y","uid":7,
       "profileCode":3,"imgPath":"https://res.example.com/profile/p.png","replyCount":1,"replySeq":20,
       "replyUserName":"Bo","replyContents":"hi","replyFileUrl":"","empathyCount":2,"myEmpathy":1,
       "replyIsOpen":1,"replyIsDeclare":0,"replyIsSecret":0},
      {"boardSeq":24,"isHidden":1,"isMine":"N","profileCode":9,"fileUrl":"","replyIsOpen":0,"replyIsDeclare":1}]})"));
  ASSERT_FALSE(list->isError);
  EXPECT_EQ(list->bookName, "Tom's Day");
  // The reply says http, and the reader hands out https; the notice domain below is treated alike
  // and keeps its path.
  EXPECT_EQ(list->resDomain, "https://res.example.com");
  EXPECT_EQ(list->noticeDomain, "https://n.example.com/page");
  ASSERT_TRUE(list->datas);
  // Stops the test before the two index reads below could run past the end.
  ASSERT_EQ(list->datas->size(), 2u);
  const StudyTalkData& a = (*list->datas)[0];
  EXPECT_EQ(a.userName, "Mina");
  EXPECT_EQ(a.regDate.Year(), 2024);
  EXPECT_EQ(a.boardSeq, 25);
  EXPECT_EQ(a.fileUrl, "https://res.example.com/board/101/post-25.png");
  EXPECT_TRUE(a.isImage());
  EXPECT_TRUE(a.isMine);
  // profileCode 3 maps to Custom, while the 9 of the second post is outside the known codes.
  EXPECT_EQ(a.state, ProfileState::Custom);
  EXPECT_TRUE(a.isReply);
  EXPECT_EQ(a.replySeq, 20);
  EXPECT_EQ(a.replyUserName, "Bo");
  EXPECT_EQ(a.empathyCount, 2);
  EXPECT_TRUE(a.isEmpathy);
  EXPECT_TRUE(a.isReplyOpen);
  ASSERT_EQ(a.urls.size(), 1u);
  EXPECT_EQ(a.urls[0], "www.example.com");
  const StudyTalkData& b = (*list->datas)[1];
  EXPECT_TRUE(b.isHidden);
  EXPECT_FALSE(b.isMine);
  EXPECT_EQ(b.fileUrl, "") << "no domain before an empty address";
  EXPECT_FALSE(b.isImage());
  EXPECT_EQ(b.state, ProfileState::None) << "an unknown code is no profile picture";
  EXPECT_FALSE(b.isReplyOpen);
  EXPECT_TRUE(b.isReplyDeclare);
  // This post has no contents at all, which must give an empty link list.
  EXPECT_TRUE(b.urls.empty());

  // The same domain handling on the notice reply, with entries kept in the order sent.
  auto notices = ResPacket::Make<SC_CommunityNotice>(Ok(R"({"resourceDomain":"http://r","noticeDomain":"http://n",
    "content":[{"title":"Welcome","boardSeq":3},{"title":"Rules","boardSeq":2}]})"));
  ASSERT_TRUE(notices->datas);
  ASSERT_EQ(notices->datas->size(), 2u);
  EXPECT_EQ((*notices->datas)[0].title, "Welcome");
  EXPECT_EQ(notices->noticeDomain, "https://n");
}

// Successful replies come first and failing ones after, because the alert list keeps growing
// through the test.
TEST(CommunityPacketsTest, SmallRepliesAndFailingCodes) {
  net_test::ScopedNet net;
  EXPECT_EQ(ResPacket::Make<SC_CommunityWrite>(Ok(R"({"boardSeq":26})"))->boardSeq, 26);
  EXPECT_EQ(ResPacket::Make<SC_AddEmpathy>(Ok(R"({"result":3})"))->resultCount, 3);
  EXPECT_FALSE(ResPacket::Make<SC_CommunityHidden>(Ok("{}"))->isError);
  // Has to stand before the failing replies below, which add alerts of their own.
  EXPECT_TRUE(net.ui.alerts.empty());

  // The second host's success is 1000: a main-host 0 is a failure, and fields stay at defaults.
  auto zero = ResPacket::Make<SC_CommunityList>(Reply(0, R"({"content":[{"boardSeq":1}]})"));
  EXPECT_TRUE(zero->isError);
  // The reply does carry one post; the failing code keeps it from being read, so the list stays
  // absent.
  EXPECT_FALSE(zero->datas);
  auto hidden = ResPacket::Make<SC_CommunityHidden>(Reply(2000, "{}"));
  EXPECT_TRUE(hidden->isError);
  auto like = ResPacket::Make<SC_AddEmpathy>(Reply(3000, R"({"result":3})"));
  // Stays 0 although the data says 3, for the same reason.
  EXPECT_EQ(like->resultCount, 0);
  // The codes 0, 2000 and 3000 raised one alert each. Index 2 is the one for 3000, which shows the
  // server's own message.
  ASSERT_EQ(net.ui.alerts.size(), 3u);
  EXPECT_EQ(net.ui.alerts[2].text, "server says");
}

// One reply body with its expected result. The same body is read as SC_GetProfile and as
// SC_SetProfile, so both readers are held to the same outcome; hasCustomImage is compared on the
// first only.
struct ProfileCase {
  const char* label;
  const char* data;
  ProfileState state;
  const char* nick;
  bool hasCustomImage;
  const char* imgPath;
};

TEST(CommunityPacketsTest, ProfileReplies) {
  net_test::ScopedNet net;
  const ProfileCase cases[] = {
      {"custom picture", R"({"profile":{"profileCode":"3","profileName":"Mina"},"domain":"https://r/","img":"p/1.png"})",
       ProfileState::Custom, "Mina", true, "https://r/p/1.png"},
      {"no profile yet", R"({"domain":"https://r/","img":""})", ProfileState::None, "", false, "https://r/"},
      {"code missing", R"({"profile":{"profileName":"Mina"},"domain":"d"})", ProfileState::None, "Mina", false, "d"},
      {"code not a number", R"({"profile":{"profileCode":"2x","profileName":"Mina"}})", ProfileState::None, "Mina",
       false, ""},
      {"code out of range", R"({"profile":{"profileCode":"7"}})", ProfileState::None, "", false, ""},
      {"code as a number", R"({"profile":{"profileCode":2,"profileName":"Bo"}})", ProfileState::Def_woman, "Bo", false,
       ""},
  };
  for (const ProfileCase& c : cases) {
    auto get = ResPacket::Make<SC_GetProfile>(Ok(c.data));
    // A missing or unusable profile code is not a failed reply; it only leaves the state at None.
    EXPECT_FALSE(get->isError) << c.label;
    EXPECT_EQ(get->state, c.state) << c.label;
    EXPECT_EQ(get->nick, c.nick) << c.label;
    EXPECT_EQ(get->hasCustomImage, c.hasCustomImage) << c.label;
    EXPECT_EQ(get->imgPath, c.imgPath) << c.label;
    auto set = ResPacket::Make<SC_SetProfile>(Ok(c.data));
    EXPECT_EQ(set->state, c.state) << c.label;
    EXPECT_EQ(set->nick, c.nick) << c.label;
    EXPECT_EQ(set->imgPath, c.imgPath) << c.label;
  }
  // Six bodies read twice, odd codes included, must not have bothered the user once.
  EXPECT_TRUE(net.ui.alerts.empty());

  // A set profile replaces the one read: only a custom picture counts as the learner's own.
  auto get = ResPacket::Make<SC_GetProfile>(Ok(cases[0].data));
  auto woman = ResPacket::Make<SC_SetProfile>(Ok(R"({"profile":{"profileCode":"2","profileName":"Jo"},"domain":"d","img":"x"})"));
  // Starts from the custom picture of the first case, so hasCustomImage has to be switched off
  // here and not merely left alone. The new path is "d" plus "x".
  get->SetData(*woman);
  EXPECT_EQ(get->state, ProfileState::Def_woman);
  EXPECT_EQ(get->nick, "Jo");
  EXPECT_EQ(get->imgPath, "dx");
  EXPECT_FALSE(get->hasCustomImage);
  // Back to a custom picture, which shows that the flag follows the state in both directions.
  get->SetData(*ResPacket::Make<SC_SetProfile>(Ok(R"({"profile":{"profileCode":"3"},"domain":"d","img":"y"})")));
  EXPECT_TRUE(get->hasCustomImage);
}

// For SC_SetProfile the code 5000 is an error that stays quiet, while other failing codes still
// raise an alert.
TEST(CommunityPacketsTest, TakenNicknameFailsWithoutAnAlert) {
  net_test::ScopedNet net;
  // Deliver is used because the received list is checked below as well as the packet.
  auto taken = ResPacket::Deliver<SC_SetProfile>(Reply(5000, R"({"profile":{"profileCode":"1","profileName":"X"}})"));
  EXPECT_TRUE(taken->isError);
  EXPECT_EQ(taken->errCode, 5000);
  // The reply carries profileCode 1, yet the state keeps its default because the code failed.
  EXPECT_EQ(taken->state, ProfileState::None);
  EXPECT_TRUE(net.ui.alerts.empty());
  ASSERT_EQ(net.received.size(), 1u) << "the waiter completes with the error flag";

  auto other = ResPacket::Make<SC_SetProfile>(Reply(2000, "{}"));
  EXPECT_TRUE(other->isError);
  auto message = ResPacket::Make<SC_SetProfile>(Reply(3000, "{}"));
  // Two alerts, for 2000 and 3000; the earlier 5000 added none.
  ASSERT_EQ(net.ui.alerts.size(), 2u);
  EXPECT_EQ(net.ui.alerts[1].text, "server says");
  // A result without a code is marked malformed, and the alert count staying at 2 shows that this
  // reader raises no alert for it.
  auto broken = ResPacket::Make<SC_SetProfile>("{\"result\":{}}");
  EXPECT_TRUE(broken->malformed);
  EXPECT_EQ(net.ui.alerts.size(), 2u);
}

// A row that already has a handler must not stop the remaining rows from being registered.
TEST(CommunityPacketsTest, HandlersRegisterOnceBesideOthers) {
  CallbackQeue q;
  q.AddDispatch(Protocol::COMMUNITY_LIST.name, [](const std::string&) {});
  RegisterCommunityHandlers(q);
  // COMMUNITY_LIST is left out of the loop because the AddDispatch above already put a handler
  // there, so finding one would prove nothing.
  for (const Protocol* row : {&Protocol::COMMUNITY_NOTICE, &Protocol::COMMUNITY_WRITE, &Protocol::COMMUNITY_HIDDEN,
                              &Protocol::COMMUNITY_DECLARE, &Protocol::ADD_EMPATHY, &Protocol::GET_PROFILE,
                              &Protocol::SET_PROFILE})
    EXPECT_TRUE(q.HasDispatch(row->name)) << row->name;
}

}  // namespace
