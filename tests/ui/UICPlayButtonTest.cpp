#include "ui/UICPlayButton.h"

#include <gtest/gtest.h>

#include "app/SceneBase.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/Texture2D.h"
#include "tests/ui/ControlTest.h"
#include "ui/Atlas.h"

namespace {

class UICPlayButtonTest : public ControlTest {
 protected:
  void TearDown() override {
    SceneBase::curAtlas = nullptr;
    ControlTest::TearDown();
  }
};

TEST_F(UICPlayButtonTest, ShowsPauseWhilePlayingAndPlayOtherwise) {
  auto sheet = std::make_shared<engine::SpriteAtlas>("Player", engine::Texture2D::Create(32, 16));
  auto play = sheet->Add("ic_videoPlay", {0, 0, 16, 16});
  auto pause = sheet->Add("ic_videoPause", {16, 0, 16, 16});
  auto* atlas = engine::GameObject::Create("atlas")->AddComponent<Atlas>();
  atlas->Atlases = {sheet};
  SceneBase::curAtlas = atlas;

  engine::GameObject* go = MakeRect("btnPlay", canvasObject(), {0, 0}, {40, 40});
  auto* button = go->AddComponent<UICPlayButton>();
  button->imgIcon = MakeStretched("icon", go, false)->AddComponent<engine::Image>();
  button->Play(true);
  EXPECT_EQ(button->imgIcon->sprite(), pause);
  button->Play(false);
  EXPECT_EQ(button->imgIcon->sprite(), play);
}

}  // namespace
