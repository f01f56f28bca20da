/*
 * Plays one long conversation on a book's study board through the app's own screens, with a server
 * whose accounts and stored posts the test can reach directly. Learner A makes a profile, reads
 * the notices and posts a text and a picture; after a relaunch learner B likes, answers and
 * reports; after another relaunch A deletes the text post. The fixture's helpers find rows, type
 * and tap, while the test waits for the board to settle before it reads a result. Each section
 * builds on the posts and accounts left by earlier ones, so their order matters. Post numbers
 * carry over a relaunch, widget pointers do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/RectTransformUtility.h"
#include "engine/testing/UiInput.h"
#include "lobby/UICommunityNoticeItem.h"
#include "lobby/UIPicturePopup.h"
#include "lobby/UIProfile.h"
#include "lobby/UIReply.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkGroup.h"
#include "lobby/UITalkItemMoreManager.h"
#include "lobby/UITalkMoreTab.h"
#include "platform/NativeMessages.h"
#include "tests/e2e/BoardLobbyTest.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace {

// Mixes a web address, text that looks like markup, and characters that are special in URLs and
// forms. It is compared as drawn, as quoted and as stored, so a layer that strips the tags,
// escapes the & or turns the + into a space breaks a comparison.
constexpr const char* kTyped = "see www.example.com <b>hi</b> & 100% +1";

class StudyTalkTest : public apptest::BoardLobbyTest {
 protected:
  UIProfile* editor() { return board()->uiProfile.get(); }
  // Null counts as not shown. It asks activeInHierarchy, so a widget that is active itself under a
  // hidden parent is not shown either; the activeSelf checks in the test ask about the one object
  // alone.
  bool Shows(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Replaces what the field holds: the tap gives it the focus, then one backspace goes out per
  // byte of the present text, then the new text. A field holding "abc" gets three backspaces
  // first. False when there is no InputField or the tap fails.
  bool TypeIn(engine::Component* field, const std::string& text) {
    auto* input = field->GetComponent<engine::InputField>();
    if (!input || !Tap(field->gameObject())) return false;
    engine::testing::Type(std::string(input->text().size(), '\b') + text);
    return true;
  }
  // Downloads the first book when it is not on the device, opens its page and taps its board
  // button.
  bool OpenBoardFromShelf() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (cover->goDown->activeSelf() && !Download(cover)) return false;
    if (!Tap(cover->btnCover->gameObject())) return false;
    // The page object can be active before its units are in, so both are awaited.
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return false;
    // The outcome of this wait is not returned. If the page is still busy when it ends, the tap
    // below decides what the caller sees.
    StepUntilReal([&] { return !page()->isShortCutRunning() && !OverlayUp(); });
    return Tap(page()->btnStudyTalk->gameObject());
  }
  // Finds a loaded row by the server's post number; null when the post is not on a page loaded so
  // far. The pointer is borrowed from the board, so look it up again after a relaunch.
  UIStudyTalkItem* Row(int seq) {
    for (const auto& row : board()->outItems())
      if (row && row->boardSeq() == seq) return row.get();
    return nullptr;
  }
  // Rows run from oldest to newest, so a post just sent ends up at the back.
  UIStudyTalkItem* LastRow() { return board()->outItems().empty() ? nullptr : board()->outItems().back().get(); }
  // Taps the label's first link where it is drawn.
  bool TapLink(engine::Text* label) {
    // Brings the layout up to date first, so the rectangle and the link positions are those of the
    // text now shown.
    engine::Canvas::ForceUpdateCanvases();
    auto* rect = label->GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->rect();
    // Probes a grid of points 2 units apart, starting 1 unit inside the edges, and clicks the
    // first one that lies on link 0. A label of 100 by 20 gives at most 50 × 10 = 500 probes.
    // False when no probe meets the link.
    for (float y = r.yMin() + 1; y < r.yMax(); y += 2)
      for (float x = r.xMin() + 1; x < r.xMax(); x += 2) {
        const engine::Vector2 p = engine::RectTransformUtility::LocalPointToScreenPoint(rect, {x, y});
        if (label->FindIntersectingLink(p) == 0) return engine::testing::ClickAt(p);
      }
    return false;
  }
  std::string StoredContents(int seq) {
    const engine::json::Value list = server->backend().community().List(kCourse);
    for (std::size_t i = 0; i < list.Size(); ++i)
      if (const auto* s = list[i].Find("seq"); s && static_cast<int>(s->AsNumber()) == seq)
        if (const auto* c = list[i].Find("contents")) return std::string(c->StoredText());
    return "<none>";
  }
  int OpenCount(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 can match at the very start only, so this is a prefix test; each match
    // adds 1.
    for (const std::string& url : engine::Application::openedURLs()) n += url.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(StudyTalkTest, TwoLearnersTalkOnTheBoardOfTheirBook) {
  // The list of opened URLs is static and may hold entries from earlier in the process; the exact
  // count of one below needs it empty.
  engine::Application::ClearOpenedURLs();
  const std::vector<std::int64_t> seeded = server->backend().community().Seed(kCourse, 25, 1, 1);
  // Post numbers by age, counted from 1: seq(1) is the oldest, seeded[0], and seq(25) the newest,
  // seeded[24].
  auto seq = [&](int n) { return static_cast<int>(seeded[static_cast<std::size_t>(n - 1)]); };
  const std::string userA = server->accounts().AddEmailAccount("talker.a@example.com", kPassword, 1);
  ASSERT_TRUE(SignInAsMember("talker.a@example.com", kPassword));
  ASSERT_EQ(menu()->uiBookCoverList()[0]->bookCover().courseId, kCourse);

  // No board profile yet: the board turns to portrait and opens the editor first.
  ASSERT_TRUE(OpenBoardFromShelf());
  ASSERT_TRUE(StepUntilReal([&] { return Shows(editor()) && !OverlayUp(); }));
  EXPECT_TRUE(engine::Screen::isPortrait());
  EXPECT_EQ(board()->scaler->referenceResolution(), (engine::Vector2{720, 1280}));
  EXPECT_TRUE(board()->outItems().empty()) << "no page before a profile";
  // Seventeen letters go in and sixteen stay: the field cuts the final "q".
  ASSERT_TRUE(TypeIn(editor()->inpNick.get(), "abcdefghijklmnopq"));
  EXPECT_EQ(editor()->inpNick->text(), "abcdefghijklmnop");
  ASSERT_TRUE(Tap(editor()->tglDefWoman->gameObject()));
  ASSERT_TRUE(Tap(editor()->btnEnter->gameObject()));
  // The notices are awaited as well as the posts, since the strip checks below need them in place.
  ASSERT_TRUE(StepUntilReal([&] { return board()->loaded() && Settled() && !board()->noticeItems().empty(); }));
  EXPECT_FALSE(Shows(editor()));

  // The ten newest, oldest on top, the list at its bottom.
  StepFramesReal(3);
  std::vector<int> newest;
  for (int n = 16; n <= 25; ++n) newest.push_back(seq(n));
  EXPECT_EQ(Shown(), newest);
  auto* content = board()->itemParent->GetComponent<engine::RectTransform>();
  EXPECT_GT(content->rect().height, board()->viewportRect->rect().height);
  // Scrolled to the end, the content is shifted by what does not fit: 1,500 units in a view of
  // 1,000 would sit at y = 500.
  EXPECT_NEAR(content->localPosition().y, content->rect().height - board()->viewportRect->rect().height, 0.5f);
  EXPECT_EQ(board()->lbTitle->text(), menu()->uiBookCoverList()[0]->bookCover().name);
  ASSERT_TRUE(board()->imgProfile->sprite());
  EXPECT_EQ(board()->imgProfile->sprite(), board()->GetSprite("ic_w"));

  // The notice strip rests two seconds, moves one notice in half a second, and wraps after the
  // last without a jump.
  engine::Transform* strip = board()->noticeParent->transform();
  // A copy taken before the strip reorders its children, so notices[2] still names the last notice
  // after the wrap.
  const std::vector<engine::Ref<UICommunityNoticeItem>> notices = board()->noticeItems();
  ASSERT_EQ(notices.size(), 3u);
  const float start = strip->localPosition().y;
  // Elapsed time from here is 1.8, 2.6, 5.1, 7.1 and 7.6 s. Moves run at about 2.0–2.5, 4.5–5.0
  // and 7.0–7.5 s, so the first check falls in a rest, the next two just after a move, the fourth
  // inside the wrapping move and the last after it. The small margins absorb frames already run.
  StepSeconds(1.8);
  EXPECT_FLOAT_EQ(strip->localPosition().y, start);
  StepSeconds(0.8);
  EXPECT_NEAR(strip->localPosition().y, start + 64, 0.5f);
  StepSeconds(2.5);
  EXPECT_NEAR(strip->localPosition().y, start + 128, 0.5f);
  StepSeconds(2.0);
  EXPECT_EQ(strip->GetChild(0)->gameObject(), notices[2]->gameObject()) << "the last notice went to the top";
  // The strip is in mid-move here, so its place is held to a range of one notice height, 64,
  // instead of an exact value.
  EXPECT_GE(strip->localPosition().y, start);
  EXPECT_LE(strip->localPosition().y, start + 64);
  StepSeconds(0.5);
  EXPECT_NEAR(strip->localPosition().y, start + 64, 0.5f) << "the first notice is back in view";

  // A notice opens its page on the web.
  ASSERT_TRUE(engine::testing::ClickAt(engine::testing::ScreenCenterOf(strip->parent()->gameObject())));
  ASSERT_EQ(OpenCount("https://"), 1);
  const std::string noticePage = engine::Application::openedURLs().back();
  EXPECT_NE(noticePage.find("/board/notice?notice_id="), std::string::npos) << noticePage;
  EXPECT_NE(noticePage.find("&user_no=" + userA), std::string::npos) << noticePage;
  EXPECT_FALSE(board()->goNew->activeSelf());

  // Pull-downs bring the older pages, then nothing more; a refresh goes back to ten.
  PullDown();
  // Pages hold ten: 10 + 10 = 20, then the five left make 25, and a third pull finds nothing to
  // add.
  EXPECT_EQ(board()->outItems().size(), 20u);
  PullDown();
  EXPECT_EQ(board()->outItems().size(), 25u);
  ASSERT_TRUE(Row(seq(2)));
  EXPECT_TRUE(Row(seq(2))->goDelMessage->activeSelf()) << "the hidden post is its deleted line";
  EXPECT_EQ(Row(seq(2))->lbDeleteMsg->text(), Lt::text("HIDDEN_STUDY_TALK"));
  ASSERT_TRUE(Row(seq(1)));
  EXPECT_TRUE(Shows(Row(seq(1))->curGroup()->imgPicture.get())) << "the picture post shows its picture";
  PullDown();
  EXPECT_EQ(board()->outItems().size(), 25u);
  ASSERT_TRUE(Refresh());
  EXPECT_EQ(Shown(), newest);
  EXPECT_TRUE(board()->toastGroup->gameObject()->activeSelf());
  EXPECT_EQ(board()->lbToastMessage->text(), Lt::text("UPDATE_STUDY_TALK"));

  // A text post shows as typed, its link coloured and tappable, and is stored as typed.
  ASSERT_TRUE(TypeIn(board()->inpMessage.get(), kTyped));
  ASSERT_TRUE(Tap(board()->btnSendMessage->gameObject()));
  // isMine tells the new row from the seeded post that was last until now; A's account was made
  // after the seeding.
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && LastRow() && LastRow()->data()->isMine; }));
  StepFramesReal(3);
  UIStudyTalkItem* textRow = LastRow();
  // Kept because the number still finds this post after the relaunches, when textRow is gone.
  const int textSeq = textRow->boardSeq();
  UITalkGroup* mine = textRow->curGroup();
  ASSERT_EQ(mine, textRow->uiMine.get());
  // Compares the characters as drawn: the <b> tags must appear as text, and the colouring of the
  // link must add none.
  EXPECT_EQ(mine->lbMsg->parsedText().PlainTextUtf8(), kTyped);
  ASSERT_EQ(mine->lbMsg->linkInfo().size(), 1u);
  EXPECT_EQ(mine->lbMsg->linkInfo()[0].text, "www.example.com");
  EXPECT_EQ(board()->inpMessage->text(), "") << "the input is emptied";
  EXPECT_EQ(StoredContents(textSeq), kTyped);
  ASSERT_TRUE(TapLink(mine->lbMsg.get()));
  EXPECT_EQ(engine::Application::openedURLs().back(), "http://www.example.com");
  EXPECT_EQ(board()->outItems().size(), 10u) << "the oldest row made room";

  // A gallery picture is posted and opens 680 wide.
  const std::string wide = WritePng("wide.png", 40, 20);
  ASSERT_TRUE(Tap(board()->btnGallery->gameObject()));
  AnswerGallery(wide);
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && LastRow() && LastRow()->data()->imagePath == wide; }));
  UIStudyTalkItem* pictureRow = LastRow();
  const int pictureSeq = pictureRow->boardSeq();
  ASSERT_TRUE(StepUntilReal([&] { return Shows(pictureRow->curGroup()->imgPicture.get()) && !OverlayUp(); }));
  StepFramesReal(3);  // the list settles at its end once the picture is in
  ASSERT_TRUE(Tap(pictureRow->curGroup()->imgPicture->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return Shows(board()->uiPicture.get()) && !OverlayUp(); }));
  EXPECT_FLOAT_EQ(board()->uiPicture->imgPicture->rectTransform()->sizeDelta().x, 680);
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(Shows(board()->uiPicture.get()));
  EXPECT_TRUE(Shows(board())) << "back closed only the picture";

  // Learner B on a device with no saved data; the board went with the last run, and so did
  // its portrait.
  ASSERT_TRUE(Relaunch(10, true));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  server->accounts().AddEmailAccount("talker.b@example.com", kPassword, 1);
  ASSERT_TRUE(SignInOnLoginPage("talker.b@example.com", kPassword));
  ASSERT_TRUE(OpenBoardFromShelf());
  ASSERT_TRUE(StepUntilReal([&] { return Shows(editor()) && !OverlayUp(); }));
  // A nickname that looks like markup; A's board is checked for it further down.
  ASSERT_TRUE(TypeIn(editor()->inpNick.get(), "<i>Bee</i>"));
  ASSERT_TRUE(Tap(editor()->tglCustom->gameObject()));
  AnswerGallery(WritePng("bee.png", 30, 30));
  ASSERT_TRUE(StepUntilReal([&] { return !OverlayUp(); }));
  ASSERT_TRUE(Tap(editor()->btnEnter->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return board()->loaded() && Settled(); }));
  EXPECT_EQ(board()->getProfile()->state, ProfileState::Custom);
  StepFramesReal(3);

  // A's posts on the left with A's name and picture.
  UIStudyTalkItem* aText = Row(textSeq);
  // Still on the first page of ten: eight seeded posts, then A's text and picture.
  ASSERT_TRUE(aText);
  UITalkGroup* other = aText->curGroup();
  ASSERT_EQ(other, aText->uiOther.get());
  EXPECT_EQ(other->lbName->text(), "abcdefghijklmnop");
  EXPECT_EQ(other->imgProfile->sprite(), board()->GetSprite("ic_w"));
  EXPECT_EQ(other->lbMsg->parsedText().PlainTextUtf8(), kTyped);

  // A like: badge 1 and the room under the bubble for it.
  ASSERT_TRUE(Tap(other->btnMore->gameObject()));
  ASSERT_TRUE(other->curMore() && Shows(other->curMore()));
  EXPECT_FALSE(board()->scvTalk->enabled()) << "the list holds still under an open menu";
  UITalkMoreTab* tab = other->curMore();
  // Above a bubble in the lower half of the screen, drawn and touched over the board.
  const bool lowerHalf = engine::testing::ScreenCenterOf(aText->gameObject()).y < engine::Canvas::screenHeight() / 2.0f;
  EXPECT_EQ(tab, lowerHalf ? other->uiTopMore.get() : other->uiBottomMore.get());
  // The tab carries a canvas of its own while open, which sorts it above the board; once it is
  // hidden, the canvas is expected to be gone.
  ASSERT_TRUE(tab->GetComponent<engine::Canvas>());
  EXPECT_EQ(tab->GetComponent<engine::Canvas>()->sortingLayerName(), "Popup");
  EXPECT_EQ(tab->GetComponent<engine::Canvas>()->sortingOrder(), 20);
  EXPECT_FALSE(tab->btnDelete->gameObject()->activeSelf()) << "no delete on another's post";
  EXPECT_TRUE(tab->btnDeclare->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(tab->tglEmpathy->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && other->goEmpathy->activeSelf(); }));
  EXPECT_EQ(other->lbEmpathy->text(), "1");
  // The row keeps 50 units free below the bubble for the badge; the same padding must be 0 once
  // the post is deleted.
  EXPECT_EQ(aText->verticalLayoutGroup->padding().bottom, 50);
  EXPECT_FALSE(Shows(tab)) << "a like closes the menu";
  EXPECT_FALSE(tab->GetComponent<engine::Canvas>()) << "a hidden tab gives its canvas back";
  EXPECT_TRUE(board()->scvTalk->enabled());
  EXPECT_EQ(board()->uiMoreManager->uiItem(), nullptr);

  // A reply quotes A's name and text.
  ASSERT_TRUE(Tap(other->btnMore->gameObject()));
  ASSERT_TRUE(Tap(other->curMore()->btnReply->gameObject()));
  ASSERT_TRUE(Shows(board()->uiReply.get()));
  EXPECT_EQ(board()->uiReply->lbTargetName->text(), Lt::text("REPLY_TO_USER", "abcdefghijklmnop"));
  EXPECT_EQ(board()->uiReply->lbTargetMessage->text(), kTyped);
  ASSERT_TRUE(TypeIn(board()->uiReply->inpMessage.get(), "me too"));
  ASSERT_TRUE(Tap(board()->uiReply->btnReply->gameObject()));
  // The last row so far is A's picture, which is no reply, so isReply marks the arrival of the
  // answer.
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && LastRow() && LastRow()->data()->isReply; }));
  StepFramesReal(3);
  UITalkGroup* answer = LastRow()->curGroup();
  EXPECT_EQ(answer->lbTargetName->text(), Lt::text("REPLY_TO_USER", "abcdefghijklmnop"));
  EXPECT_EQ(answer->lbTargetMsg->text(), kTyped);
  EXPECT_EQ(answer->lbReply->text(), "me too");
  EXPECT_FALSE(Shows(answer->lbMsg.get()));
  EXPECT_EQ(other->lbMsg->parsedText().PlainTextUtf8(), kTyped) << "the answered post is unchanged";
  // The menu's tap-outside area is still up; a tap anywhere closes it.
  ASSERT_TRUE(Shows(board()->uiMoreManager.get()));
  // Must be closed before the next step, or the outside area would take the tap meant for the
  // picture's more button.
  ASSERT_TRUE(Tap(board()->uiMoreManager->btnOutside->gameObject()));
  EXPECT_FALSE(Shows(board()->uiMoreManager.get()));

  // A report: its toast, and the bubble loses its more button.
  UIStudyTalkItem* aPicture = Row(pictureSeq);
  ASSERT_TRUE(aPicture);
  UITalkGroup* reported = aPicture->curGroup();
  ASSERT_TRUE(Tap(reported->btnMore->gameObject()));
  ASSERT_TRUE(Tap(reported->curMore()->btnDeclare->gameObject()));
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), Lt::text("REAL_DECLARE"));
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && board()->toastGroup->gameObject()->activeSelf(); }));
  EXPECT_EQ(board()->lbToastMessage->text(), Lt::text("SUCCESS_DECARE"));
  EXPECT_FALSE(reported->btnMore->gameObject()->activeSelf());
  EXPECT_FALSE(Shows(board()->uiMoreManager.get()));

  // The backend refuses a hide of A's post sent straight from B.
  EXPECT_FALSE(Send<SC_CommunityHidden>(std::make_shared<CS_CommunityHidden>(textSeq, true)));
  if (AlertShown()) ASSERT_TRUE(TapAlertYes());
  EXPECT_EQ(StoredContents(textSeq), kTyped);

  // A again: deleting an own post leaves its deleted line and a toast.
  ASSERT_TRUE(Relaunch(10, true));
  ASSERT_TRUE(SignInOnLoginPage("talker.a@example.com", kPassword));
  ASSERT_TRUE(OpenBoardFromShelf());
  // No editor step this time: A's profile comes from the server although the device data was
  // cleared.
  ASSERT_TRUE(StepUntilReal([&] { return board()->loaded() && Settled(); }));
  StepFramesReal(3);
  // B's answer, on A's board, shows B's nickname as typed.
  UIStudyTalkItem* answerOnA = LastRow();
  ASSERT_TRUE(answerOnA && answerOnA->data()->isReply);
  EXPECT_EQ(answerOnA->curGroup()->lbName->parsedText().PlainTextUtf8(), "<i>Bee</i>");
  EXPECT_EQ(answerOnA->curGroup()->lbTargetMsg->parsedText().PlainTextUtf8(), kTyped);
  UIStudyTalkItem* own = Row(textSeq);
  ASSERT_TRUE(own);
  // The same post B saw in uiOther is drawn in uiMine for its author.
  ASSERT_EQ(own->curGroup(), own->uiMine.get());
  ASSERT_TRUE(Tap(own->curGroup()->btnMore->gameObject()));
  UITalkMoreTab* ownTab = own->curGroup()->curMore();
  ASSERT_TRUE(ownTab);
  EXPECT_FALSE(ownTab->btnDeclare->gameObject()->activeSelf()) << "no report on one's own post";
  ASSERT_TRUE(Tap(ownTab->btnDelete->gameObject()));
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), Lt::text("REAL_DELETE"));
  ASSERT_TRUE(TapAlertYes());
  // A deleted post keeps its row and shows the deleted line in it, so own stays in use for the
  // checks below.
  ASSERT_TRUE(StepUntilReal([&] { return Settled() && own->goDelMessage->activeSelf(); }));
  EXPECT_EQ(own->lbDeleteMsg->text(), Lt::text("HIDDEN_STUDY_TALK"));
  EXPECT_EQ(own->verticalLayoutGroup->padding().bottom, 0) << "no room left for a badge that is gone";
  EXPECT_EQ(board()->lbToastMessage->text(), Lt::text("DELETE_STUDY_TALK"));

  // Closing turns the screen back; the shelf takes taps where it is drawn.
  ASSERT_TRUE(Tap(board()->btnClose->gameObject()));
  StepFramesReal(3);
  EXPECT_FALSE(Shows(board()));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(board()->scaler->referenceResolution(), (engine::Vector2{1280, 720}));
  engine::testing::PressBack();
  StepFramesReal(3);
  ASSERT_FALSE(page()->gameObject()->activeSelf());
  // Tap positions follow the layout, so this fails if the shelf was left in the board's portrait
  // layout.
  ASSERT_TRUE(Tap(menu()->uiBookCoverList()[0]->btnCover->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return page()->gameObject()->activeSelf() && !page()->isShortCutRunning(); }));
  StepFramesReal(3);
  EXPECT_FALSE(OverlayUp()) << "no overlay or input blocker is held";
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace
