/*
 * Checks three lobby features: sorting homework into tabs by date, the homework page's download
 * progress, and the class popup with its privacy link. The date tests are plain table tests on
 * records built from JSON. The page tests share a fixture that starts in the login scene, signs a
 * user in through a model, then spawns the prefabs on the scene canvas and drives them with
 * simulated clicks, back presses and stepped frames. What the class popup shows depends on the
 * user's class list, so tests change that list before opening it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Model.h"
#include "engine/device/Application.h"
#include "net/Address.h"
#include "book/UIActiBtnPoolBase.h"
#include "engine/runtime/DateTime.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "lobby/HomeWork.h"
#include "lobby/UIConnClass.h"
#include "lobby/UIHomeworkPopup.h"
#include "lobby/UIHomeworkScroll.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "tests/support/ShellTest.h"
#include "ui/JSONObject.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace {

using engine::DateTime;

// Goes through the JSON constructor, so the date strings are parsed as they would be from a reply.
// They are pasted in unescaped and must hold no quotes or backslashes.
std::shared_ptr<HomeWork> Homework(int id, const std::string& begin, const std::string& expiry) {
  const std::string json = R"({"homework_id":)" + std::to_string(id) + R"(,"begin_date":")" + begin +
                           R"(","expired_date":")" + expiry + R"(","quest":[]})";
  return std::make_shared<HomeWork>(*JSONObject::Parse(json));
}

// Today is 2031-03-01.
TEST(HomeworkTabsTest, EachHomeworkIsInTheTabOfItsDates) {
  // Midnight at the start of the day. That is why a homework beginning at 08:00 on this same date
  // still counts as one to come.
  const DateTime today(2031, 3, 1);
  struct Case {
    const char* name;
    const char* begin;
    const char* expiry;
    std::vector<ShowType> tabs;
  };
  // The begin bound is inclusive: a begin equal to today is already running. Expiry has to be
  // after today to count as running and before it to count as past, so one equal to today's
  // midnight matches no tab. An unreadable date at either end also leaves the homework out of the
  // tabs.
  const Case cases[] = {
      {"running", "2031-02-28 09:00:00", "2031-03-02 00:00:00", {ShowType::Today}},
      {"begins at today's midnight", "2031-03-01 00:00:00", "2031-03-01 00:00:01", {ShowType::Today}},
      {"ended yesterday", "2031-02-27 09:00:00", "2031-02-28 23:59:00", {ShowType::Past}},
      {"begins tomorrow", "2031-03-02 09:00:00", "2031-03-03 00:00:00", {ShowType::Next}},
      {"begins later today", "2031-03-01 08:00:00", "2031-03-04 00:00:00", {ShowType::Next}},
      {"expires exactly at today's midnight", "2031-02-27 09:00:00", "2031-03-01 00:00:00", {}},
      {"unreadable begin", "soon", "2031-03-04 00:00:00", {}},
      {"unreadable expiry", "2031-02-27 09:00:00", "", {}},
  };
  engine::testing::LogCapture log;
  for (const Case& c : cases) {
    const std::vector<std::shared_ptr<HomeWork>> list{Homework(1, c.begin, c.expiry)};
    // Collects each tab that shows the homework, so a record turning up in two tabs fails just as
    // one missing from its own does.
    std::vector<ShowType> in;
    for (ShowType tab : {ShowType::Today, ShowType::Past, ShowType::Next})
      if (!UIHomeworkScroll::Select(list, tab, today).empty()) in.push_back(tab);
    EXPECT_EQ(in, c.tabs) << c.name;
  }
  // Selection keeps list order.
  const std::vector<std::shared_ptr<HomeWork>> list{Homework(1, "2031-02-28 09:00:00", "2031-03-02 00:00:00"),
                                                    Homework(2, "2031-03-02 09:00:00", "2031-03-03 00:00:00"),
                                                    Homework(3, "2031-02-20 09:00:00", "2031-03-09 00:00:00")};
  // Homework 2 begins on 2 March and drops out, leaving 1 and 3 in their original order.
  const auto todays = UIHomeworkScroll::Select(list, ShowType::Today, today);
  ASSERT_EQ(todays.size(), 2u);
  EXPECT_EQ(todays[0]->hwId, 1);
  EXPECT_EQ(todays[1]->hwId, 3);
}

TEST(HomeworkTabsTest, TheSpanLabelCountsFromBeginToExpiryWhateverTheDay) {
  Lt::Reset();
  // Leftover seconds are dropped: 08:15:00 to 11:45:59 two days later gives 2 days, 3 hours, 30
  // minutes. Days are not folded into months, so 31 December to 31 January is 31 days.
  const struct {
    const char* begin;
    const char* expiry;
    int days, hours, minutes;
  } cases[] = {{"2031-02-28 09:00:00", "2031-03-02 00:00:00", 1, 15, 0},
               {"2031-01-10 08:15:00", "2031-01-12 11:45:59", 2, 3, 30},
               {"2031-01-10 08:15:00", "2031-01-10 08:59:00", 0, 0, 44},
               {"2030-12-31 23:00:00", "2031-01-31 23:00:00", 31, 0, 0}};
  for (const auto& c : cases) {
    const auto hw = Homework(1, c.begin, c.expiry);
    EXPECT_EQ(UIHomworkItem::SpanText(*hw), Lt::text("HOMEWORK_REMAIN_TIME", c.days, c.hours, c.minutes)) << c.begin;
  }
  // The table compares against the same text lookup the label may use; this literal pins the
  // wording too. 28 February 09:00 plus one day is 1 March 09:00, and 15 hours more reaches 2
  // March 00:00.
  EXPECT_EQ(UIHomworkItem::SpanText(*Homework(1, "2031-02-28 09:00:00", "2031-03-02 00:00:00")), "1 d 15 h 0 min");
}

// The shipped pages made as the lobby makes them, with a signed-in user.
class LobbyPagesTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
  }
  void TearDown() override {
    UIActiBtnPoolBase::SwitchSceen();
    ShellTest::TearDown();
  }
  // Name and code derive from the id, so 500 gives "Class 500" and "C-500".
  static std::shared_ptr<ClassData> Class(int id) {
    auto c = std::make_shared<ClassData>();
    c->classId = id;
    c->className = "Class " + std::to_string(id);
    c->classCode = "C-" + std::to_string(id);
    return c;
  }
  // Set by SetUp and not owned here; tests reach the signed-in user's data through it.
  Model* model = nullptr;
};

TEST_F(LobbyPagesTest, TheHomeworkPageRefusesToCloseOnlyWhileUnpacking) {
  auto* page = HBBehaviour::SpawnObj<UIHomeworkPopup>(HBBehaviour::LoadTemplate("Prefabs/UIHomeworkPopup"), sceneCanvas());
  page->SetData(nullptr);
  page->Open();
  // The text cuts the percentage down rather than rounding, so 0.626 reads 62. The bar has a floor
  // of 0.1, which is why 0.05 reads 5 but fills a tenth. Closing is refused from 0.5 inclusive up
  // to, but not including, 1.0.
  const struct {
    float rate;
    const char* percent;
    float bar;
    bool refused;
  } cases[] = {{0.05f, "5", 0.1f, false}, {0.49f, "49", 0.49f, false}, {0.5f, "50", 0.5f, true},
               {0.626f, "62", 0.626f, true}, {0.999f, "99", 0.999f, true}, {1.0f, "100", 1.0f, false}};
  for (const auto& c : cases) {
    page->OnProgress(c.rate);
    EXPECT_EQ(page->lbDownPer->text(), Lt::text("DOWNLOAD_GAUGE", c.percent)) << c.rate;
    EXPECT_FLOAT_EQ(page->prgDown->value(), c.bar) << c.rate;
    EXPECT_EQ(page->isZipTiming(), c.refused) << c.rate;
  }
  // The table ended at 1.0, where closing is allowed, so progress is put back inside the refused
  // range.
  page->OnProgress(0.626f);
  engine::testing::PressBack();
  StepFrames(2);
  EXPECT_TRUE(page->gameObject()->activeSelf()) << "unpacking: the back key is refused";
  // A direct call is refused like the back key, and the popup stays on the open list.
  page->Close();
  EXPECT_FALSE(UIPopup::openPopups().empty());
  page->OnProgress(1.0f);
  page->Close();
  StepSeconds(0.5);
  EXPECT_FALSE(page->gameObject()->activeSelf());
}

// Where the close (and back) of the class popup leads, by page and by the learner's classes.
TEST_F(LobbyPagesTest, TheClassPopupClosesByPageAndClassCount) {
  auto* popup = HBBehaviour::SpawnObj<UIConnClass>(HBBehaviour::LoadTemplate("Prefabs/UIConnClass"), sceneCanvas());
  // Starts hidden, so the first case opens it from the closed state as well.
  popup->gameObject()->SetActive(false);
  popup->SetData();
  struct Case {
    const char* name;
    int classes;  // -1: the list was never fetched
    RegClassPage page;
    bool closes;
    RegClassPage then;
  };
  // Back from the join page returns to the list if there is a class, and otherwise closes the
  // popup, since there is no list to show. The message page leads to the list in both cases, even
  // an empty one.
  const Case cases[] = {
      {"list, one class", 1, RegClassPage::classList, true, RegClassPage::classList},
      {"join page, one class", 1, RegClassPage::addClass, false, RegClassPage::classList},
      {"join page, no class", 0, RegClassPage::addClass, true, RegClassPage::addClass},
      {"join page, list never fetched", -1, RegClassPage::addClass, true, RegClassPage::addClass},
      {"message, one class", 1, RegClassPage::linkClass, false, RegClassPage::classList},
      {"message, no class", 0, RegClassPage::linkClass, false, RegClassPage::classList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserInfo* user = model->userInfo().get();
    // An unset list means never fetched, while an emplaced one is fetched but possibly empty. Both
    // have to lead to the join page.
    user->classDatas.reset();
    if (c.classes >= 0) user->classDatas.emplace();
    for (int i = 0; i < c.classes; ++i) user->classDatas->push_back(Class(500 + i));
    popup->Open();
    // Opening picks the list when there is a class, else the join page, empty and unconsented.
    ASSERT_EQ(popup->curPage(), c.classes > 0 ? RegClassPage::classList : RegClassPage::addClass);
    EXPECT_EQ(popup->uiClassList->items().size(), static_cast<std::size_t>(std::max(c.classes, 0)));
    // Class 900 lies outside the ids given to the user's own classes, which start at 500.
    popup->OpenPage(c.page, UILinkClass::LinkType::connect, Class(900));
    engine::testing::PressBack();
    StepSeconds(0.5);
    EXPECT_EQ(!popup->gameObject()->activeSelf(), c.closes);
    EXPECT_EQ(popup->curPage(), c.then);
    if (c.closes) {
      EXPECT_TRUE(popup->uiClassList->items().empty()) << "rows go with the popup";
    } else {
      // A refused close leaves the popup open, so it is reset before the next case opens it again.
      popup->ResetUI();
      StepSeconds(0.5);
    }
  }
}

}  // namespace

namespace {

// The join page's privacy link opens only a web page.
TEST_F(LobbyPagesTest, ThePrivacyLinkOpensOnlyWebPages) {
  auto* popup = HBBehaviour::SpawnObj<UIConnClass>(HBBehaviour::LoadTemplate("Prefabs/UIConnClass"), sceneCanvas());
  popup->Open();
  ASSERT_EQ(popup->curPage(), RegClassPage::addClass);
  // The address is static and shared with other tests, so it is put back after the cases.
  const std::string saved = Address::termsPrivacyUri;
  // The scheme is matched without regard to case, so HTTP in capitals opens, while other schemes
  // and an empty address open nothing.
  const struct {
    const char* uri;
    bool opens;
  } cases[] = {{"https://terms.example/privacy", true}, {"HTTP://terms.example/p", true},
               {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"", false}};
  for (const auto& c : cases) {
    Address::termsPrivacyUri = c.uri;
    engine::Application::ClearOpenedURLs();
    // The click must land even where nothing may open; otherwise a count of zero would prove
    // nothing about the address.
    ASSERT_TRUE(engine::testing::Click(popup->uiAddClass->btnPersonalTerms->gameObject()));
    EXPECT_EQ(engine::Application::openedURLs().size(), c.opens ? 1u : 0u) << c.uri;
  }
  Address::termsPrivacyUri = saved;
}

}  // namespace
