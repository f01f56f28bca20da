#include <string>
#include <vector>

#include "engine/gui/Texture2D.h"
#include "tests/devserver/DevServerFixture.h"

namespace {

using devtest::Reply;
using engine::json::Value;

std::string Png(int width, int height) {
  engine::Texture2D t(width, height);
  const std::vector<std::uint8_t> bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// A PNG signature and header claiming these sides, with no pixels behind it.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
  return b + std::string(16, '\0');
}

// A JPEG start and frame header claiming these sides.
std::string JpegHeader(std::uint16_t w, std::uint16_t h) {
  std::string b("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08", 13);
  b += static_cast<char>(h >> 8);
  b += static_cast<char>(h & 0xFF);
  b += static_cast<char>(w >> 8);
  b += static_cast<char>(w & 0xFF);
  return b + std::string(20, '\x01');
}

class CommunityTest : public devtest::DevServerTest {
 protected:
  std::string Member(const std::string& email) { return server.accounts().AddEmailAccount(email, "pw-123456", 1); }

  static std::string TokenOf(const std::string& userNo) {
    return devtest::SignToken(R"({"no":")" + userNo + R"(","exp":)" + std::to_string(engine::Clock::UnixSeconds() + 3600) + "}");
  }

  Reply Board(const std::string& call, const std::string& form, const std::string& userNo) {
    return Call("/asp/Quendle/" + call, form, TokenOf(userNo));
  }

  // The two upload calls as the app sends them: multipart, the text in the query only.
  Reply Upload(const std::string& call, const std::string& query, const std::string& userNo, const std::string* file,
               httplib::Headers headers = {}) {
    headers.emplace("Authorization", "Bearer " + TokenOf(userNo));
    const std::string target = "/asp/Quendle/" + call + "?" + query;
    // A call without a picture has no parts at all, as the app sends it.
    httplib::MultipartFormDataItems items;
    if (file) items.push_back({"file", *file, "../../picked.png", "image/png"});
    return From(Client()->Post(target.c_str(), headers, items));
  }
  Reply Post(const std::string& userNo, const std::string& query, const std::string* file = nullptr,
             const std::string& course = "101") {
    httplib::Headers h;
    if (!course.empty()) h.emplace("courseid", course);
    return Upload("CommunityWrite", query, userNo, file, h);
  }

  Value Control(const std::string& name, const std::string& query) {
    Reply r = Get("/__control/" + name + "?" + query);
    EXPECT_EQ(r.status, 200) << r.body;
    return r.json;
  }
  // The stored posts of course 101, newest first.
  Value Stored() { return *Control("board_list", "course=101").Find("posts"); }

