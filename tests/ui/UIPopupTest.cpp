#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/SceneBase.h"
#include "app/ScreenLoading.h"
#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/testing/UiInput.h"
#include "tests/support/ShellTest.h"
#include "ui/Atlas.h"
#include "ui/UICommonAtlas.h"
#include "ui/UIComponent.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;

class UIPopupTest : public ShellTest {
 protected:
  // A full-screen popup with a centred window, closed.
  UIPopup* MakePopup(const std::string& name, PopupAnimType anim, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = MakeStretched(name, parent ? parent : canvasObject(), true);
    engine::GameObject* window = MakeRect("window", go, {440, 160}, {400, 400});
    window->AddComponent<engine::Graphic>();
    go->SetActive(false);
    auto* popup = go->AddComponent<UIPopup>();
    popup->popupAnimType = anim;
    popup->goWindow = window;
    return popup;
  }
  static engine::Transform* Window(UIPopup* p) { return p->goWindow->transform(); }
  static bool Open(const UIPopup* p) { return p->gameObject()->activeSelf(); }
  static int Listed(const UIPopup* p) {
    auto list = UIPopup::openPopups();
    return static_cast<int>(std::count(list.begin(), list.end(), p));
  }
  bool Blocked() { return HBBehaviour::screenLoading()->isShow(); }
};

TEST_F(UIPopupTest, PopupsStackLastOpenedOnTop) {
  UIPopup* a = MakePopup("A", PopupAnimType::None);
  UIPopup* b = MakePopup("B", PopupAnimType::None);
  EXPECT_FALSE(UIPopup::ClosePopup());
  EXPECT_EQ(a->Open(), a);
  b->Open();
  EXPECT_EQ(UIPopup::openPopups(), (std::vector<UIPopup*>{a, b}));
  EXPECT_TRUE(Open(a) && Open(b));

  EXPECT_TRUE(UIPopup::ClosePopup());
  EXPECT_FALSE(Open(b));
  EXPECT_TRUE(Open(a));
  EXPECT_TRUE(UIPopup::ClosePopup());
  EXPECT_FALSE(Open(a));
  EXPECT_FALSE(UIPopup::ClosePopup());
}

TEST_F(UIPopupTest, OpeningTwiceListsTwiceAndOneCloseRemovesOne) {
  UIPopup* a = MakePopup("A", PopupAnimType::None);
  a->Open();
  a->Open();
  EXPECT_EQ(Listed(a), 2);
  a->Close();
  EXPECT_EQ(Listed(a), 1);
}

TEST_F(UIPopupTest, CloseRaisesOnCloseWhileStillOnTop) {
  UIPopup* a = MakePopup("A", PopupAnimType::None);
  UIPopup* b = MakePopup("B", PopupAnimType::None);
  a->Open();
  b->Open();
  std::vector<UIPopup*> topSeen;
  b->OnClose.Add([&] { topSeen.push_back(UIPopup::openPopups().back()); });
  b->Close();
  EXPECT_EQ(topSeen, std::vector<UIPopup*>{b});
}

TEST_F(UIPopupTest, ClosingANeverOpenedPopupHidesItAndLeavesTheListAlone) {
  UIPopup* a = MakePopup("A", PopupAnimType::None);
  UIPopup* b = MakePopup("B", PopupAnimType::Scale);
  a->Open();
  int closes = 0;
  b->OnClose.Add([&] { ++closes; });
  b->gameObject()->SetActive(true);
  b->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(UIPopup::openPopups(), std::vector<UIPopup*>{a});
  StepSeconds(0.3);
  EXPECT_FALSE(Open(b));
  EXPECT_FALSE(Blocked());
}

TEST_F(UIPopupTest, ClearForgetsWithoutClosing) {
  UIPopup* a = MakePopup("A", PopupAnimType::None);
  a->Open();
  UIPopup::ClearPopup();
  EXPECT_TRUE(UIPopup::openPopups().empty());
  EXPECT_TRUE(Open(a));
}

TEST_F(UIPopupTest, ScaleCloseShrinksWithOvershootBehindTheBlocker) {
  int clicks = 0;
  engine::GameObject* under = MakeBox("under", canvasObject(), {20, 20}, {120, 60});
  under->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
  UIPopup* popup = MakePopup("P", PopupAnimType::Scale);
  popup->gameObject()->GetComponent<engine::Graphic>()->SetRaycastTarget(false);
  popup->Open();
  popup->Close();
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(Open(popup)) << "still visible while it shrinks";
  EXPECT_FALSE(engine::testing::Click(under)) << "touches are blocked while it shrinks";

  float smallest = 1;
  while (popup->isClosing()) {
    smallest = std::min(smallest, Window(popup)->localScale().x);
    StepFrames(1);
  }
  EXPECT_LT(smallest, -0.01f) << "the back-out curve passes zero before it settles";
  EXPECT_FALSE(Open(popup));
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(engine::testing::Click(under));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIPopupTest, PositionCloseSlidesDownOneScreenHeight) {
  UIPopup* popup = MakePopup("P", PopupAnimType::Position);
  popup->Open();
  popup->transform()->SetLocalPosition({0, 0, 0});
  popup->Close();
  StepSeconds(0.125);
  EXPECT_NEAR(popup->transform()->localPosition().y, -360, 30) << "linear: halfway at half time";
  EXPECT_TRUE(Blocked());
  StepSeconds(0.2);
  EXPECT_FALSE(Open(popup));
  EXPECT_FALSE(Blocked());
  EXPECT_NEAR(popup->transform()->localPosition().y, -720, 1);
}

