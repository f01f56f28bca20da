/*
 * Runs the unscramble, summary and quiz screens of a book unit against hand-written backend
 * replies and checks what a learner sees after each tap. The shared fixture logs in, builds a
 * one-unit book and gives it to a stub page; each derived fixture wraps a JSON fragment into a
 * reply, opens its screen with it and steps frames until it can be read or tapped. Rules that need
 * no screen are called as static functions with tables of cases. Stored progress outlives a test,
 * so it is cleared before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/UIBook.h"
#include "book/activities/UIBookQuiz.h"
#include "book/activities/UISummary.h"
#include "book/activities/UIUnscramble.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "tests/book/TestBookPage.h"
#include "tests/support/ActivityHelp.h"
#include "tests/support/ShellTest.h"
#include "tests/support/ToneFiles.h"
#include "ui/Alert.h"

namespace {

using engine::Vector2;

// A reply as the backend sends it: the content under "result"/"data".
std::string Reply(const std::string& data) { return R"({"result":{"code":0,"message":"","data":)" + data + "}}"; }

// The real screen templates, opened from a book page for unit 2 of course 31.
class SentenceScreensTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    QNProgress::Clear();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    testsupport::MarkActivityHelpSeen(*model->saveData());
    page = MakeStretched("Page", sceneCanvas(), false)->AddComponent<TestBookPage>();
    auto book = std::make_shared<BookInfo>();
    book->courseId = 31;
    book->name = "Sample";
    BookUnit unit;
    unit.bookId = 31;
    unit.id = 2;
    unit.name = "Unit 2";
    for (auto [id, type] : {std::pair{21, BookActiType::VXUNS}, {22, BookActiType::VXBFS}, {23, BookActiType::VXMQ}}) {
      BookActiInfo e;
      e.id = id;
      e.type = type;
      // The quiz entry carries two types on purpose: type is the folded one the app keys it by,
      // realType the one the backend named. The quiz test needs them to differ to tell which is
      // used where.
      e.realType = type == BookActiType::VXMQ ? BookActiType::VXWQ : type;
      unit.activitiList.push_back(e);
    }
    book->unitList.push_back(unit);
    page->SetBook(book);
    // Shares ownership with the book but points at its first unit, so holding unitRef keeps the
    // whole book alive. The pointer goes into the vector's storage: adding a unit to unitList
    // after this could reallocate it and leave unitRef dangling.
    unitRef = std::shared_ptr<BookUnit>(book, &book->unitList[0]);
  }
  void TearDown() override {
    QNProgress::Clear();
    ShellTest::TearDown();
  }
  template <class T>
  T* Spawn(const char* path) {
    return SpawnHiddenScreen<T>(path, sceneCanvas());
  }
  std::shared_ptr<BookActiInfo> Entry(int id) { return EntryById(unitRef, id); }
  static bool OverlayUp() {
    ScreenLoading* loading = HBBehaviour::screenLoading();
    return loading && loading->isShow();
  }
  static std::filesystem::path BookDir() { return std::filesystem::path(Address::bookdataDir) / "31"; }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  std::shared_ptr<BookUnit> unitRef;
};

// ---- Unscramble ----

TEST(UnscrambleLayout, PiecesFlowLeftToRightAndBreakWhereTheNextWouldNotFit) {
  // Places are offsets from the start of the area, y going negative downwards. A piece breaks when
  // its end reaches the width: with width 200 and gap 5 the second piece starts at 105, so a width
  // of 95 ends at 200 and breaks, while 94 ends at 199 and stays.
  const struct Case {
    const char* name;
    std::vector<Vector2> sizes;
    float width;
    float gap;
    std::vector<Vector2> places;
  } cases[] = {
      {"one line", {{100, 50}, {80, 50}, {60, 50}}, 400, 5, {{0, 0}, {105, 0}, {190, 0}}},
      {"a piece that would end on the edge breaks", {{100, 50}, {95, 50}}, 200, 5, {{0, 0}, {0, -55}}},
      {"one that ends before it stays", {{100, 50}, {94, 50}}, 200, 5, {{0, 0}, {105, 0}}},
      {"three lines, the step from each piece's own height", {{150, 40}, {150, 60}, {150, 40}}, 300, 6,
       {{0, 0}, {0, -66}, {0, -112}}},
      {"a piece wider than the area starts below", {{500, 50}}, 400, 5, {{0, -55}}},
  };
  // The step down is the height of the piece that breaks plus the gap: in the three-line case 60 +
  // 6 gives -66, and 40 + 6 more gives -112. The rule holds for the first piece too, so 500 in an
  // area of 400 lands at -55, not at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector2> got = UIUnscramble::FlowLayout(c.sizes, c.width, c.gap);
    ASSERT_EQ(got.size(), c.places.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.places[i].x) << i;
      EXPECT_FLOAT_EQ(got[i].y, c.places[i].y) << i;
    }
  }
}

class UnscrambleTest : public SentenceScreensTest {
 protected:
  // Takes only the JSON array of sentences and adds the rest of the reply. Each call spawns
  // another screen and repoints uns, so a test that opens again closes the previous one first.
  UIUnscramble* Open(const std::string& sentences) {
    uns = Spawn<UIUnscramble>("Prefabs/UIUnscramble");
    auto reply = std::make_shared<SC_UnscrambleInfo>(
        Reply(R"({"sound_url":"sounds/none.mp3","mod_date":"","sentence":)" + sentences + "}"));
    uns->Open(page, 31, unitRef, Entry(21), reply);
    StepFrames(3);
    return uns;
  }
  // Skips selected pieces, so one that has moved into the answer is no longer found. Of equal
  // texts the first unselected one is returned, and null when none is left.
  UIUnscrambleItem* Piece(const std::string& text) const {
    for (const auto& p : uns->outItems())
      if (p->text() == text && !p->isSelect()) return p.get();
    return nullptr;
  }
  // The ASSERTs end only this helper, not the test that called it. The 0.3 seconds let the piece
  // reach its place, since callers go on to compare exact positions.
  void TapPiece(const std::string& text) {
    UIUnscrambleItem* p = Piece(text);
    ASSERT_NE(p, nullptr) << text;
    ASSERT_TRUE(engine::testing::Click(p->gameObject())) << text;
    StepSeconds(0.3);
  }
  static Vector2 At(UIUnscrambleItem* p) { return p->rect()->anchoredPosition(); }
  UIUnscramble* uns = nullptr;
};

TEST_F(UnscrambleTest, APieceTakenBackClosesUpTheAnswerAndTheNextOneGoesAfterTheLast) {
  Open(R"([{"script":"Aa /Bbbb /Cc /Dddddd","chunk":["Aa","Bbbb","Cc","Dddddd"],"start_time":0,"end_time":1000}])");
  ASSERT_EQ(uns->outItems().size(), 4u);
  TapPiece("Aa");
  TapPiece("Bbbb");
  TapPiece("Cc");
  // Piece() finds unselected pieces only, so a hit here means that the first tap did not select
  // "Aa". Then a is null and the assertion below stops the test.
  UIUnscrambleItem* a = Piece("Aa") ? nullptr : uns->itemOrder()[0].get();
  UIUnscrambleItem* b = uns->itemOrder()[1].get();
  UIUnscrambleItem* c = uns->itemOrder()[2].get();
  ASSERT_NE(a, nullptr);
  const float wa = a->size().x, wb = b->size().x;
  EXPECT_FLOAT_EQ(At(b).x, wa + 5);
  EXPECT_FLOAT_EQ(At(c).x, wa + 5 + wb + 5);

  // B back: it returns to its place, C closes up behind A.
  ASSERT_TRUE(engine::testing::Click(b->gameObject()));
  StepSeconds(0.3);
  EXPECT_EQ(b->transform()->parent(), uns->cardParent->transform());
  EXPECT_FLOAT_EQ(At(b).x, b->defPos.x);
  EXPECT_FLOAT_EQ(At(b).y, b->defPos.y);
  EXPECT_FLOAT_EQ(At(c).x, wa + 5);
  // This is where the next piece will go, so it has to move back by B's width and gap too. Left as
  // it was, it would open a hole after C.
  EXPECT_FLOAT_EQ(uns->curAnswerPos().x, wa + 5 + c->size().x + 5);

  // The next piece lands after C, not on it.
  TapPiece("Dddddd");
  UIUnscrambleItem* d = uns->itemOrder()[2].get();
  EXPECT_FLOAT_EQ(At(d).x, wa + 5 + c->size().x + 5);
  EXPECT_EQ(uns->itemOrder().size(), 3u);
  EXPECT_FALSE(OverlayUp()) << "three of four placed: nothing is judged yet";
}

TEST_F(UnscrambleTest, TheAnswerIsJudgedByTheTextAtEachPlace) {
  // Taps are indexes into chunk. Swapping the two "la" pieces with 1, 0, 2 still spells la, la,
  // land and is right; the same swap on the other sentence spells like, I, it and is wrong.
  const struct Case {
    const char* name;
    std::string sentences;
    std::vector<int> taps;  // by place in the answer
    bool right;
  } cases[] = {
      {"in order", R"({"script":"I /like /it","chunk":["I","like","it"]})", {0, 1, 2}, true},
      {"out of order", R"({"script":"I /like /it","chunk":["I","like","it"]})", {1, 0, 2}, false},
      {"equal pieces as given", R"({"script":"la /la /land","chunk":["la","la","land"]})", {0, 1, 2}, true},
      {"equal pieces swapped", R"({"script":"la /la /land","chunk":["la","la","land"]})", {1, 0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QNProgress::Clear();  // each case from its first sentence
    // The second sentence gives a right answer somewhere to go: curIdx() then becomes 1, while a
    // wrong answer leaves it at 0.
    Open("[" + c.sentences + R"(,{"script":"x /y","chunk":["x","y"]}])");
    // The pieces of the answer places, found by text; equal texts taken in the order tapped.
    const std::vector<std::string>& chunk = uns->dataList()[0].chunk;
    // Pieces are resolved before the first tap. Remembering the used ones gives the two "la"
    // places two different pieces, where a plain search by text would return the same one twice.
    std::vector<UIUnscrambleItem*> byPlace(chunk.size(), nullptr);
    std::vector<UIUnscrambleItem*> used;
    for (std::size_t i = 0; i < chunk.size(); ++i)
      for (const auto& p : uns->outItems())
        if (p->text() == chunk[i] && std::find(used.begin(), used.end(), p.get()) == used.end()) {
          byPlace[i] = p.get();
          used.push_back(p.get());
          break;
        }
    for (int place : c.taps) {
      ASSERT_NE(byPlace[static_cast<std::size_t>(place)], nullptr);
      ASSERT_TRUE(engine::testing::Click(byPlace[static_cast<std::size_t>(place)]->gameObject()));
      StepSeconds(0.3);
    }
    EXPECT_TRUE(OverlayUp());
    StepSeconds(2.1);
    EXPECT_EQ(uns->scoreList().at(0), c.right ? 100 : 0);
    StepUntil([&] { return !OverlayUp(); }, 5);
    StepFrames(2);
    EXPECT_EQ(uns->curIdx(), c.right ? 1 : 0);
    uns->Close();
    StepFrames(2);
  }
}

TEST_F(UnscrambleTest, AStoredRecordLongerThanTheUnitResumesInsideItsSentences) {
  // Stores five records, steps 0 to 3 complete and step 4 not, for a unit of three sentences.
  // Resuming at the unfinished step would mean index 4, past the end; the screen is expected on
  // the last sentence, index 2.
  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(31, 2, 21);
  for (int i = 0; i < 4; ++i) acti->Add(ActiProgressInfo(i, 100, ActiProgressStatus::COMPLETE));
  acti->Add(ActiProgressInfo(4, 0, ActiProgressStatus::NONE));
  Open(R"([{"script":"A /b","chunk":["A","b"]},{"script":"C /d","chunk":["C","d"]},{"script":"E /f","chunk":["E","f"]}])");
  EXPECT_EQ(uns->curIdx(), 2);
  EXPECT_EQ(acti->maxStep, 3) << "the page count is written into the progress";
  ASSERT_EQ(uns->outItems().size(), 2u);
  EXPECT_TRUE(Piece("E") && Piece("f"));
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

TEST_F(UnscrambleTest, NoSentencesCloseTheScreenWithANotice) {
  Open("[]");
  EXPECT_FALSE(uns->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
  EXPECT_TRUE(uns->outItems().empty());
}

// ---- Summary ----

TEST(SummaryFill, TheFirstBlankTakesTheWordAndTheBarFollowsIt) {
  // scroll is 1 minus the blank's start over the length of the text before filling, markup
  // included. In the first case the opening tag takes 15 of 42 characters; in the second the blank
  // starts at 3 + 15 = 18 of 33.
  const struct Case {
    const char* name;
    std::string text, word, filled;
    std::optional<float> scroll;
  } cases[] = {
      {"first of two", "<color=#16AB65>_______</color> and _______", "cat", "<color=#16AB65>cat</color> and _______",
       1.0f - 15.0f / 42.0f},
      {"after earlier words", "ab <color=#16AB65>_______</color>", "dog", "ab <color=#16AB65>dog</color>",
       1.0f - 18.0f / 33.0f},
      {"counted in characters", "한국 _______", "x", "한국 x", 1.0f - 3.0f / 10.0f},
      {"no blank left", "all done", "cat", "all done", std::nullopt},
  };
  // The Korean case tells characters from bytes: the blank starts at character 3 of 10 but at byte
  // 7 of 14 in UTF-8, which would give 0.5 instead of 0.7. Without a blank there is no scroll
  // value at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UISummary::Fill fill = UISummary::FillFirstBlank(c.text, c.word);
    EXPECT_EQ(fill.text, c.filled);
    ASSERT_EQ(fill.scroll.has_value(), c.scroll.has_value());
    if (c.scroll) EXPECT_NEAR(*fill.scroll, *c.scroll, 1e-5f);
  }
}

class SummaryTest : public SentenceScreensTest {
 protected:
  // script goes into a JSON string as it is, so it must not hold quotes or backslashes; answers is
  // a whole JSON array. The buttons are laid out over several frames, and waitLayout false returns
  // while that is still going on.
  UISummary* Open(const std::string& script, const std::string& answers, bool waitLayout = true) {
    if (!sum) sum = Spawn<UISummary>("Prefabs/UISummary");
    auto reply = std::make_shared<SC_SummaryInfo>(
        Reply(R"({"script":")" + script + R"(","mod_date":"","answer":)" + answers + "}"));
    sum->Open(page, 31, unitRef, Entry(22), reply);
    if (waitLayout) StepUntil([&] { return !sum->isLayingOut(); }, 5);
    return sum;
  }
  // Taps the first button with this text; false means that there is none or that the click did not
  // land. It returns straight after the click because a right pick changes outItems(), which the
  // loop is walking.
  bool Pick(const std::string& word) {
    for (const auto& b : sum->outItems())
      if (b->text() == word) {
        const bool hit = engine::testing::Click(b->gameObject());
        StepFrames(1);
        return hit;
      }
    return false;
  }
  UISummary* sum = nullptr;
};

TEST_F(SummaryTest, BlanksFillInOrderAndWrongPicksAreCounted) {
  // Only the word of the first open blank is right. In the second case cat, hat and cat are tried
  // while "red" is due, which makes 3 wrong picks; red and hat then fill their blanks as in the
  // first case.
  const struct Case {
    const char* name;
    std::vector<std::string> picks;
    int wrong;
  } cases[] = {
      {"no wrong pick", {"red", "hat"}, 0},
      {"a later blank's word early, three times", {"cat", "hat", "cat", "red", "hat"}, 3},
  };
  const std::vector<std::string> texts{
      "A <color=#16AB65>red</color> <color=#16AB65>_______</color> on a <color=#16AB65>_______</color>.",
      "A <color=#16AB65>red</color> <color=#16AB65>hat</color> on a <color=#16AB65>_______</color>."};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("A _______ _______ on a _______.", R"(["red","hat","cat"])");
    ASSERT_EQ(sum->outItems().size(), 3u);
    std::vector<std::string> seen;
    int lastWrong = 0;
    for (const std::string& w : c.picks) {
      ASSERT_TRUE(Pick(w)) << w;
      // The text is kept only after a pick that left the wrong count alone, so both cases must
      // yield the same two texts.
      if (sum->wrongCnt() == lastWrong) seen.push_back(sum->lbSentence->text());
      lastWrong = sum->wrongCnt();
    }
    EXPECT_EQ(seen, texts);
    EXPECT_EQ(sum->wrongCnt(), c.wrong);
    EXPECT_EQ(sum->MakePacket(true)->score, c.wrong) << "the result is the wrong picks";
    ASSERT_EQ(sum->outItems().size(), 1u) << "the picked buttons went back";
    EXPECT_EQ(sum->outItems()[0]->text(), "cat");
    sum->Close();
    StepFrames(2);
  }
}

TEST_F(SummaryTest, EqualAnswersFillFromEitherButtonAndExtraAnswersLeaveTheTextAsItIs) {
  Open("a _______ and a _______", R"(["cat","cat","dog"])");
  ASSERT_EQ(sum->outItems().size(), 3u);
  // The second "cat" button fills the first blank.
  UISummaryItem* second = nullptr;
  for (const auto& b : sum->outItems())
    if (b->text() == "cat") second = b.get();
  ASSERT_TRUE(engine::testing::Click(second->gameObject()));
  StepFrames(1);
  ASSERT_TRUE(Pick("cat"));
  EXPECT_EQ(sum->lbSentence->text(), "a <color=#16AB65>cat</color> and a <color=#16AB65>cat</color>");
  // Three answers for two blanks: dog is next in the order of answers, so it counts as right and
  // its button goes, although the text has no place for it.
  ASSERT_TRUE(Pick("dog")) << "a right pick with no blank left";
  EXPECT_EQ(sum->lbSentence->text(), "a <color=#16AB65>cat</color> and a <color=#16AB65>cat</color>");
  EXPECT_EQ(sum->wrongCnt(), 0);
  EXPECT_TRUE(sum->outItems().empty());
  sum->Close();
}

TEST_F(SummaryTest, AWordWiderThanTheLimitWrapsAndShortOnesDoNot) {
  Open("_______ _______",
       R"(["ox","an extraordinarily long phrase that cannot fit on one button of the summary"])");
  ASSERT_EQ(sum->outItems().size(), 2u);
  for (const auto& b : sum->outItems()) {
    SCOPED_TRACE(b->text());
    const bool longOne = b->text().size() > 10;
    EXPECT_EQ(b->isWrapped(), longOne);
    if (longOne) {
      EXPECT_LE(b->rtText->rect().width, UISummaryItem::kMaxWidth + 0.5f);
      EXPECT_GT(b->rtText->rect().height, 40.0f) << "more than one line";
    }
  }
  sum->Close();
  for (const auto& b : sum->outItems()) EXPECT_FALSE(b->isWrapped());
}

TEST_F(SummaryTest, AButtonBorrowedDuringTheLayoutIsReturnedByAClose) {
  Open("_______ _______ _______", R"(["a","b","c"])", false);
  // The number of frames depends on how the layout spreads its work, so a change there may need
  // another number here. The assertion that follows catches a layout that has already ended.
  StepFrames(4);  // the first placed, the second borrowed and measuring
  ASSERT_TRUE(sum->isLayingOut());
  sum->Close();
  StepFrames(1);
  NCore::ObjPool<UISummaryItem>* pool = sum->itemPool();
  EXPECT_EQ(pool->capacity(), pool->instances() + 1) << "every button is back at rest, the template's own too";
  for (UISummaryItem* b : sum->pieceParent->gameObject()->GetComponentsInChildren<UISummaryItem>(false))
    ADD_FAILURE() << "still shown: " << b->text();
  // One answer must give one button; anything left over from the interrupted layout would show up
  // as an extra.
  Open("_______", R"(["z"])");
  EXPECT_EQ(sum->outItems().size(), 1u);
}

// ---- Quiz ----

TEST(QuizRules, ScoreAndShownChoices) {
  // The score is a percentage rounded down: 2 of 3 is 66 and 1 of 3 is 33. No questions at all
  // gives 0 instead of a division by zero.
  const struct {
    int correct, questions, score;
  } scores[] = {{3, 3, 100}, {2, 3, 66}, {1, 3, 33}, {0, 3, 0}, {0, 0, 0}};
  for (const auto& s : scores) EXPECT_EQ(UIBookQuiz::QuizScore(s.correct, s.questions), s.score) << s.correct;

  auto texts = [](const std::vector<BookQuizAnswer>& list) {
    std::vector<std::string> out;
    for (const auto& a : list) out.push_back(a.text);
    return out;
  };
  auto make = [](std::vector<std::string> names) {
    std::vector<BookQuizAnswer> list;
    for (auto& n : names) list.push_back({n, "", ""});
    return list;
  };
  // At most four choices are shown, in the given order. With six choices and the right one fifth,
  // the first three stay and the right one takes the fourth place: b, c, d, a. In the last case
  // "a" is already first, so the list is simply cut after four.
  EXPECT_EQ(texts(UIBookQuiz::ShownChoices(make({"b", "a"}), "a")), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(texts(UIBookQuiz::ShownChoices(make({"b", "c", "d", "e", "a", "f"}), "a")),
            (std::vector<std::string>{"b", "c", "d", "a"}));
  EXPECT_EQ(texts(UIBookQuiz::ShownChoices(make({"a", "b", "a", "c", "d"}), "a")),
            (std::vector<std::string>{"a", "b", "a", "c"}))
      << "the first right one counts as the right one";
}

class QuizTest : public SentenceScreensTest {
 protected:
  UIBookQuiz* Open(const std::string& quizzes) {
    if (!quiz) quiz = Spawn<UIBookQuiz>("Prefabs/UIBookQuiz");
    auto reply = std::make_shared<SC_BookQuizInfo>(Reply(R"({"mod_date":"","quiz":)" + quizzes + "}"));
    quiz->Open(page, 31, unitRef, Entry(23), reply);
    StepFrames(1);
    return quiz;
  }
  // Builds one quiz object, with the texts put into the JSON unescaped. An answer that is not
  // among items makes a question that the screen leaves out, which two tests use.
  static std::string Question(int no, const std::string& answer, const std::vector<std::string>& items,
                              const std::string& sound = "") {
    std::string list;
    for (const auto& i : items) list += std::string(list.empty() ? "" : ",") + R"({"text":")" + i + R"(","image_file":""})";
    return R"({"no":)" + std::to_string(no) + R"(,"question":"Q)" + std::to_string(no) + R"(","answer":{"text":")" +
           answer + R"(","image_file":"","sound_file":")" + sound + R"("},"item":[)" + list + "]}";
  }
  int Shown() const {
    int n = 0;
    for (const auto& e : quiz->exampleList) n += e->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  UIBookQuiz* quiz = nullptr;
};

TEST_F(QuizTest, ChoicesShowUpToFourAndAnUnanswerableQuestionIsLeftOut) {
  // Question 2 asks for owl but offers bat and rat, so it cannot be answered. With it dropped,
  // question 3 sits at index 1, the value curIdx() has after the first right pick.
  Open("[" + Question(1, "cat", {"dog", "cat"}) + "," + Question(2, "owl", {"bat", "rat"}) + "," +
       Question(3, "hen", {"a", "b", "hen", "c", "d"}) + "]");
  EXPECT_EQ(quiz->type(), BookActiType::VXMQ) << "the first quiz opened is keyed by the folded type";
  ASSERT_EQ(quiz->quizList().size(), 2u);
  EXPECT_TRUE(log_->Contains("question 2 is left out", engine::LogType::Warning));
  EXPECT_EQ(Shown(), 2);
  EXPECT_FALSE(quiz->exampleList[2]->gameObject()->activeSelf());
  EXPECT_FALSE(quiz->exampleList[3]->gameObject()->activeSelf());
  EXPECT_EQ(quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())]->lbExample->text(), "cat");

  // A right pick: blue, no effect, and after a second the five-choice question with four shown.
  UIBookQuizExample* right = quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())].get();
  ASSERT_TRUE(engine::testing::Click(right->gameObject()));
  StepFrames(1);
  EXPECT_EQ(right->state(), QuizState::Correct);
  EXPECT_TRUE(OverlayUp());
  StepSeconds(1.1);
  EXPECT_EQ(quiz->curIdx(), 1);
  EXPECT_EQ(Shown(), 4);
  bool hasHen = false;
  for (const auto& e : quiz->exampleList) hasHen |= e->lbExample->text() == "hen";
  EXPECT_TRUE(hasHen) << "the right choice is among the four";
  EXPECT_EQ(quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())]->lbExample->text(), "hen");

  // A wrong pick: red, and the right one blue.
  UIBookQuizExample* wrong = quiz->exampleList[quiz->correctIdx() == 0 ? 1u : 0u].get();
  // The slot tapped is 1 if the right choice is in slot 0 and 0 otherwise, so it is wrong wherever
  // the right one sits.
  ASSERT_TRUE(engine::testing::Click(wrong->gameObject()));
  StepFrames(1);
  EXPECT_EQ(wrong->state(), QuizState::Wrong);
  EXPECT_EQ(quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())]->state(), QuizState::Correct);
  // One right of two kept questions gives 50. Counting the dropped question as well would give 33.
  EXPECT_EQ(quiz->MakePacket(true)->score, 50);
  EXPECT_EQ(quiz->MakePacket(true)->actiType, BookActiType::VXWQ) << "reported as the backend named it";
}

TEST_F(QuizTest, TheSoundButtonWaitsForTheQuestionSoundAndAReopenForgetsAnOldOne) {
  std::filesystem::create_directories(BookDir());
  engine::testing::WriteToneOgg((BookDir() / "q.ogg").string(), 1.0);
  Open("[" + Question(1, "cat", {"dog", "cat"}, "q.ogg") + "]");
  ASSERT_TRUE(quiz->isSoundPlay());
  EXPECT_EQ(quiz->soundPlays(), 1);
  StepFrames(5);
  ASSERT_TRUE(engine::testing::Click(quiz->btnSound->gameObject()));
  // The assertion above shows that the click landed, so an unchanged count means that the screen
  // ignored it.
  EXPECT_EQ(quiz->soundPlays(), 1) << "ignored while the sound routine runs";

  // Closed during the sound: the next open plays its question sound again.
  quiz->Close();
  Open("[" + Question(1, "cat", {"dog", "cat"}, "q.ogg") + "]");
  EXPECT_EQ(quiz->soundPlays(), 2);
  SoundManager::WaitBookSounds();  // the decode runs on a worker
  // The button is held for twice the length of the sound, 2 seconds for this tone, so 2.5 seconds
  // is past it.
  StepSeconds(2.5);
  EXPECT_FALSE(quiz->isSoundPlay()) << "the length again after the sound";
  ASSERT_TRUE(engine::testing::Click(quiz->btnSound->gameObject()));
  EXPECT_EQ(quiz->soundPlays(), 3);
}

TEST_F(QuizTest, NoAnswerableQuestionClosesTheScreen) {
  // Dropping the only question has to end as an empty list does, with an alert and no blank
  // question on show.
  Open("[" + Question(1, "owl", {"bat", "rat"}) + "]");
  EXPECT_FALSE(quiz->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
}

}  // namespace