  static const Value& Row(const Reply& r, std::size_t i) { return (*r.data().Find("content"))[i]; }
  static std::size_t Rows(const Reply& r) {
    const Value* c = r.data().Find("content");
    return c ? c->Size() : 0;
  }
};

TEST_F(CommunityTest, OnlyMembersUseTheBoard) {
  const std::string member = Member("mina@example.com");
  EXPECT_EQ(Board("Profile", "", member).code(), 1000);
  EXPECT_EQ(Call("/asp/Quendle/Profile", "").code(), 2000) << "a token without a user";
  EXPECT_EQ(Board("Profile", "", "999999").code(), 2000) << "no such account";

  // A guest is known by its session; still refused.
  Reply guest = Call("/ZDUsers/loginAsGuest", "p_type=1&udid=board-guest&sex=M");
  ASSERT_EQ(guest.code(), 0) << guest.body;
  std::string cookie;
  for (const std::string& c : guest.setCookies())
    if (c.rfind("XRSESSION=", 0) == 0) cookie = c.substr(0, c.find(';'));
  ASSERT_FALSE(cookie.empty());
  EXPECT_EQ(Call("/asp/Quendle/Profile", "", devtest::ValidToken(), {{"Cookie", cookie}}).code(), 2000);
}

// A form without fields is a multipart body holding only its close delimiter; anything else
// that short is no multipart body.
TEST_F(CommunityTest, APartlessUploadIsAnEmptyForm) {
  const std::string me = Member("mina@example.com");
  const std::string b = "q1w2e3";
  struct Case {
    const char* label;
    std::string type;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"close delimiter and line break", "multipart/form-data; boundary=" + b, "--" + b + "--\r\n", 200},
      {"close delimiter alone", "multipart/form-data; boundary=" + b, "--" + b + "--", 200},
      {"quoted boundary", "multipart/form-data; boundary=\"" + b + "\"", "\r\n--" + b + "--\r\n", 200},
      {"another boundary", "multipart/form-data; boundary=" + b, "--zzzzzz--\r\n", 400},
      {"no close", "multipart/form-data; boundary=" + b, "--" + b + "\r\n", 400},
      {"empty body", "multipart/form-data; boundary=" + b, "", 400},
      {"no boundary", "multipart/form-data", "--" + b + "--\r\n", 400},
  };
  for (const Case& c : cases) {
    httplib::Headers headers{{"Authorization", "Bearer " + TokenOf(me)}};
    Reply r = From(Client()->Post("/asp/Quendle/SetProfile?code=1&profileName=Mina", headers, c.body, c.type.c_str()));
    EXPECT_EQ(r.status, c.status) << c.label << ": " << r.body;
    if (c.status == 200) EXPECT_EQ(r.code(), 1000) << c.label << ": " << r.body;
  }
  auto seen = server.LastRequest("/asp/Quendle/SetProfile");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->Header("Content-Type"), "multipart/form-data; boundary=\"" + b + "\"") << "recorded as sent";
  EXPECT_FALSE(seen->HasHeader("X-Devserver-Held-Content-Type"));
  EXPECT_EQ(seen->fields.Get("profileName"), "Mina");

  // A real part still arrives as one.
  const std::string picture = Png(4, 4);
  Reply withPicture = Upload("SetProfile", "code=3&profileName=Mina", me, &picture);
  EXPECT_EQ(withPicture.code(), 1000) << withPicture.body;
  EXPECT_EQ(devtest::Text(withPicture.data().Find("img")).rfind("profile-", 0), 0u) << withPicture.body;
}

TEST_F(CommunityTest, ListPagesNewestFirstWithNoticesAndTheirPage) {
  const std::string me = Member("mina@example.com");
  Control("board_seed", "course=101&count=25&pictures=1&hidden=1");

  struct PageCase {
    int page, size;
    std::size_t rows;
    int firstSeq;
  };
  const PageCase pages[] = {{1, 10, 10, 25}, {2, 10, 10, 15}, {3, 10, 5, 5}, {4, 10, 0, 0}, {1, 3, 3, 25}};
  for (const PageCase& c : pages) {
    Reply r = Board("CommunityList", "page=" + std::to_string(c.page) + "&courseid=101&pagesize=" + std::to_string(c.size), me);
    ASSERT_EQ(r.code(), 1000) << r.body;
    ASSERT_EQ(Rows(r), c.rows) << c.page;
    for (std::size_t i = 1; i < c.rows; ++i)
      EXPECT_GT(devtest::Number(Row(r, i - 1).Find("boardSeq")), devtest::Number(Row(r, i).Find("boardSeq")));
    if (c.rows) EXPECT_EQ(devtest::Number(Row(r, 0).Find("boardSeq")), c.firstSeq);
  }

  Reply last = Board("CommunityList", "page=3&courseid=101&pagesize=10", me);
  EXPECT_NE(devtest::Text(last.data().Find("bookName")), "<missing>");
  const Value& picture = Row(last, 4);  // the oldest, seq 1
  for (const char* key : {"totalCount", "userID", "userName", "regDate", "title", "contents", "boardSeq", "isHidden",
                          "isDeclare", "fileUrl", "isMine", "uid", "profileCode", "imgPath", "replyCount", "replySeq",
                          "replyUserName", "replyContents", "replyFileUrl", "empathyCount", "myEmpathy", "replyIsOpen",
                          "replyIsDeclare", "replyIsSecret"})
    EXPECT_NE(picture.Find(key), nullptr) << key;
  EXPECT_EQ(devtest::Number(picture.Find("totalCount")), 25);
  EXPECT_EQ(devtest::Text(picture.Find("isMine")), "N");
  EXPECT_EQ(devtest::Number(Row(last, 3).Find("isHidden")), 1);
  const std::string fileUrl = devtest::Text(picture.Find("fileUrl"));
  EXPECT_EQ(fileUrl, "/board/post-1.png");
  const std::string domain = devtest::Text(last.data().Find("resourceDomain"));
  ASSERT_EQ(domain.rfind(server.origin(), 0), 0u);
  Reply served = Get(domain.substr(server.origin().size()) + fileUrl);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body.substr(1, 3), "PNG");

  EXPECT_EQ(Board("CommunityList", "page=1&courseid=999&pagesize=10", me).code(), 1001);
  EXPECT_EQ(Board("CommunityList", "page=0&courseid=101&pagesize=10", me).code(), 1001);

  Reply notices = Board("CommunityList", "page=1&courseid=2000&pagesize=3", me);
  ASSERT_EQ(Rows(notices), 3u);
  const std::string page = devtest::Text(notices.data().Find("noticeDomain"));
  const std::string title = devtest::Plain(Row(notices, 0).Find("title"));
  const int seq = static_cast<int>(devtest::Number(Row(notices, 0).Find("boardSeq")));
  Reply html = Get(page.substr(server.origin().size()) + "?notice_id=" + std::to_string(seq) + "&user_no=" + me);
  EXPECT_EQ(html.status, 200);
  EXPECT_NE(html.body.find(title), std::string::npos);
  EXPECT_EQ(Get(page.substr(server.origin().size()) + "?notice_id=99").status, 404);
}

