/*
 * Checks the mesh, texture and native size of a raw image, with a texture cut by a UV rect and
 * without one.
 */
#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectTransform.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

class RawImageTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = GameObject::CreateWith<RectTransform>("raw", canvasObject());
    image_ = go->AddComponent<RawImage>();
  }
  RawImage* image_ = nullptr;
};

TEST_F(RawImageTest, ShowsThePartOfTheTextureInItsUvRect) {
  auto texture = Texture2D::Create(64, 32);
  image_->SetTexture(texture);
  // The rect holds x, y, width and height, so u runs from 0.5 to 1 and v from 0 to 1: the right
  // half.
  image_->SetUvRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(image_->mainTexture(), texture.get());
  const VertexHelper& vh = image_->GetMesh();
  ASSERT_EQ(vh.currentVertCount(), 4);
  for (auto& v : vh.vertices()) {
    EXPECT_TRUE(v.uv.x == 0.5f || v.uv.x == 1.0f) << v.uv.x;
    EXPECT_TRUE(v.uv.y == 0.0f || v.uv.y == 1.0f) << v.uv.y;
  }
  image_->SetNativeSize();
  // Native size counts the shown part: 64 * 0.5 by 32 * 1.
  EXPECT_EQ(image_->rectTransform()->sizeDelta(), Vector2(32, 32));
}

TEST_F(RawImageTest, WithoutATextureItIsAPlainRectangle) {
  image_->SetColor({1, 0, 0, 1});
  const VertexHelper& vh = image_->GetMesh();
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(image_->mainTexture(), nullptr);
  image_->SetNativeSize();
  // With no texture to measure, the rect keeps its 100 x 100.
  EXPECT_EQ(image_->rectTransform()->sizeDelta(), Vector2(100, 100));
}

}  // namespace
}  // namespace engine
