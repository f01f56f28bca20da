#include "ui/TMPOpenLink.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/device/Application.h"
#include "tests/ui/ControlTest.h"

namespace {

class TMPOpenLinkTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    engine::GameObject* go = MakeRect("lbPost", canvasObject(), {100, 100}, {700, 60});
    label = go->AddComponent<engine::Text>();
    label->SetFontSize(28);
    label->SetText("Read <link=a1>www.example.com</link> or <link=b2>more</link> today");
    links = go->AddComponent<TMPOpenLink>();
    links->OnIndexEvent.Add([this](int i) { events.push_back("index " + std::to_string(i)); });
    links->OnTextEvent.Add([this](const std::string& t) { events.push_back("text " + t); });
    links->OnLinkEvent.Add([this](const std::string& id) { events.push_back("link " + id); });
  }

  // A screen point on the link (or, for -1, on the label but on no link), found by the label's
  // own hit test over its rect.
  engine::Vector2 PointOn(int link) {
    for (float y = 158; y > 100; y -= 2)
      for (float x = 101; x < 800; x += 2)
        if (label->FindIntersectingLink({x, y}) == link && (link >= 0 || HasLinkOnRow(y))) return {x, y};
    ADD_FAILURE() << "no point found for link " << link;
    return {};
  }
  bool HasLinkOnRow(float y) {
    for (float x = 101; x < 800; x += 2)
      if (label->FindIntersectingLink({x, y}) >= 0) return true;
    return false;
  }

  engine::Text* label = nullptr;
  TMPOpenLink* links = nullptr;
  std::vector<std::string> events;
};

TEST_F(TMPOpenLinkTest, EachLinkTypeDoesItsOwnThing) {
  struct Case {
    LinkType type;
    int link;
    std::vector<std::string> events;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {LinkType::URL, 0, {}, {"http://www.example.com"}},
      {LinkType::EVENT_IDX, 1, {"index 1"}, {}},
      {LinkType::EVENT_TXT, 1, {"text more"}, {}},
      {LinkType::EVENT_LINK, 1, {"link b2"}, {}},
      {LinkType::EVENT_LINK, 0, {"link a1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    events.clear();
    engine::Application::ClearOpenedURLs();
    links->SetData(c.type);
    ASSERT_TRUE(engine::testing::ClickAt(PointOn(c.link)));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(engine::Application::openedURLs(), c.opened);
  }
}

TEST_F(TMPOpenLinkTest, ATapBetweenLinksDoesNothing) {
  const engine::Vector2 between = PointOn(-1);
  for (LinkType type : {LinkType::URL, LinkType::EVENT_IDX, LinkType::EVENT_TXT, LinkType::EVENT_LINK}) {
    links->SetData(type);
    ASSERT_TRUE(engine::testing::ClickAt(between));
  }
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(engine::Application::openedURLs().empty());
}

}  // namespace
