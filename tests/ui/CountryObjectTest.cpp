/*
 * Tests UI objects that show or hide themselves by the country a replaceable static source
 * reports. SetCountry swaps the source, and the objects follow it when they are enabled, on
 * Refresh, or all together through RefreshAll.
 */
#include "ui/CountryObject.h"

#include <gtest/gtest.h>

#include "app/SaveData.h"
#include "tests/ui/ControlTest.h"

namespace {

class CountryObjectTest : public ControlTest {
 protected:
  void TearDown() override {
    // The source is static and would otherwise carry this test's country into the next one.
    SaveData::connLocaleSource = nullptr;
    ControlTest::TearDown();
  }
  void SetCountry(std::string country) {
    SaveData::connLocaleSource = [country] { return country; };
  }
  // An object shown only in Korea, or only elsewhere when defaultView.
  CountryObject* Make(bool kor, bool defaultView, bool isDestroy) {
    engine::GameObject* go = MakeRect("goEvent", canvasObject(), {0, 0}, {10, 10});
    // Kept inactive while the flags are set, because enabling the object is what applies them.
    go->SetActive(false);
    auto* c = go->AddComponent<CountryObject>();
    c->KOR = kor;
    c->defaultView = defaultView;
    c->isDestroy = isDestroy;
    return c;
  }
};

TEST_F(CountryObjectTest, EachCountryPicksItsFlag) {
  struct Case {
    std::string country;
    bool shown;
  };
  // KR and CN are shown by their flags. EN and TW stay hidden although defaultView is set, while
  // JP is shown by it.
  for (const Case& c : std::vector<Case>{{"KR", true}, {"EN", false}, {"CN", true}, {"TW", false}, {"JP", true}}) {
    SCOPED_TRACE(c.country);
    engine::GameObject* go = MakeRect("goCountry", canvasObject(), {0, 0}, {10, 10});
    auto* obj = go->AddComponent<CountryObject>();
    obj->KOR = true;
    obj->CHN = true;
    obj->defaultView = true;
    EXPECT_EQ(obj->IsShownIn(c.country), c.shown);
    SetCountry(c.country);
    obj->Refresh();
    EXPECT_EQ(go->activeSelf(), c.shown);
  }
}

TEST_F(CountryObjectTest, EnablingAppliesTheFlagAndRemovalIsForObjectsThatAskForIt) {
  SetCountry("EN");
  CountryObject* hidden = Make(true, false, false);
  // Held by a Ref, which reads null once the object is destroyed; a raw pointer would dangle.
  engine::Ref<CountryObject> removed = Make(true, false, true);
  hidden->gameObject()->SetActive(true);
  removed->gameObject()->SetActive(true);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  // The removal is complete only after a frame has run.
  StepFrames(1);
  EXPECT_TRUE(hidden->IsAlive());
  EXPECT_EQ(removed.get(), nullptr);
}

TEST_F(CountryObjectTest, RefreshingAllShowsWhatTheReportedCountryWants) {
  SetCountry("EN");
  CountryObject* korea = Make(true, false, false);
  korea->gameObject()->SetActive(true);
  ASSERT_FALSE(korea->gameObject()->activeSelf());
  SetCountry("KR");
  // Has to reach objects that are inactive too, as this one has hidden itself.
  CountryObject::RefreshAll();
  EXPECT_TRUE(korea->gameObject()->activeSelf());
}

}  // namespace
