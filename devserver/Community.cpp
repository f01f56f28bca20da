/*
 * Answers the board calls of signed-in members and serves the pictures and notice pages those
 * answers point to. Handle works out the caller first, then passes the request to the method for
 * that call, which does its database work inside a Read or Write callback and wraps the outcome in
 * an envelope with a code. Uploaded pictures go through CheckPicture before a row is touched; rows
 * refer to them by file name, and Serve hands out a file only while a row names it. SetStore has
 * to come before the first call that reaches the database.
 */
#include "devserver/Community.h"

#include <charconv>
#include <stdexcept>

#include "devserver/Accounts.h"
#include "devserver/FormFields.h"
#include "devserver/Store.h"
#include "devserver/Uploads.h"
#include "engine/gui/Texture2D.h"
#include "engine/runtime/Clock.h"

namespace devserver {
namespace {

using engine::json::Value;

// These codes go out in the reply envelope. The Write callbacks of Hide, Report and SetProfile
// also return them as plain results, which the method then pairs with a message.
constexpr int kSuccess = 1000;
constexpr int kParameterError = 1001;
constexpr int kFail = 1002;
constexpr int kUnauthorized = 2000;
constexpr int kFileTypeError = 4001;
constexpr int kFileSizeError = 4002;
constexpr int kAlreadyNickname = 5000;

// The trailing slash matters: Serves tests this prefix, so "boards/x" does not match. The notice
// page lies under the same prefix, which is why Serve looks for it before it takes the rest of the
// path as a picture name.
constexpr std::string_view kBoardFolder = "board/";
constexpr std::string_view kNoticePage = "board/notice";
// The author of seeded posts: no account has this number.
constexpr std::int64_t kSeedAuthor = 1;

CallReply Fail(int code, std::string_view message) { return Envelope(code, message).Reply(); }
CallReply Ok(Value data) { return Envelope(kSuccess).Data(std::move(data)).Reply(); }

// Reads the entire text as a decimal number within min and max, both included. "12" gives 12,
// while "", "12a", " 12", "+12" and a number too large for 64 bits give none, so callers need a
// single test for missing, malformed and out-of-range fields.
std::optional<std::int64_t> Whole(std::string_view text, std::int64_t min, std::int64_t max) {
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < min || n > max) return std::nullopt;
  return n;
}

// Counts the bytes that start a UTF-8 character by skipping continuation bytes, which have the
// form 10xxxxxx. A three-byte character counts as 1, so a post of 350 such characters passes the
// limit although it takes 1050 bytes.
int CodePoints(std::string_view text) {
  int n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Now() { return engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"); }

// Big-endian, as PNG stores its numbers: the bytes 00 00 10 00 give 4096. Each char becomes
// unsigned before it is widened, otherwise a byte from 0x80 up could spread its sign over the
// higher bits. The caller makes sure that at + 3 lies inside b; Be16 needs at + 1.
std::uint32_t Be32(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint32_t Be16(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint32_t(std::uint8_t(b[at + 1]));
}

// The sides a PNG or JPEG header gives, read before any pixels are decoded; none when the header
// has no size.
std::optional<std::pair<std::uint32_t, std::uint32_t>> HeaderSides(std::string_view b) {
  // In a PNG the 8-byte signature is followed by the length and type of the first chunk, 4 bytes
  // each, so the width stands at 16 and the height at 20. The 24 bytes asked for are just enough
  // to read both.
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return {{Be32(b, 16), Be32(b, 20)}};
  if (b.size() < 4 || std::uint8_t(b[0]) != 0xFF || std::uint8_t(b[1]) != 0xD8) return std::nullopt;
  // A JPEG has its size in a frame header somewhere after the two start bytes, so the loop walks
  // from segment to segment until it meets one. The bound at + 9 keeps the furthest read, at + 8,
  // inside the data.
  std::size_t at = 2;
  while (at + 9 < b.size() && std::uint8_t(b[at]) == 0xFF) {
    const std::uint8_t marker = std::uint8_t(b[at + 1]);
    // C0 to CF are frame headers except C4, C8 and CC, which mark other segments and hold no size.
    // In a frame header the height comes first, at 5, and the width at 7, hence the swapped order
    // in the result.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return {{Be16(b, at + 7), Be16(b, at + 5)}};
    // The segment length counts its own two bytes but not the two of the marker. A length of 16
    // thus moves on by 18, and even a length of 0 moves on by 2, so the loop ends.
    at += 2 + Be16(b, at + 2);
  }
  return std::nullopt;
}

// A picture as the board keeps it: decoded and written again as PNG, so the stored file is what
// its name says whatever was sent. The error code when it is no picture or too large.
struct CheckedPicture {
  int code = kSuccess;
  std::string png;
};

// Goes from the cheapest test to the dearest: byte count, sides from the header, then decoding.
// With kSuccess the png is not empty; with an error code it is, and callers must look at the code
// before they use it.
CheckedPicture CheckPicture(std::string_view bytes) {
  if (bytes.size() > Community::kMaxPictureBytes) return {kFileSizeError, {}};
  // A small file can unpack to a huge picture, so the sides are compared before memory is spent on
  // pixels. A header without a readable size is not refused here; LoadImage gets the same side
  // limit and decides.
  if (auto sides = HeaderSides(bytes);
      sides && (sides->first > Community::kMaxPictureSide || sides->second > Community::kMaxPictureSide))
    return {kFileSizeError, {}};
  engine::Texture2D picture;
  if (!picture.LoadImage(bytes, Community::kMaxPictureSide)) return {kFileTypeError, {}};
  const std::vector<std::uint8_t> png = picture.EncodeToPNG();
  if (png.empty()) return {kFileTypeError, {}};
  return {kSuccess, std::string(png.begin(), png.end())};
}

std::string PostPictureName(std::int64_t seq) { return "post-" + std::to_string(seq) + ".png"; }

// Goes through the text once, character by character, so the ampersands it writes itself are not
// escaped a second time.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// JSON numbers are doubles here, which hold whole numbers exactly up to 2 to the 53rd. The post
// and course numbers accepted from requests stop at 2 to the 40th, well below that.
Value Num(std::int64_t n) { return Value::Number(static_cast<double>(n)); }
Value Text(std::string_view s) { return Value::Text(s); }

}  // namespace

Community::Community(Accounts& accounts, std::vector<SampleCourse> courses)
    : accounts_(accounts), courses_(std::move(courses)) {}

// Turns a forgotten SetStore into an exception instead of a null dereference. Serve does not go
// through here: without a store it answers 404.
Store& Community::store() const {
  if (!store_) throw std::logic_error("the board has no store");
  return *store_;
}

// These names must stay in step with the comparisons in Handle: a name listed here but not handled
// there ends in the "no such board call" reply.
std::vector<std::string> Community::Calls() {
  return {"Quendle/CommunityList", "Quendle/CommunityWrite", "Quendle/CommunityHidden", "Quendle/CommunityDeclareWrite",
          "Quendle/AddEmpathy",    "Quendle/Profile",        "Quendle/SetProfile"};
}

// A non-empty text claim "no" wins over the session, and the session is asked only when there is
// no such claim. A claim that names an unknown account therefore gives no caller, even if the
// session belongs to a member.
std::optional<Community::Caller> Community::CallerOf(const CallRequest& request) const {
  std::optional<std::string> user;
  if (const Value* no = request.claims.Find("no"); no && no->IsString() && !no->StoredText().empty())
    user = std::string(no->StoredText());
  else if (!request.session.empty())
    user = accounts_.SessionUser(request.session);
  if (!user) return std::nullopt;
  std::optional<Account> account = accounts_.FindByUserNo(*user);
  if (!account || account->kind == LoginKind::Guest) return std::nullopt;
  return Caller{account->userNo};
}

// Gives a pointer into courses_, or null when the text is no number from 1 up or no course has it.
// The pointer holds as long as courses_ is left unchanged.
const SampleCourse* Community::Course(std::string_view text) const {
  const std::optional<std::int64_t> id = Whole(text, 1, 1LL << 40);
  if (!id) return nullptr;
  for (const SampleCourse& c : courses_)
    if (c.courseId == *id) return &c;
  return nullptr;
}

// The caller is settled before the call name is looked at, so guests and strangers get
// kUnauthorized for unknown calls too, and the methods below can rely on a member's account
// number.
CallReply Community::Handle(const CallRequest& request) {
  const std::optional<Caller> caller = CallerOf(request);
  if (!caller) return Fail(kUnauthorized, "the board is for signed-in members");
  const std::string& call = request.call;
  if (call == "Quendle/CommunityList") return ListPosts(request, *caller);
  if (call == "Quendle/CommunityWrite") return Write(request, *caller);
  if (call == "Quendle/CommunityHidden") return Hide(request, *caller);
  if (call == "Quendle/CommunityDeclareWrite") return Report(request, *caller);
  if (call == "Quendle/AddEmpathy") return Like(request, *caller);
  if (call == "Quendle/Profile") return GetProfile(request, *caller);
  if (call == "Quendle/SetProfile") return SetProfile(request, *caller);
  return Fail(kParameterError, "no such board call");
}

// --- Posts.

CallReply Community::ListPosts(const CallRequest& request, const Caller& caller) {
  const FormFields& f = request.fields;
  // Page and size have upper bounds as well, which keeps the offset (page - 1) * size small: page
  // 3 of size 20 skips 40 rows, and the largest offset possible is 99,999,900.
  const std::optional<std::int64_t> page = Whole(f.Get("page"), 1, 1000000);
  const std::optional<std::int64_t> size = Whole(f.Get("pagesize"), 1, 100);
  if (!page || !size) return Fail(kParameterError, "page is a whole number from 1 and pagesize one from 1 to 100");
  const std::string resDomain = request.origin + "/asp";
  const std::string boardDomain = resDomain + "/" + std::string(kBoardFolder);
  Value data = Value::NewObject();
  data.Set("resourceDomain", Text(resDomain));
  data.Set("noticeDomain", Text(request.origin + "/asp/" + std::string(kNoticePage)));
  Value content = Value::NewArray();
  Store& db = store();

  // The notice course is a reserved number, not an entry that Course has to find, so it is handled
  // first. Its rows carry only number, title and date; the body is read through the notice page
  // that Serve builds.
  if (f.Get("courseid") == std::to_string(kNoticeCourse)) {
    db.Read([&] {
      auto q = db.Query("SELECT seq, title, reg_date FROM board_notices ORDER BY seq DESC LIMIT ?1 OFFSET ?2", *size,
                        (*page - 1) * *size);
      while (q.Next()) {
        Value v = Value::NewObject();
        v.Set("boardSeq", Num(q.Int(0)));
        v.Set("title", Text(q.Text(1)));
        v.Set("regDate", Text(q.Text(2)));
        content.Add(std::move(v));
      }
    });
    data.Set("content", std::move(content));
    return Ok(std::move(data));
  }

  const SampleCourse* course = Course(f.Get("courseid"));
  if (!course) return Fail(kParameterError, "courseid names no course");
  data.Set("bookName", Text(course->name));
  // The total is written into every row and not beside the list, so a page past the last post
  // comes back as an empty array without a total.
  db.Read([&] {
    auto total = db.Query("SELECT COUNT(*) FROM board_posts WHERE course_id = ?1", course->courseId);
    total.Next();
    const std::int64_t totalCount = total.Int(0);
    // The left joins keep posts whose author has no profile or no account, as with the seeded
    // author; COALESCE then gives empty texts and 0 where the joined row is absent. The columns
    // are read by position below, so a change to this list must renumber the q.Int and q.Text
    // calls.
    auto q = db.Query(
        "SELECT p.seq, p.user_no, p.contents, p.picture, p.reply_seq, p.hidden, p.removed, p.created, "
        "COALESCE(pr.nick, ''), COALESCE(pr.code, 0), COALESCE(pr.picture, ''), "
        "(SELECT COUNT(*) FROM board_likes l WHERE l.seq = p.seq), "
        "EXISTS(SELECT 1 FROM board_likes l WHERE l.seq = p.seq AND l.user_no = ?2), COALESCE(a.email, '') "
        "FROM board_posts p LEFT JOIN board_profiles pr ON pr.user_no = p.user_no "
        "LEFT JOIN accounts a ON a.user_no = p.user_no "
        "WHERE p.course_id = ?1 ORDER BY p.seq DESC LIMIT ?3 OFFSET ?4",
        course->courseId, caller.userNo, *size, (*page - 1) * *size);
    while (q.Next()) {
      Value v = Value::NewObject();
      const std::int64_t replySeq = q.Int(4);
      v.Set("totalCount", Num(totalCount));
      v.Set("userID", Text(q.Text(13)));
      v.Set("userName", Text(q.Text(8)));
      v.Set("regDate", Text(q.Text(7)));
      v.Set("title", Text(""));
      // Hidden and removed posts keep their text and picture address: the app words the
      // deleted line by whether there was a picture. The picture itself is no longer served.
      v.Set("contents", Text(q.Text(2)));
      v.Set("boardSeq", Num(q.Int(0)));
      v.Set("isHidden", Num(q.Int(5)));
      v.Set("isDeclare", Num(q.Int(6)));
      // This address starts with a slash and is meant to follow resourceDomain, while imgPath and
      // replyFileUrl below are complete addresses. A post without a picture gets an empty text,
      // not the bare folder.
      v.Set("fileUrl", Text(q.Text(3).empty() ? "" : "/" + std::string(kBoardFolder) + q.Text(3)));
      // Account numbers are integers in the table but text in Caller, so one side has to be
      // converted before they can be compared.
      v.Set("isMine", Text(std::to_string(q.Int(1)) == caller.userNo ? "Y" : "N"));
      v.Set("uid", Num(q.Int(1)));
      v.Set("profileCode", Num(q.Int(9)));
      // Code 3 stands for the learner's own picture. A profile can go back to another code and
      // still keep its picture name, so the name alone is not enough to show it.
      v.Set("imgPath", Text(q.Int(9) == 3 && !q.Text(10).empty() ? boardDomain + q.Text(10) : ""));
      // Tells whether this post answers another one, 1 or 0. It does not count the answers the
      // post has received.
      v.Set("replyCount", Num(replySeq != 0 ? 1 : 0));
      v.Set("replySeq", Num(replySeq));
      v.Set("empathyCount", Num(q.Int(11)));
      v.Set("myEmpathy", Num(q.Int(12)));
      std::string replyName, replyText, replyFile;
      bool open = false, declared = false, secret = false;
      // The three flags describe the quoted post. If it is hidden, replyIsSecret is 1 and
      // replyIsOpen 0, and its author's nickname is still given while text and picture stay empty.
      // If its row is gone, all three flags are 0 and all three texts empty.
      if (replySeq != 0) {
        auto r = db.Query(
            "SELECT p.contents, p.picture, p.hidden, p.removed, COALESCE(pr.nick, '') FROM board_posts p "
            "LEFT JOIN board_profiles pr ON pr.user_no = p.user_no WHERE p.seq = ?1",
            replySeq);
        if (r.Next()) {
          declared = r.Int(3) != 0;
          secret = r.Int(2) != 0;
          open = !declared && !secret;
          replyName = r.Text(4);
          // A hidden or removed post is not quoted.
          if (open) {
            replyText = r.Text(0);
            if (!r.Text(1).empty()) replyFile = boardDomain + r.Text(1);
          }
        }
      }
      v.Set("replyUserName", Text(replyName));
      v.Set("replyContents", Text(replyText));
      v.Set("replyFileUrl", Text(replyFile));
      v.Set("replyIsOpen", Num(open ? 1 : 0));
      v.Set("replyIsDeclare", Num(declared ? 1 : 0));
      v.Set("replyIsSecret", Num(secret ? 1 : 0));
      content.Add(std::move(v));
    }
  });
  data.Set("content", std::move(content));
  return Ok(std::move(data));
}

// The course comes from a header, the other values from the form. All tests that need no database,
// decoding the picture included, run before the Write callback, so a refused picture leaves no
// post behind.
CallReply Community::Write(const CallRequest& request, const Caller& caller) {
  const SampleCourse* course = Course(request.Header("courseid"));
  if (!course) return Fail(kParameterError, "the courseid header names no course");
  const std::string text = request.fields.Get("contents");
  const UploadedFile* file = request.File("file");
  if (CodePoints(text) > kMaxTextLength) return Fail(kParameterError, "a post holds at most 350 characters");
  if (text.empty() && !file) return Fail(kParameterError, "a post holds a text or a picture");
  // A missing replySeq means the same as 0, a post that answers nothing. Without this step Whole
  // would refuse the empty text and every plain post would need the field.
  const std::optional<std::int64_t> replySeq = Whole(request.fields.Get("replySeq").empty() ? "0" : request.fields.Get("replySeq"), 0, 1LL << 40);
  if (!replySeq) return Fail(kParameterError, "replySeq is a post number or 0");
  CheckedPicture picture;
  if (file) {
    picture = CheckPicture(file->content);
    if (picture.code != kSuccess) return Fail(picture.code, picture.code == kFileSizeError ? "the picture is too large" : "the file is no PNG or JPEG picture");
  }
  Store& db = store();
  std::optional<std::int64_t> seq = db.Write([&]() -> std::optional<std::int64_t> {
    // A reply has to name a post of the same course. This is tested before the first insert, so
    // the early return leaves nothing written.
    if (*replySeq != 0 &&
        !db.Query("SELECT 1 FROM board_posts WHERE seq = ?1 AND course_id = ?2", *replySeq, course->courseId).Next())
      return std::nullopt;
    db.Run("INSERT INTO board_posts(course_id, user_no, contents, reply_seq, created) VALUES (?1, ?2, ?3, ?4, ?5)",
           course->courseId, caller.userNo, text, *replySeq, Now());
    // The picture's file name contains the post's number, which exists only after the insert. So
    // the row goes in without a picture, post 12 saves "post-12.png", and the update then records
    // the name that SaveAs gave back.
    const std::int64_t id = db.LastInsertId();
    if (file) {
      const std::string name = Uploads(db).SaveAs(caller.userNo, "board", picture.png, PostPictureName(id));
      db.Run("UPDATE board_posts SET picture = ?1 WHERE seq = ?2", name, id);
    }
    return id;
  });
  if (!seq) return Fail(kParameterError, "replySeq names no post of this course");
  Value data = Value::NewObject();
  data.Set("boardSeq", Num(*seq));
  return Ok(std::move(data));
}

// Sets or clears the hidden mark, so 0 brings a hidden post back. It leaves the removed mark
// alone: a post taken down by reports stays down whatever its author sends here.
CallReply Community::Hide(const CallRequest& request, const Caller& caller) {
  const std::optional<std::int64_t> seq = Whole(request.fields.Get("seq"), 1, 1LL << 40);
  const std::string flag = request.fields.Get("isHidden");
  if (!seq || (flag != "1" && flag != "0")) return Fail(kParameterError, "seq is a post number and isHidden 1 or 0");
  Store& db = store();
  // The author is read in the same callback that changes the row. An unknown post and a post of
  // someone else get different codes, which are worded after the callback.
  const int code = db.Write([&] {
    auto q = db.Query("SELECT user_no FROM board_posts WHERE seq = ?1", *seq);
    if (!q.Next()) return kParameterError;
    if (std::to_string(q.Int(0)) != caller.userNo) return kUnauthorized;
    db.Run("UPDATE board_posts SET hidden = ?1 WHERE seq = ?2", flag == "1" ? 1 : 0, *seq);
    return kSuccess;
  });
  if (code == kParameterError) return Fail(code, "seq names no post");
  if (code == kUnauthorized) return Fail(code, "only its author deletes a post");
  return Ok(Value::NewObject());
}

CallReply Community::Report(const CallRequest& request, const Caller& caller) {
  const std::optional<std::int64_t> seq = Whole(request.fields.Get("seq"), 1, 1LL << 40);
  if (!seq) return Fail(kParameterError, "seq is a post number");
  Store& db = store();
  const int code = db.Write([&] {
    auto q = db.Query("SELECT user_no FROM board_posts WHERE seq = ?1", *seq);
    if (!q.Next()) return kParameterError;
    if (std::to_string(q.Int(0)) == caller.userNo) return kUnauthorized;
    // A second report by the same member is ignored by the insert, and Changes then gives 0.
    // Changes speaks of the latest statement, so it must be read before another write runs.
    db.Run("INSERT OR IGNORE INTO board_reports(seq, user_no) VALUES (?1, ?2)", *seq, caller.userNo);
    if (db.Changes() == 0) return kFail;
    auto n = db.Query("SELECT COUNT(*) FROM board_reports WHERE seq = ?1", *seq);
    n.Next();
    // With kReportsToRemove at 3, two reports leave the post up and the third, from another
    // member, takes it down. Later reports set the mark again, which changes nothing.
    if (n.Int(0) >= kReportsToRemove) db.Run("UPDATE board_posts SET removed = 1 WHERE seq = ?1", *seq);
    return kSuccess;
  });
  if (code == kParameterError) return Fail(code, "seq names no post");
  if (code == kUnauthorized) return Fail(code, "one's own post cannot be reported");
  if (code == kFail) return Fail(code, "the post was reported already");
  return Ok(Value::NewObject());
}

// Sending the same flag twice does no harm: with 4 likes, a first like gives 5 and a repeated one
// still 5, and taking back a like that was never given deletes nothing. The reply holds the count
// after the change.
CallReply Community::Like(const CallRequest& request, const Caller& caller) {
  const std::optional<std::int64_t> seq = Whole(request.fields.Get("seq"), 1, 1LL << 40);
  const std::string flag = request.fields.Get("isEmpathy");
  if (!seq || (flag != "1" && flag != "0")) return Fail(kParameterError, "seq is a post number and isEmpathy 1 or 0");
  Store& db = store();
  const std::optional<std::int64_t> count = db.Write([&]() -> std::optional<std::int64_t> {
    if (!db.Query("SELECT 1 FROM board_posts WHERE seq = ?1", *seq).Next()) return std::nullopt;
    if (flag == "1")
      db.Run("INSERT OR IGNORE INTO board_likes(seq, user_no) VALUES (?1, ?2)", *seq, caller.userNo);
    else
      db.Run("DELETE FROM board_likes WHERE seq = ?1 AND user_no = ?2", *seq, caller.userNo);
    auto n = db.Query("SELECT COUNT(*) FROM board_likes WHERE seq = ?1", *seq);
    n.Next();
    return n.Int(0);
  });
  if (!count) return Fail(kParameterError, "seq names no post");
  Value data = Value::NewObject();
  data.Set("result", Num(*count));
  return Ok(std::move(data));
}

// --- Profiles.

Value Community::ProfileData(const CallRequest& request, const Caller& caller) {
  Store& db = store();
  Value data = Value::NewObject();
  data.Set("domain", Text(request.origin + "/asp/" + std::string(kBoardFolder)));
  std::string picture;
  db.Read([&] {
    auto q = db.Query("SELECT code, nick, picture FROM board_profiles WHERE user_no = ?1", caller.userNo);
    if (!q.Next()) return;
    Value profile = Value::NewObject();
    // The profile calls carry the code as a text.
    profile.Set("profileCode", Text(std::to_string(q.Int(0))));
    profile.Set("profileName", Text(q.Text(1)));
    data.Set("profile", std::move(profile));
    picture = q.Text(2);
  });
  data.Set("img", Text(picture));
  return data;
}

CallReply Community::GetProfile(const CallRequest& request, const Caller& caller) {
  return Ok(ProfileData(request, caller));
}

// Code 3 picks the learner's own picture and 4 keeps the present one; 1 and 2 are stored as they
// come. The nickname is required on each call, even when only the picture changes.
CallReply Community::SetProfile(const CallRequest& request, const Caller& caller) {
  constexpr int kCustom = 3, kNotChange = 4;
  const std::optional<std::int64_t> code = Whole(request.fields.Get("code"), 1, 4);
  const std::string nick = request.fields.Get("profileName");
  if (!code) return Fail(kParameterError, "code is 1 to 4");
  if (nick.empty() || CodePoints(nick) > kMaxNickLength) return Fail(kParameterError, "a nickname holds 1 to 16 characters");
  const UploadedFile* file = request.File("file");
  CheckedPicture picture;
  if (file) {
    picture = CheckPicture(file->content);
    if (picture.code != kSuccess) return Fail(picture.code, picture.code == kFileSizeError ? "the picture is too large" : "the file is no PNG or JPEG picture");
  }
  Store& db = store();
  std::string oldPicture;
  const int result = db.Write([&] {
    // The caller's own row is left out, so saving again under an unchanged nickname is no clash.
    // The test shares the callback with the insert below.
    if (db.Query("SELECT 1 FROM board_profiles WHERE nick = ?1 AND user_no <> ?2", nick, caller.userNo).Next())
      return kAlreadyNickname;
    // The old values are needed later: the code for kNotChange, the picture name to keep or to
    // delete, and the upload count for the next file name. The inner block ends the query before
    // the writes begin. For a first profile they stay none, empty and 0.
    std::optional<std::int64_t> oldCode;
    std::int64_t uploads = 0;
    {
      auto q = db.Query("SELECT code, picture, uploads FROM board_profiles WHERE user_no = ?1", caller.userNo);
      if (q.Next()) {
        oldCode = q.Int(0);
        oldPicture = q.Text(1);
        uploads = q.Int(2);
      }
    }
    std::string pictureName = oldPicture;
    if (file) {
      // A new name for every upload: the app caches pictures by the last part of the address.
      ++uploads;
      // The count is stored with the profile, so names go on from the last one: member 57 with 2
      // uploads so far gets "profile-57-3.png". The new file never takes the old one's name, which
      // lets the old one be deleted afterwards.
      pictureName = Uploads(db).SaveAs(caller.userNo, "profile", picture.png,
                                       "profile-" + caller.userNo + "-" + std::to_string(uploads) + ".png");
    }
    // Code 4 is a wish and is not stored; it is resolved to a real code here. With a new or
    // earlier picture it becomes 3, with an old code 2 and no picture it stays 2, and with neither
    // profile nor picture the call is refused.
    std::int64_t newCode = *code;
    // Keeping the picture means the learner's own, when there is one.
    if (newCode == kNotChange) {
      if (!pictureName.empty())
        newCode = kCustom;
      else if (oldCode)
        newCode = *oldCode;
      else
        return kParameterError;
    }
    // Reached with code 3 when no file came and no earlier picture exists. Refusing it keeps the
    // rule that a stored code 3 has a picture name, on which the list's imgPath depends.
    if (newCode == kCustom && pictureName.empty()) return kFileTypeError;
    db.Run("INSERT INTO board_profiles(user_no, code, nick, picture, uploads) VALUES (?1, ?2, ?3, ?4, ?5) "
           "ON CONFLICT(user_no) DO UPDATE SET code = ?2, nick = ?3, picture = ?4, uploads = ?5",
           caller.userNo, newCode, nick, pictureName, uploads);
    return kSuccess;
  });
  if (result == kAlreadyNickname) return Fail(result, "the nickname is taken");
  if (result == kParameterError) return Fail(result, "there is no profile picture to keep");
  if (result == kFileTypeError) return Fail(result, "an own picture needs a picture");
  // The old file goes only after the row names the new one. Deleting it earlier could leave the
  // profile pointing at a missing file if the write failed. Without an upload the old picture is
  // still in use and stays.
  if (file && !oldPicture.empty()) Uploads(db).Remove(oldPicture);
  return Ok(ProfileData(request, caller));
}

// --- Files and pages.

bool Community::Serves(std::string_view under) { return under.substr(0, kBoardFolder.size()) == kBoardFolder; }

// The page starts out as a 404 in plain text, so the early returns only fill in a body, and status
// and type change once something was found.
Community::Page Community::Serve(std::string_view under, std::string_view query) const {
  Page page;
  if (!store_) return page;
  Store& db = *store_;
  if (under == kNoticePage) {
    const FormFields f = FormFields::Parse(query);
    const std::optional<std::int64_t> id = Whole(f.Get("notice_id"), 1, 1LL << 40);
    std::optional<std::pair<std::string, std::string>> notice;
    // A missing or malformed notice_id skips the query and ends in the same 404 as a number no
    // notice has.
    if (id)
      db.Read([&] {
        auto q = db.Query("SELECT title, body FROM board_notices WHERE seq = ?1", *id);
        if (q.Next()) notice = {q.Text(0), q.Text(1)};
      });
    if (!notice) {
      page.body = "no such notice";
      return page;
    }
    page.status = 200;
    page.contentType = "text/html; charset=utf-8";
    page.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(notice->first) +
                "</title></head><body><h1>" + EscapeHtml(notice->first) + "</h1><p>" + EscapeHtml(notice->second) +
                "</p></body></html>";
    return page;
  }
  const std::string name(under.substr(kBoardFolder.size()));
  // A row has to name the picture before the disk is searched. So the picture of a removed post
  // and a replaced profile picture give 404, even if the file is still there.
  const bool shown = db.Read([&] {
    return db.Query("SELECT 1 FROM board_posts WHERE picture = ?1 AND removed = 0", name).Next() ||
           db.Query("SELECT 1 FROM board_profiles WHERE picture = ?1", name).Next();
  });
  std::optional<std::filesystem::path> file = shown ? Uploads(db).Find(name) : std::nullopt;
  if (!file) {
    page.body = "no such picture";
    return page;
  }
  page.status = 200;
  page.contentType = "image/png";
  page.file = std::move(file);
  return page;
}

// --- Controls.

std::vector<std::int64_t> Community::Seed(std::int64_t courseId, int count, int pictures, int hidden) {
  bool known = false;
  for (const SampleCourse& c : courses_) known = known || c.courseId == courseId;
  if (!known) throw std::invalid_argument("course names no course");
  if (count < 1 || count > 1000 || pictures < 0 || hidden < 0 || pictures + hidden > count)
    throw std::invalid_argument("count is 1 to 1000, pictures and hidden together at most count");
  engine::Texture2D texture(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 160, 255});
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  const std::string pngBytes(png.begin(), png.end());
  Store& db = store();
  std::vector<std::int64_t> seqs;
  db.Write([&] {
    // OR IGNORE lets seeding run more than once: the author's profile is made the first time and
    // left as it is afterwards.
    db.Run("INSERT OR IGNORE INTO board_profiles(user_no, code, nick) VALUES (?1, 2, 'Quendle Reader')", kSeedAuthor);
    for (int i = 1; i <= count; ++i) {
      // The ranges do not overlap. With count 5, pictures 2 and hidden 1, posts 1 and 2 carry a
      // picture and no text, post 3 is hidden, and 4 and 5 are plain.
      const bool withPicture = i <= pictures;
      const bool isHidden = i > pictures && i <= pictures + hidden;
      db.Run("INSERT INTO board_posts(course_id, user_no, contents, hidden, created) VALUES (?1, ?2, ?3, ?4, ?5)", courseId,
             kSeedAuthor, withPicture ? std::string() : "Seeded post " + std::to_string(i), isHidden ? 1 : 0, Now());
      const std::int64_t seq = db.LastInsertId();
      if (withPicture) {
        const std::string name = Uploads(db).SaveAs(std::to_string(kSeedAuthor), "board", pngBytes, PostPictureName(seq));
        db.Run("UPDATE board_posts SET picture = ?1 WHERE seq = ?2", name, seq);
      }
      seqs.push_back(seq);
    }
  });
  return seqs;
}

// Shows the stored state without paging and without a caller's view: hidden and removed posts
// appear with their marks as booleans. An unknown course gives an empty array.
Value Community::List(std::int64_t courseId) const {
  Store& db = store();
  Value list = Value::NewArray();
  db.Read([&] {
    auto q = db.Query(
        "SELECT seq, user_no, contents, picture, reply_seq, hidden, removed, "
        "(SELECT COUNT(*) FROM board_likes l WHERE l.seq = p.seq), "
        "(SELECT COUNT(*) FROM board_reports r WHERE r.seq = p.seq) "
        "FROM board_posts p WHERE course_id = ?1 ORDER BY seq DESC",
        courseId);
    while (q.Next()) {
      Value v = Value::NewObject();
      v.Set("seq", Num(q.Int(0)));
      v.Set("user_no", Num(q.Int(1)));
      v.Set("contents", Text(q.Text(2)));
      v.Set("picture", Text(q.Text(3)));
      v.Set("reply_seq", Num(q.Int(4)));
      v.Set("hidden", Value::Bool(q.Int(5) != 0));
      v.Set("removed", Value::Bool(q.Int(6) != 0));
      v.Set("likes", Num(q.Int(7)));
      v.Set("reports", Num(q.Int(8)));
      list.Add(std::move(v));
    }
  });
  return list;
}

void Community::Reset(std::int64_t courseId) {
  Store& db = store();
  std::vector<std::string> pictures;
  db.Write([&] {
    // The names must be collected before the delete, since the rows are the only record here of
    // which files belong to the posts. With courseId 0 the first half of the condition holds for
    // every row, so the filter falls away.
    auto q = db.Query("SELECT picture FROM board_posts WHERE picture <> '' AND (?1 = 0 OR course_id = ?1)", courseId);
    while (q.Next()) pictures.push_back(q.Text(0));
    db.Run("DELETE FROM board_posts WHERE ?1 = 0 OR course_id = ?1", courseId);
  });
  Uploads uploads(db);
  // Files go after the rows, so no post is left naming a deleted picture. Profiles and their
  // pictures are not touched.
  for (const std::string& name : pictures) uploads.Remove(name);
}

}  // namespace devserver
