/*
 * Swipes and taps the lobby tutorial on a test canvas and checks its pages, first-book preview,
 * homework panel signal and saved mark. SetUp spawns the tutorial hidden and routes
 * OnHomeworkActive into the panel flag, so a test reads the last value sent. The tile list has to
 * be filled before Open, since the pages and the preview are checked right after it. Open hides
 * the tiles after the first, and closing brings them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiInput.h"
#include "lobby/QNBookCover.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UIQNBookCover.h"
#include "tests/app/ModelFixture.h"

namespace {

namespace et = engine::testing;

// The lobby's tutorial from its template, swiped and tapped through the input routing, with the
// homework panel's switch recorded as the lobby would follow it.
class MainTutorialTest : public model_test::ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    RegisterAppComponents();
    model = CreateModel();
    // Under the pager, as the lobby's shelf lies.
    shelf = MakeStretched("Shelf", sceneCanvas(), false);
    tutorial = HBBehaviour::SpawnObj<UIMainTutorial>(HBBehaviour::LoadTemplate("Prefabs/UIMainTutorial"), sceneCanvas());
    ASSERT_TRUE(tutorial);
    tutorial->gameObject()->SetActive(false);
    tutorial->OnHomeworkActive.Add([this](bool on) { panel = on; });
  }
  // Shelf tiles as the lobby makes them, each with its book's name.
  void AddCovers(int n) {
    // The names count up from "Book 0", which is the text the preview must show when the list
    // isn't empty.
    for (int i = 0; i < n; ++i) {
      auto* cover = HBBehaviour::SpawnObj<UIQNBookCover>(HBBehaviour::LoadTemplate("Prefabs/UIQNBookCover"), shelf);
      ASSERT_TRUE(cover);
      QNBookCover record;
      record.courseId = 900 + i;
      record.name = "Book " + std::to_string(i);
      cover->SetData(nullptr, record, false);
      // The tutorial's list only refers to the tiles; they are spawned under the shelf, so
      // clearing the list doesn't take them off it.
      tutorial->_uiQNBookList.emplace_back(cover);
    }
  }
  // A negative dx drags to the left and goes one page on; a positive one goes back.
  void Swipe(float dx) {
    const engine::Vector2 from = et::ScreenCenterOf(tutorial->gameObject());
    et::Drag(from, {from.x + dx, from.y});
  }
  bool Shown() const { return tutorial->gameObject()->activeInHierarchy(); }

  Model* model = nullptr;
  engine::GameObject* shelf = nullptr;
  UIMainTutorial* tutorial = nullptr;
  // Starts true, so the false expected on page 0 of the first case can only come from a call the
  // tutorial made.
  bool panel = true;
};

TEST_F(MainTutorialTest, TheHomeworkPanelComesInOnTheLastPageOnlyWhenItWasShown) {
  const struct {
    const char* what;
    bool homeworkShown;
    int covers;
    int pages;
    // Needs one entry for each page, because the loop indexes it by page number.
    std::vector<bool> panelOnPage;  // page 0 onwards, swiped to the left
  } cases[] = {
      {"panel hidden, empty shelf", false, 0, 2, {false, false}},
      {"panel shown, two books", true, 2, 3, {false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tutorial->_uiQNBookList.clear();
    AddCovers(c.covers);
    tutorial->Open(c.homeworkShown);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tutorial->maxPage(), c.pages);
    EXPECT_EQ(tutorial->tglHomework->gameObject()->activeSelf(), c.homeworkShown);
    EXPECT_EQ(tutorial->step(), 0);
    for (std::size_t i = 0; i < tutorial->_uiQNBookList.size(); ++i)
      EXPECT_EQ(tutorial->_uiQNBookList[i]->gameObject()->activeSelf(), i == 0) << "only the first tile, " << i;
    EXPECT_EQ(tutorial->lbBookName->text(), c.covers ? "Book 0" : "") << "the preview is the first book";

    for (int page = 0; page < c.pages; ++page) {
      if (page > 0) Swipe(-150);
      EXPECT_EQ(tutorial->step(), page);
      EXPECT_EQ(panel, c.panelOnPage[static_cast<std::size_t>(page)]) << "page " << page;
    }
    // With three pages this swipe starts on step 2 and must stay there.
    Swipe(-150);
    EXPECT_EQ(tutorial->step(), c.pages - 1) << "no page after the last";
    Swipe(150);
    EXPECT_FALSE(panel) << "back from the last page";
    // The indicators count from zero, so the last of three pages is stepList[2].
    ASSERT_TRUE(et::Click(tutorial->stepList[static_cast<std::size_t>(c.pages - 1)]->gameObject()));
    EXPECT_EQ(tutorial->step(), c.pages - 1) << "the last indicator jumps there";
    EXPECT_EQ(panel, c.homeworkShown);

    ASSERT_TRUE(et::Click(tutorial->btnClose->gameObject()));
    // Closing is given 30 frames before the result is read.
    StepFrames(30);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel, c.homeworkShown) << "after closing, the panel as it was";
    for (const auto& cover : tutorial->_uiQNBookList) EXPECT_TRUE(cover->gameObject()->activeSelf());
  }
}

TEST_F(MainTutorialTest, OpeningMarksMainSeenAndEachCloseRunsOnlyTheHandlersAddedForIt) {
  ASSERT_FALSE(model->saveData()->tutorialData.GetBool("Main"));
  int closes = 0;
  tutorial->OnTutorialClose.Add([&] { ++closes; });
  tutorial->Open(false);
  EXPECT_TRUE(model->saveData()->tutorialData.GetBool("Main"));
  // Read straight after Open, so the mark must reach the stored string without waiting for a
  // close.
  EXPECT_NE(engine::PlayerPrefs::GetString("TUTORIAL_DATA", "").find(R"("Main":true)"), std::string::npos)
      << "saved as it opens";
  // Leaves page 0, so that step 0 after the second Open proves a reset.
  Swipe(-150);
  ASSERT_EQ(tutorial->step(), 1);
  ASSERT_TRUE(et::Click(tutorial->btnClose->gameObject()));
  StepFrames(30);
  EXPECT_EQ(closes, 1);

  // Opened again, it starts on its first page and the earlier handler is gone; the back key
  // closes it as its button does.
  int laterCloses = 0;
  tutorial->OnTutorialClose.Add([&] { ++laterCloses; });
  tutorial->Open(false);
  EXPECT_EQ(tutorial->step(), 0);
  EXPECT_TRUE(model->saveData()->tutorialData.GetBool("Main"));
  et::PressBack();
  StepFrames(30);
  EXPECT_FALSE(Shown());
  // The first counter staying at 1 shows that the first close dropped its handler.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(laterCloses, 1);
}

}  // namespace