struct ReopenCase {
  PopupAnimType anim;
  double closeFor;  // seconds the close animation runs before the reopen
};

class UIPopupReopenTest : public UIPopupTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(UIPopupReopenTest, ReopenedPopupRestsWhereItWas) {
  const ReopenCase c = GetParam();
  UIPopup* popup = MakePopup("P", c.anim);
  const engine::Vector3 restScale{0.9f, 0.9f, 1};
  const engine::Vector3 restPlace{0, 24, 0};
  Window(popup)->SetLocalScale(restScale);
  popup->Open();
  popup->transform()->SetLocalPosition(restPlace);

  popup->Close();
  StepSeconds(c.closeFor);
  popup->Open();
  StepSeconds(0.5);
  EXPECT_TRUE(Open(popup));
  EXPECT_FALSE(popup->isClosing());
  EXPECT_FALSE(Blocked()) << "the blocker of a cut-short close is released";
  engine::Vector3 s = Window(popup)->localScale();
  engine::Vector3 p = popup->transform()->localPosition();
  EXPECT_NEAR(s.x, restScale.x, 1e-4);
  EXPECT_NEAR(s.y, restScale.y, 1e-4);
  EXPECT_NEAR(p.x, restPlace.x, 1e-3);
  EXPECT_NEAR(p.y, restPlace.y, 1e-3);

  // And the next close starts from there again.
  popup->Close();
  StepSeconds(0.4);
  popup->Open();
  EXPECT_NEAR(Window(popup)->localScale().x, restScale.x, 1e-4);
  EXPECT_NEAR(popup->transform()->localPosition().y, restPlace.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Anims, UIPopupReopenTest,
                         ::testing::Values(ReopenCase{PopupAnimType::Scale, 0.4}, ReopenCase{PopupAnimType::Scale, 0.1},
                                           ReopenCase{PopupAnimType::Position, 0.4},
                                           ReopenCase{PopupAnimType::Position, 0.1},
                                           ReopenCase{PopupAnimType::None, 0.1}),
                         [](const ::testing::TestParamInfo<ReopenCase>& info) {
                           const char* anim = info.param.anim == PopupAnimType::Scale      ? "Scale"
                                              : info.param.anim == PopupAnimType::Position ? "Position"
                                                                                           : "None";
                           return std::string(anim) + (info.param.closeFor > 0.25 ? "AfterClose" : "DuringClose");
                         });

TEST_F(UIPopupTest, BackReachesThePopupBelowOnlyAfterTheBlockerGoes) {
  ASSERT_TRUE(StartInLogin());
  UIPopup* a = MakePopup("A", PopupAnimType::None, sceneCanvas());
  UIPopup* b = MakePopup("B", PopupAnimType::Scale, sceneCanvas());
  a->Open();
  b->Open();
  engine::testing::PressBack();
  EXPECT_TRUE(b->isClosing());
  engine::testing::PressBack();
  EXPECT_TRUE(Open(a)) << "ignored behind the blocker";
  StepSeconds(0.3);
  EXPECT_FALSE(Open(b));
  engine::testing::PressBack();
  EXPECT_FALSE(Open(a));
}

TEST_F(UIPopupTest, SpritesComeFromTheCommonAtlasFirstThenTheScenes) {
  auto sheet = std::make_shared<engine::SpriteAtlas>("SceneSheet", engine::Texture2D::Create(64, 64));
  auto scenePanel = sheet->Add("panel", {0, 0, 16, 16});
  auto sceneOnly = sheet->Add("scene_only", {16, 0, 16, 16});
  engine::GameObject* holder = engine::GameObject::Create("atlas");
  auto* atlas = holder->AddComponent<Atlas>();
  atlas->Atlases = {nullptr, sheet};
  SceneBase::curAtlas = atlas;

  auto* ui = MakeRect("ui", canvasObject(), {0, 0}, {10, 10})->AddComponent<UIComponent>();
  auto common = ui->GetSprite("panel");
  ASSERT_TRUE(common);
  EXPECT_EQ(common, UICommonAtlas::instance()->Get("panel"));
  EXPECT_NE(common, scenePanel);
  EXPECT_EQ(ui->GetSprite("scene_only"), sceneOnly);
  EXPECT_EQ(ui->GetSprite("no_such_sprite"), nullptr);
  EXPECT_TRUE(log_->Contains("no_such_sprite", engine::LogType::Log));
  EXPECT_FALSE(UICommonAtlas::instance()->Contains("panel"));

  SceneBase::curAtlas.Reset();
  EXPECT_EQ(ui->GetSprite("scene_only"), nullptr);
}

TEST_F(UIPopupTest, CommonAtlasIsOnePersistentObject) {
  UICommonAtlas* first = UICommonAtlas::instance();
  EXPECT_EQ(first->gameObject()->name, "CommonAtlas");
  ASSERT_TRUE(StartInLogin());
  StepFrames(1);
  EXPECT_EQ(UICommonAtlas::instance(), first);
}

TEST_F(UIPopupTest, MissingCommonAtlasTemplateThrows) {
  std::filesystem::remove(resources_->path() / "Atlas/CommonAtlas.json");
  engine::Resources::ClearCache();
  try {
    UICommonAtlas::instance();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "CommonAtlas Load Fail");
  }
}

TEST_F(UIPopupTest, RectTransformOfAPlainObjectIsNone) {
  auto* plain = engine::GameObject::Create("plain")->AddComponent<UIComponent>();
  EXPECT_EQ(plain->rectTransform(), nullptr);
  EXPECT_TRUE(log_->Contains("not a UI component", engine::LogType::Log));
}

}  // namespace