TEST_F(CommunityTest, WritesAreChecked) {
  const std::string me = Member("mina@example.com");
  std::vector<std::string> seqs;
  const Value seeded = Control("board_seed", "course=101&count=1");
  Control("board_seed", "course=102&count=1");
  const std::string ownCourse = std::to_string(static_cast<int>(devtest::Number(&(*seeded.Find("seqs"))[0])));
  const std::string otherCourse = std::to_string(static_cast<int>(devtest::Number(&(*seeded.Find("seqs"))[0])) + 1);

  std::string text350, text351;
  for (int i = 0; i < 350; ++i) text350 += "%EA%B0%80";  // 가
  text351 = text350 + "%EA%B0%80";
  const std::string good = Png(40, 30), garbage = "not a picture at all", bigSides = PngHeader(5000, 10),
                    bigJpeg = JpegHeader(4097, 10), tooMany(5 * 1024 * 1024 + 1, 'x');
  struct WriteCase {
    const char* label;
    std::string course, query;
    const std::string* file;
    int code;
  };
  const WriteCase cases[] = {
      {"no course header", "", "contents=hi&replySeq=0", nullptr, 1001},
      {"unknown course", "999", "contents=hi&replySeq=0", nullptr, 1001},
      {"nothing to post", "101", "contents=&replySeq=0", nullptr, 1001},
      {"351 characters", "101", "contents=" + text351 + "&replySeq=0", nullptr, 1001},
      {"350 characters", "101", "contents=" + text350 + "&replySeq=0", nullptr, 1000},
      {"reply to a post of another course", "101", "contents=hi&replySeq=" + otherCourse, nullptr, 1001},
      {"reply to no post", "101", "contents=hi&replySeq=9999", nullptr, 1001},
      {"reply", "101", "contents=hi&replySeq=" + ownCourse, nullptr, 1000},
      {"not a picture", "101", "contents=&replySeq=0", &garbage, 4001},
      {"sides too large", "101", "contents=&replySeq=0", &bigSides, 4002},
      {"JPEG sides too large", "101", "contents=&replySeq=0", &bigJpeg, 4002},
      {"over 5 MB", "101", "contents=&replySeq=0", &tooMany, 4002},
      {"picture", "101", "contents=&replySeq=0", &good, 1000},
  };
  for (const WriteCase& c : cases) {
    Reply r = Post(me, c.query, c.file, c.course);
    EXPECT_EQ(r.code(), c.code) << c.label << ": " << r.status << " " << r.body;
    if (c.code == 1000) seqs.push_back(std::to_string(static_cast<int>(devtest::Number(r.data().Find("boardSeq")))));
  }
  ASSERT_EQ(seqs.size(), 3u);
  const Value stored = Stored();
  ASSERT_EQ(stored.Size(), 4u) << "the refused posts were not kept";
  EXPECT_EQ(devtest::Text(stored[0].Find("picture")), "post-" + seqs[2] + ".png") << "the backend names the file";
  EXPECT_EQ(devtest::Number(stored[1].Find("reply_seq")), std::stoi(ownCourse));

  // The text travels form-encoded in the query and is kept as typed.
  Reply typed = Post(me, "contents=see+www.example.com+%3Cb%3Ehi%3C%2Fb%3E+%26+100%25+%2B1&replySeq=0");
  ASSERT_EQ(typed.code(), 1000);
  EXPECT_EQ(devtest::Plain(Stored()[0].Find("contents")), "see www.example.com <b>hi</b> & 100% +1");
}

