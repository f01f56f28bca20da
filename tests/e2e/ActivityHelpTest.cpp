/*
 * Drives a guest through each row of a table of activity types and checks when the help pager and
 * the information banner appear. Each row is opened from the book page, its help closed, the
 * screen left with back, and then opened again. Whether help was seen is kept in the save data
 * under the screen's type, so the test clears those keys before the first opening. All rows share
 * one book page, so each screen has to be left before the next entry is tapped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "book/UIBookActivity.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "core/EnumText.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/UITutorial.h"

namespace {

// One row per activity type whose screen is built: an entry of that type as the sample book lists
// it, and the screen's own type, which keys its help (both quiz entries share the quiz's).
struct HelpRow {
  const char* entryType;
  // Compared with the type of the opened screen, and its text is the key in the save data.
  BookActiType screenType;
};
// Screen types must not repeat: opening a row marks its key as seen, so a second row with the same
// type would find no help. A role play entry, VXRP, opens a screen of type FNP, so its help is
// kept under that type.
const HelpRow kRows[] = {
    {"VXWF", BookActiType::VXWF},   {"VXWSM", BookActiType::VXWM}, {"VXWC", BookActiType::VXWC},
    {"VXUNS", BookActiType::VXUNS}, {"VXBFS", BookActiType::VXBFS}, {"VXWQ", BookActiType::VXMQ},
    {"VXUA", BookActiType::VXUA},   {"VXPN", BookActiType::VXPN},  {"VXUV", BookActiType::VXUV},
    {"VXITR", BookActiType::VXITR}, {"VXGF", BookActiType::VXGF},  {"VXSHD", BookActiType::VXSHD},
    {"VXST", BookActiType::VXST},   {"VXRP", BookActiType::FNP},
};

// A new guest opens each activity of the first sample book twice.
class ActivityHelpTest : public apptest::GuestLobbyTest {
 protected:
  // Taps the entry of that type on its unit's row, opening the row first; gives the entry.
  std::shared_ptr<BookActiInfo> TapEntry(const std::string& entryType) {
    for (const auto& rowRef : page()->outUnits()) {
      UIBookUnitItem* row = rowRef.get();
      if (!row || !row->unit()) continue;
      bool listed = false;
      // Looks in the unit's data, not at the buttons, because a closed row has none to search.
      // realType is the listed type: the word match entry is found as VXWSM although its folded
      // type is VXWM.
      for (const BookActiInfo& e : row->unit()->activitiList) listed = listed || NCore::EnumToString(e.realType) == entryType;
      if (!listed) continue;
      // A row left open by an earlier entry is not tapped again; its buttons are already there.
      if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
      StepFramesReal(2);
      for (const auto& button : row->actiBtnOutList())
        if (button && button->info() && NCore::EnumToString(button->info()->realType) == entryType)
          return Tap(button->gameObject()) ? button->info() : nullptr;
    }
    // Reached when no row yields a matching button. A tap that fails returns null earlier, without
    // this message.
    ADD_FAILURE() << "no entry " << entryType << " on the book page";
    return nullptr;
  }
  UIBookActivity* Open(const HelpRow& row) {
    std::shared_ptr<BookActiInfo> entry = TapEntry(row.entryType);
    // The entry is found by its listed type, but its screen is looked up by the folded one.
    UIBookActivity* screen = entry ? page()->ScreenOf(entry->type) : nullptr;
    if (!screen || screen->type() != row.screenType) return nullptr;
    // Being active is not enough: the overlay must be gone too, so that content is loaded and taps
    // reach the screen.
    return StepUntilReal([&] { return screen->gameObject()->activeSelf() && !OverlayUp(); }) ? screen : nullptr;
  }
  bool Leave(UIBookActivity* screen) {
    engine::testing::PressBack();
    return StepUntilReal([&] { return !screen->gameObject()->activeSelf() && !OverlayUp(); });
  }
  // activeInHierarchy also demands active parents, so help left switched on inside a hidden screen
  // does not count as shown.
  static bool HelpShown(UIBookActivity* s) { return s->uiTutorial && s->uiTutorial->gameObject()->activeInHierarchy(); }
  static bool BannerShown(UIBookActivity* s) { return s->goInfo && s->goInfo->gameObject()->activeInHierarchy(); }
  static std::string HelpText(UIBookActivity* s) {
    auto* pager = dynamic_cast<UITutorial*>(s->uiTutorial.get());
    // Reads only the first page; a missing pager or page gives an empty text, which the test
    // rejects separately.
    if (!pager || pager->pageList.empty() || !pager->pageList[0]) return {};
    auto* label = pager->pageList[0]->GetComponentInChildren<engine::Text>(true);
    return label ? label->text() : std::string();
  }
};

TEST_F(ActivityHelpTest, EachTypesFirstOpeningShowsItsHelpOnceThenTheBanner) {
  ASSERT_TRUE(SignInAsGuest());
  SaveData* save = Model::instance()->saveData();
  // Whatever signing in left behind, each type now counts as not yet seen. This must come before
  // any screen opens, since opening sets the key.
  for (const HelpRow& row : kRows) save->tutorialData.Remove(NCore::EnumToString(row.screenType));
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  ASSERT_TRUE(Tap(menu()->uiBookCoverList()[0]->btnCover->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }));
  // A shortcut scrolls the list and opens a row by itself, which would interfere with the taps
  // below.
  ASSERT_TRUE(StepUntilReal([&] { return !page()->isShortCutRunning(); }));

  for (const HelpRow& row : kRows) {
    const std::string key = NCore::EnumToString(row.screenType);
    SCOPED_TRACE(std::string(row.entryType) + " (help " + key + ")");
    UIBookActivity* screen = Open(row);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->uiTutorial) << "the template holds a pager";
    EXPECT_TRUE(HelpShown(screen));
    EXPECT_FALSE(BannerShown(screen)) << "no banner under the help";
    ASSERT_TRUE(screen->lbInfo);
    // Needed beside the comparison below, which two empty texts would pass.
    EXPECT_FALSE(HelpText(screen).empty());
    EXPECT_EQ(HelpText(screen), screen->lbInfo->text()) << "the help tells the type's information text";
    // Read while the help is still open, so the mark cannot come from closing it.
    EXPECT_TRUE(save->tutorialData.GetBool(key)) << "marked seen as it opens";

    auto* pager = dynamic_cast<UITutorial*>(screen->uiTutorial.get());
    ASSERT_NE(pager, nullptr);
    ASSERT_TRUE(Tap(pager->btnClose->gameObject()));
    EXPECT_FALSE(HelpShown(screen));
    EXPECT_TRUE(BannerShown(screen)) << "closing the help shows the banner";
    ASSERT_TRUE(Leave(screen));

    // Looks the entry up and taps it again, as the learner would, so the second opening takes the
    // same path as the first.
    screen = Open(row);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(HelpShown(screen)) << "the help opens by itself only once";
    EXPECT_TRUE(BannerShown(screen));
    ASSERT_TRUE(Leave(screen));
  }
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

}  // namespace
