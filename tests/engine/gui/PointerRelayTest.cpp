#include "engine/gui/PointerRelay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// A 400 x 300 list at (100, 100) with a 1000 high content of plain rows (they take hits but
// handle nothing), as a message board is built.
class PointerRelayTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ScrollRect* scroll = MakeVerticalList("Scroll View", canvasObject(), {100, 100}, {400, 300}, 1000);
    view = scroll->gameObject();
    content = scroll->content();
    GameObject* c = content->gameObject();
    for (int i = 0; i < 10; ++i) {
      GameObject* row = MakeBox("Row", c, {0, 0}, {400, 100});
      Rt(row)->SetAnchors({0, 1}, {0, 1});
      Rt(row)->SetPivot({0, 1});
      Rt(row)->SetAnchoredPosition({0, -100.0f * i});
    }
    StepFrames(1);
  }

  PointerRelay* RelayOn(GameObject* go) {
    auto* relay = go->AddComponent<PointerRelay>();
    relay->onPointerDown.Add([this](PointerEventData& e) { log.push_back("down " + std::to_string(int(e.position.y))); });
    relay->onPointerUp.Add([this](PointerEventData& e) { log.push_back("up " + std::to_string(int(e.position.y))); });
    return relay;
  }

  GameObject* view = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerRelayTest, OnTheScrollViewsObjectAPullDownEndsWhenTheFingerLifts) {
  RelayOn(view);
  testing::PointerDown({300, 200});  // on a row
  for (int y = 210; y <= 350; y += 10) testing::PointerMove({300, static_cast<float>(y)});
  // The list follows the pull (it is at its top, so it is pulled past it) and nothing ended yet.
  EXPECT_GT(content->anchoredPosition().y, 0);
  EXPECT_EQ(log, std::vector<std::string>{"down 200"});
  testing::PointerUp({300, 350});
  EXPECT_EQ(log, (std::vector<std::string>{"down 200", "up 350"}));

  // A tap without a drag is a press and a release too.
  log.clear();
  testing::ClickAt({300, 250});
  EXPECT_EQ(log, (std::vector<std::string>{"down 250", "up 250"}));
}

TEST_F(PointerRelayTest, ElsewhereInTheListTheDragStartReleasesIt) {
  RelayOn(content->gameObject());
  testing::PointerDown({300, 200});
  for (int y = 210; y <= 350; y += 10) testing::PointerMove({300, static_cast<float>(y)});
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "down 200");
  EXPECT_LT(std::stoi(log[1].substr(3)), 350);  // released by the drag's start, not at the lift
  testing::PointerUp({300, 350});
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace engine