TEST_F(CommunityTest, HideReportAndLikeFollowTheirRules) {
  const std::string a = Member("a@example.com"), b = Member("b@example.com"), c = Member("c@example.com"),
                    d = Member("d@example.com");
  const std::string picture = Png(8, 8);
  const std::string pictured = std::to_string(static_cast<int>(
      devtest::Number(Post(a, "contents=look&replySeq=0", &picture).data().Find("boardSeq"))));
  const std::string text = std::to_string(static_cast<int>(
      devtest::Number(Post(a, "contents=mine&replySeq=0").data().Find("boardSeq"))));
  const std::string answer = std::to_string(static_cast<int>(
      devtest::Number(Post(b, "contents=nice&replySeq=" + text).data().Find("boardSeq"))));

  struct Step {
    const char* label;
    std::string call, form, user;
    int code;
  };
  const Step steps[] = {
      {"hide another's post", "CommunityHidden", "seq=" + text + "&isHidden=1", b, 2000},
      {"hide no post", "CommunityHidden", "seq=9999&isHidden=1", a, 1001},
      {"report one's own", "CommunityDeclareWrite", "seq=" + pictured, a, 2000},
      {"first report", "CommunityDeclareWrite", "seq=" + pictured, b, 1000},
      {"same reporter again", "CommunityDeclareWrite", "seq=" + pictured, b, 1002},
      {"second reporter", "CommunityDeclareWrite", "seq=" + pictured, c, 1000},
      {"like with a bad flag", "AddEmpathy", "seq=" + text + "&isEmpathy=2", b, 1001},
  };
  for (const Step& s : steps) EXPECT_EQ(Board(s.call, s.form, s.user).code(), s.code) << s.label;
  EXPECT_FALSE(devtest::Number(Stored()[2].Find("removed")) == 1) << "two reports do not remove";
  const std::string url = "/asp/board/post-" + pictured + ".png";
  EXPECT_EQ(Get(url).status, 200);
  EXPECT_EQ(Board("CommunityDeclareWrite", "seq=" + pictured, d).code(), 1000);
  EXPECT_EQ(Get(url).status, 404) << "a removed picture is not served";

  // The author hides the answered post: it keeps its text, and the answer no longer quotes it.
  EXPECT_EQ(Board("CommunityHidden", "seq=" + text + "&isHidden=1", a).code(), 1000);
  Reply list = Board("CommunityList", "page=1&courseid=101&pagesize=10", c);
  ASSERT_EQ(Rows(list), 3u);
  const Value& reply = Row(list, 0);
  EXPECT_EQ(devtest::Number(reply.Find("replyCount")), 1);
  EXPECT_EQ(devtest::Text(reply.Find("replyContents")), "");
  EXPECT_EQ(devtest::Number(reply.Find("replyIsOpen")), 0);
  EXPECT_EQ(devtest::Number(reply.Find("replyIsSecret")), 1);
  EXPECT_EQ(devtest::Number(Row(list, 1).Find("isHidden")), 1);
  EXPECT_EQ(devtest::Text(Row(list, 1).Find("contents")), "mine");
  EXPECT_EQ(devtest::Number(Row(list, 2).Find("isDeclare")), 1);
  EXPECT_EQ(devtest::Text(Row(list, 2).Find("fileUrl")), "/board/post-" + pictured + ".png");

  struct Like {
    std::string user, flag;
    int count;
  };
  const Like likes[] = {{b, "1", 1}, {b, "1", 1}, {c, "1", 2}, {b, "0", 1}, {b, "0", 1}};
  for (const Like& l : likes) {
    Reply r = Board("AddEmpathy", "seq=" + answer + "&isEmpathy=" + l.flag, l.user);
    ASSERT_EQ(r.code(), 1000) << r.body;
    EXPECT_EQ(devtest::Number(r.data().Find("result")), l.count);
  }
  Reply seen = Board("CommunityList", "page=1&courseid=101&pagesize=1", c);
  EXPECT_EQ(devtest::Number(Row(seen, 0).Find("empathyCount")), 1);
  EXPECT_EQ(devtest::Number(Row(seen, 0).Find("myEmpathy")), 1);
  EXPECT_EQ(devtest::Text(Row(seen, 0).Find("isMine")), "N");
}

