/*
 * Runs the board screen against a test server whose posts, refusals and delays each test arranges,
 * then compares the rows on screen with the posts in the order they were made. The fixture keeps
 * the number of each post it makes in `posted`, so a test can name posts by age rather than by
 * server number. Every test signs in and gives the learner a profile before the board opens.
 * Paging is checked by a table whose steps build on each other within a case; the other tests
 * cover a refused like, the length limit, picture choice and closing during a load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devserver/ReplyRules.h"
#include "engine/device/Screen.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkGroup.h"
#include "lobby/UITalkItemMoreManager.h"
#include "lobby/UITalkMoreTab.h"
#include "ui/Lt.h"
#include "tests/e2e/BoardLobbyTest.h"

namespace {


// Public, so that the table's steps can drive it.
class StudyTalkBoardTest : public apptest::BoardLobbyTest {
 public:
  using AppBackendTest::AlertShown;
  using AppBackendTest::AlertText;
  using AppBackendTest::StepUntilReal;
  using AppBackendTest::Tap;
  using AppBackendTest::TapAlertYes;
  using BoardLobbyTest::board;
  using BoardLobbyTest::PullDown;
  using BoardLobbyTest::Refresh;
  using BoardLobbyTest::Settled;
  using BoardLobbyTest::HideAsAuthor;

  void SetUp() override {
    BoardLobbyTest::SetUp();
    posted.clear();
  }
  // Adds to what is already there, so a second call continues the numbering. After
  // `SeedPosts(20)`, `SeedPosts(4, 1)` makes posts 21 to 24, and the table expects the hidden one
  // to be 21, the oldest of its batch.
  void SeedPosts(int count, int hidden = 0) {
    for (std::int64_t seq : server->backend().community().Seed(kCourse, count, 0, hidden))
      posted.push_back(static_cast<int>(seq));
  }
  // The posts numbered first..last in the order they were made (1 is the oldest).
  std::vector<int> Posts(int first, int last) const {
    // Both ends are included and count from 1: `Posts(16, 25)` reads indexes 15 to 24, ten posts.
    // `first` must be at least 1 and `last` at most the size of `posted`, as neither is checked.
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(posted[static_cast<std::size_t>(i - 1)]);
    return out;
  }
  // The next page request answers with a failing code (the server's own message is shown).
  void FailNextList() { FailNext("/asp/Quendle/CommunityList"); }
  // Add the rule just before the action meant to fail, or an earlier request on the same path
  // meets it. The message has to match the one `Dismiss` expects.
  void FailNext(const std::string& path) {
    devserver::ReplyRule rule;
    rule.path = path;
    rule.action = devserver::ReplyRule::Action::ResultCode;
    rule.resultCode = 3000;
    rule.message = "The board is busy.";
    server->AddRule(rule);
  }
  // Sends the request directly instead of through the board's buttons, so it also works in a
  // case's setup, before the board is open. The learner must already be signed in for the post to
  // be their own.
  void PostOwnPicture() {
    auto reply = Send<SC_CommunityWrite>(std::make_shared<CS_CommunityWrite>(kCourse, "", WritePng("post.png", 20, 10), 0));
    ASSERT_TRUE(reply);
    posted.push_back(reply->boardSeq);
  }
  // A post with no row gives false just like a visible one, so expecting true also proves that the
  // row is on the board.
  bool RowDeleted(int seq) {
    for (const auto& row : board()->outItems())
      if (row && row->boardSeq() == seq) return row->goDelMessage->activeSelf();
    return false;
  }
  float ContentY() { return board()->itemParent->transform()->localPosition().y; }
  // The scroll offset at which the list rests on its last row: content 900 high in a viewport of
  // 600 gives 300. Content shorter than the viewport cannot scroll, hence the floor of 0.
  float BottomY() {
    auto* content = board()->itemParent->GetComponent<engine::RectTransform>();
    return std::max(0.0f, content->rect().height - board()->viewportRect->rect().height);
  }

  // Oldest first. It has to be emptied whenever the server's posts are reset, or the positions
  // used by the table point at the wrong posts.
  std::vector<int> posted;
  std::string userNo;
};

enum class At { Any, Top, Bottom };

// One action and the state expected after it. A null `act` opens the board, and `At::Any` leaves
// the scroll position unchecked.
struct Step {
  const char* what;
  std::function<void(StudyTalkBoardTest&)> act;
  int first, last;  // the posts shown afterwards, by the order they were made (0, 0: none)
  int curPage;
  At at = At::Any;
  bool toast = false;   // the refresh toast shows
  int deleted = 0;      // a post shown as its deleted line, by order made
};

// A null `setup` leaves the course without posts.
struct Case {
  const char* name;
  std::function<void(StudyTalkBoardTest&)> setup;
  std::vector<Step> steps;
};

void PullStep(StudyTalkBoardTest& t) { t.PullDown(); }
// An ASSERT in a helper ends only that helper; the test records the failure and carries on with
// the checks after the step.
void RefreshStep(StudyTalkBoardTest& t) { ASSERT_TRUE(t.Refresh()); }
// Needs a request made to fail by `FailNext`. The final wait lets the board finish with the
// failure before the caller looks at it.
void Dismiss(StudyTalkBoardTest& t) {
  ASSERT_TRUE(t.StepUntilReal([&] { return t.AlertShown(); }));
  EXPECT_EQ(t.AlertText(), "The board is busy.");
  ASSERT_TRUE(t.TapAlertYes());
  t.StepUntilReal([&] { return t.Settled(); });
}

// Pages of the board as the learner pulls and refreshes: which posts are on it, in which order,
// where the list rests and which page the next pull-down asks for.
TEST_F(StudyTalkBoardTest, PagingKeepsTheNewestAndUndoesWhatFailed) {
  // Pages hold ten posts, newest first: 25 posts open as 16 to 25, then 6 to 25, then 1 to 25 with
  // page 3 holding only five. In the sliding case five new posts make page 2 run from 11 to 20; 16
  // to 20 are already shown, so only 11 to 15 are added, and 26 to 30 stay unseen until a refresh.
  const std::vector<Case> cases = {
      {"pull-downs grow the board, a refresh brings it back to ten",
       [](StudyTalkBoardTest& t) { t.SeedPosts(25); },
       {{"open", nullptr, 16, 25, 1, At::Bottom},
        {"pull", PullStep, 6, 25, 2, At::Top},
        {"pull", PullStep, 1, 25, 3, At::Top},
        {"pull past the oldest", PullStep, 1, 25, 3},
        {"refresh", RefreshStep, 16, 25, 1, At::Bottom, true}}},
      {"a failed pull-down is asked for again; a failed refresh shows no toast",
       [](StudyTalkBoardTest& t) { t.SeedPosts(25); },
       {{"open", nullptr, 16, 25, 1},
        {"pull fails", [](StudyTalkBoardTest& t) { t.FailNextList(); t.PullDown(); Dismiss(t); }, 16, 25, 1},
        {"pull again", PullStep, 6, 25, 2},
        {"refresh fails", [](StudyTalkBoardTest& t) {
           // After the failure the rows loaded so far stay, 6 to 25, but the page count is back at
           // 1.
           t.FailNextList();
           ASSERT_TRUE(t.Tap(t.board()->btnUpdateCommunity->gameObject()));
           Dismiss(t);
         }, 6, 25, 1}}},
      {"an empty board asks for its first page again (a pull-down of an earlier opening is forgotten)",
       nullptr,
       {{"open", nullptr, 0, 0, 0},
        {"pull on nothing", PullStep, 0, 0, 0},
        {"three posts arrive, pull", [](StudyTalkBoardTest& t) { t.SeedPosts(3); t.PullDown(); }, 1, 3, 1}}},
      {"posts that slid onto the next page are not shown twice",
       [](StudyTalkBoardTest& t) { t.SeedPosts(25); },
       {{"open", nullptr, 16, 25, 1},
        {"five new posts, pull", [](StudyTalkBoardTest& t) { t.SeedPosts(5); t.PullDown(); }, 11, 25, 2}}},
      {"a post hidden since is shown as its deleted line on refresh",
       [](StudyTalkBoardTest& t) {
         // 20 posts, then 4 with one hidden, then the learner's own make 25, so the open board
         // starts at 16 and covers both the hidden post 21 and the learner's post 25.
         t.SeedPosts(20);
         t.SeedPosts(4, 1);
         t.PostOwnPicture();
       },
       {{"open", nullptr, 16, 25, 1, At::Bottom, false, 21},
        {"the learner's own newest is hidden, refresh", [](StudyTalkBoardTest& t) {
           ASSERT_TRUE(t.HideAsAuthor(t.userNo, t.posted.back()));
           ASSERT_TRUE(t.Refresh());
         }, 16, 25, 1, At::Bottom, true, 25}}},
  };
  // Signing in comes before the loop because a setup posts as this learner and a step hides with
  // `userNo`, which is read only when the step runs.
  userNo = EnterAsMember("pager@example.com");
  ASSERT_FALSE(userNo.empty());
  ASSERT_TRUE(GiveProfile("Pager"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->backend().community().Reset(kCourse);
    posted.clear();
    if (c.setup) c.setup(*this);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      if (step.act) {
        step.act(*this);
      } else {
        ASSERT_TRUE(OpenBoard());
      }
      StepFramesReal(3);
      // A `first` of 0 must not reach `Posts`, which would look up index -1.
      EXPECT_EQ(Shown(), step.first ? Posts(step.first, step.last) : std::vector<int>{});
      EXPECT_EQ(board()->curPage(), step.curPage);
      if (step.at == At::Top) EXPECT_FLOAT_EQ(ContentY(), 0);
      if (step.at == At::Bottom) EXPECT_NEAR(ContentY(), BottomY(), 0.5f);
      // Checked on every step, so a toast that shows without a successful refresh fails too.
      EXPECT_EQ(board()->toastGroup->gameObject()->activeSelf(), step.toast);
      if (step.deleted) EXPECT_TRUE(RowDeleted(posted[static_cast<std::size_t>(step.deleted - 1)]));
      StepSeconds(3);  // the toast goes
    }
    // The same board object serves the next case, so page state left over from this one would show
    // there. The empty-board case relies on following a case that pulled down.
    board()->Close();
    StepFramesReal(2);
    EXPECT_TRUE(NothingHeld());
  }
}

// A like the server did not take leaves the toggle as it was, and putting it back sends nothing.
TEST_F(StudyTalkBoardTest, AFailedLikeIsPutBack) {
  userNo = EnterAsMember("liker@example.com");
  ASSERT_FALSE(userNo.empty());
  ASSERT_TRUE(GiveProfile("Liker"));
  SeedPosts(3);
  ASSERT_TRUE(OpenBoard());
  StepFramesReal(3);
  // Rows run from oldest to newest, so the last one is the newest post.
  UIStudyTalkItem* row = board()->outItems().back().get();
  UITalkGroup* bubble = row->curGroup();
  const std::string likePath = "/asp/Quendle/AddEmpathy";

  ASSERT_TRUE(Tap(bubble->btnMore->gameObject()));
  // The like toggle belongs to the menu the tap opened, so it can be fetched only once that menu
  // exists.
  ASSERT_TRUE(bubble->curMore());
  UICToggle* like = bubble->curMore()->tglEmpathy.get();
  FailNext(likePath);
  ASSERT_TRUE(Tap(like->gameObject()));
  Dismiss(*this);
  EXPECT_FALSE(like->isOn()) << "the toggle shows the like was not taken";
  // The single request is the tap itself. If resetting the toggle acted like another tap, the
  // count would be 2.
  EXPECT_EQ(server->RequestCount(likePath), 1u) << "putting it back sent nothing";
  EXPECT_FALSE(bubble->goEmpathy->activeSelf());
  EXPECT_EQ(row->verticalLayoutGroup->padding().bottom, 0);

  // Tapped again, it goes through and closes the menu.
  ASSERT_TRUE(Tap(like->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && bubble->goEmpathy->activeSelf(); }));
  EXPECT_EQ(bubble->lbEmpathy->text(), "1");
  // The count runs on from the refused try: one failed, one accepted.
  EXPECT_EQ(server->RequestCount(likePath), 2u);
  EXPECT_EQ(board()->uiMoreManager->uiItem(), nullptr);
  EXPECT_TRUE(board()->scvTalk->enabled());
  EXPECT_TRUE(NothingHeld());
}

// A post of 351 characters is refused with the limit in its text; 350 go out.
TEST_F(StudyTalkBoardTest, PostsAreLimitedTo350Characters) {
  userNo = EnterAsMember("writer@example.com");
  ASSERT_FALSE(userNo.empty());
  ASSERT_TRUE(GiveProfile("Writer"));
  ASSERT_TRUE(OpenBoard());
  const std::string writePath = "/asp/Quendle/CommunityWrite";
  std::string text;
  // Alternates one-byte and three-byte characters in UTF-8: 175 of each make 350 characters but
  // 700 bytes, so a limit counted in bytes would refuse this text.
  for (int i = 0; i < 350; ++i) text += i % 2 ? "가" : "a";  // characters, not bytes, count
  auto* input = board()->inpMessage.get();

  input->SetText(text + "b");
  ASSERT_TRUE(Tap(board()->btnSendMessage->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return AlertShown(); }));
  EXPECT_EQ(AlertText(), Lt::text("NOTICE_CHARACTER", 350));
  // Comparing with `Lt::text` alone would also pass if the number were missing from both sides.
  EXPECT_NE(AlertText().find("350"), std::string::npos);
  ASSERT_TRUE(TapAlertYes());
  EXPECT_EQ(server->RequestCount(writePath), 0u);
  EXPECT_EQ(input->text(), text + "b") << "the text stays for the learner to shorten";

  input->SetText(text);
  ASSERT_TRUE(Tap(board()->btnSendMessage->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && !board()->outItems().empty(); }));
  EXPECT_EQ(server->RequestCount(writePath), 1u);
  EXPECT_EQ(board()->outItems().back()->data()->contents, text);
  EXPECT_EQ(input->text(), "");

  // An answer to it quotes one line of it, cut three characters short, with "...".
  const std::shared_ptr<StudyTalkData> longPost = board()->outItems().back()->data();
  // Starts the send routine directly with the post to answer, without going through the menu.
  // `longPost` shares ownership of the data, so it can still be compared at the end whatever
  // happens to its row.
  board()->StartRoutine(UIStudyTalk::CoSendMessage(engine::Ref<UIStudyTalk>(board()), longPost, "short answer"));
  // The long post is the last row until the answer arrives; `isReply` tells the two apart.
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && board()->outItems().back()->data()->isReply; }));
  UITalkGroup* answer = board()->outItems().back()->curGroup();
  // The quote is shortened by a routine of its own, so its label is final only after that has
  // stopped.
  ASSERT_TRUE(StepUntilReal([&] { return !answer->isQuoteRunning(); }));
  StepFramesReal(2);
  const std::string quote = answer->lbTargetMsg->text();
  // Stops here on a shorter quote, since `size() - 3` would wrap around below.
  ASSERT_GT(quote.size(), 3u);
  EXPECT_EQ(quote.substr(quote.size() - 3), "...");
  const std::string kept = quote.substr(0, quote.size() - 3);
  EXPECT_EQ(text.rfind(kept, 0), 0u) << "the quote keeps the start of the post: " << quote;
  EXPECT_LT(kept.size(), text.size());
  EXPECT_EQ(answer->lbTargetMsg->layout().lines().size(), 1u);
  EXPECT_EQ(longPost->contents, text) << "answering leaves the post as it was";
  EXPECT_TRUE(NothingHeld());
}

// Only a file that can be read goes out as a picture post.
TEST_F(StudyTalkBoardTest, OnlyAReadablePictureFileIsPosted) {
  userNo = EnterAsMember("snapper@example.com");
  ASSERT_FALSE(userNo.empty());
  ASSERT_TRUE(GiveProfile("Snapper"));
  ASSERT_TRUE(OpenBoard());
  const std::string writePath = "/asp/Quendle/CommunityWrite";
  const std::string folder = (dataDir() / "pictures").string();
  std::filesystem::create_directories(folder);
  // Two unreadable choices: a path where nothing exists, and one that exists but is a folder.
  for (const std::string& path : {(dataDir() / "missing.png").string(), folder}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Tap(board()->btnGallery->gameObject()));
    AnswerGallery(path);
    StepUntilReal([&] { return Settled(); });
    EXPECT_EQ(server->RequestCount(writePath), 0u);
    EXPECT_TRUE(board()->outItems().empty());
  }
  // At least one warning for each of the two refused paths.
  EXPECT_GE(log_->Count(engine::LogType::Warning), 2);
  ASSERT_TRUE(Tap(board()->btnGallery->gameObject()));
  AnswerGallery(WritePng("real.png", 12, 12));
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && !board()->outItems().empty(); }));
  EXPECT_EQ(server->RequestCount(writePath), 1u);
  EXPECT_TRUE(NothingHeld());
}

// A board closed while its first page is on its way shows nothing of it, and the screen is
// landscape again.
TEST_F(StudyTalkBoardTest, ClosingWhileAPageLoadsLeavesNothing) {
  userNo = EnterAsMember("closer@example.com");
  ASSERT_FALSE(userNo.empty());
  ASSERT_TRUE(GiveProfile("Closer"));
  SeedPosts(5);
  server->DelayReplies(std::chrono::milliseconds(400), "/asp/Quendle/CommunityList", 2);
  menu()->OpenCommunity(kCourse);
  // Stops waiting while the board is still busy, so that `Close` comes before the delayed reply.
  ASSERT_TRUE(StepUntilReal([&] { return board()->getProfile() && board()->isBusy(); }));
  // Without portrait here, the landscape check after closing would prove nothing.
  ASSERT_TRUE(engine::Screen::isPortrait());
  board()->Close();
  StepFramesReal(2);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(board()->scaler->referenceResolution(), (engine::Vector2{1280, 720}));
  // Runs frames for twice the 400 ms delay, so the late reply has time to arrive. Checked at once,
  // the board would be empty merely because nothing had come yet.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < until) StepFramesReal(1);
  EXPECT_TRUE(board()->outItems().empty());
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(NothingHeld());
}

}  // namespace