TEST_F(CommunityTest, ProfilesCheckCodeNicknameAndPicture) {
  const std::string a = Member("a@example.com"), b = Member("b@example.com");
  Reply none = Board("Profile", "", a);
  EXPECT_EQ(none.data().Find("profile"), nullptr);
  EXPECT_EQ(devtest::Text(none.data().Find("img")), "");

  const std::string picture = Png(30, 20), garbage = "nope";
  std::string nick16, nick17;
  for (int i = 0; i < 16; ++i) nick16 += "%EA%B9%80";
  nick17 = nick16 + "a";
  struct SetCase {
    const char* label;
    std::string query, user;
    const std::string* file;
    int code;
  };
  const SetCase cases[] = {
      {"code 0", "code=0&profileName=Mina", a, nullptr, 1001},
      {"code 5", "code=5&profileName=Mina", a, nullptr, 1001},
      {"empty nick", "code=1&profileName=", a, nullptr, 1001},
      {"17 characters", "code=1&profileName=" + nick17, a, nullptr, 1001},
      {"keep without a profile", "code=4&profileName=Mina", a, nullptr, 1001},
      {"own picture without one", "code=3&profileName=Mina", a, nullptr, 4001},
      {"own picture that is none", "code=3&profileName=Mina", a, &garbage, 4001},
      {"16 characters", "code=2&profileName=" + nick16, a, nullptr, 1000},
      {"typed nick", "code=1&profileName=%EA%B9%80%26%3D%2B+%25", a, nullptr, 1000},
      {"nick taken", "code=1&profileName=%EA%B9%80%26%3D%2B+%25", b, nullptr, 5000},
      {"own picture", "code=3&profileName=Mina", a, &picture, 1000},
  };
  for (const SetCase& c : cases) EXPECT_EQ(Upload("SetProfile", c.query, c.user, c.file).code(), c.code) << c.label;

  Reply first = Board("Profile", "", a);
  ASSERT_NE(first.data().Find("profile"), nullptr);
  EXPECT_EQ(devtest::Text(first.data().Find("profile")->Find("profileCode")), "3");
  EXPECT_EQ(devtest::Plain(first.data().Find("profile")->Find("profileName")), "Mina");
  EXPECT_EQ(devtest::Text(first.data().Find("img")), "profile-" + a + "-1.png");
  const std::string domain = devtest::Text(first.data().Find("domain"));
  EXPECT_EQ(Get(domain.substr(server.origin().size()) + "profile-" + a + "-1.png").status, 200);

  // Each upload gets a new name; the old picture goes. Keeping the picture keeps the own kind.
  Reply second = Upload("SetProfile", "code=1&profileName=Mina", a, &picture);
  ASSERT_EQ(second.code(), 1000);
  EXPECT_EQ(devtest::Text(second.data().Find("img")), "profile-" + a + "-2.png");
  EXPECT_EQ(Get(domain.substr(server.origin().size()) + "profile-" + a + "-1.png").status, 404);
  Reply kept = Upload("SetProfile", "code=4&profileName=Mina2", a, nullptr);
  ASSERT_EQ(kept.code(), 1000);
  EXPECT_EQ(devtest::Text(kept.data().Find("profile")->Find("profileCode")), "3");
  EXPECT_EQ(Upload("SetProfile", "code=3&profileName=Mina2", a, nullptr).code(), 1000) << "the picture from before";

  // The typed nickname is free again once changed, and authors show it on their posts.
  EXPECT_EQ(Upload("SetProfile", "code=1&profileName=%EA%B9%80%26%3D%2B+%25", b, nullptr).code(), 1000);
  ASSERT_EQ(Post(b, "contents=hi&replySeq=0").code(), 1000);
  Reply list = Board("CommunityList", "page=1&courseid=101&pagesize=1", a);
  EXPECT_EQ(devtest::Plain(Row(list, 0).Find("userName")), "김&=+ %");
  EXPECT_EQ(devtest::Number(Row(list, 0).Find("profileCode")), 1);
}

}  // namespace
