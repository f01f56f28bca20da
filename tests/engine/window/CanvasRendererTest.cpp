#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/Screenshot.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace engine {
namespace {

using testing::CountPixels;
using testing::PixelAt;

constexpr Color32 kBackground{26, 26, 77, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kGrey{128, 128, 128, 255};

bool IsBackground(Color32 c) { return testing::Close(c, kBackground); }

// A login-like test screen: a background, a picture (red left half, green right half), a sliced
// panel (8-pixel white border, grey inside), an English label, a Korean label and a rich-text
// label in two colours.
class CanvasRendererTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    background_ = MakeStretched("Background", canvasObject(), false)->AddComponent<Image>();
    background_->SetColor(kBackground.ToColor());

    picture_ = MakeRect("Picture", canvasObject(), {40, 400}, {256, 256})->AddComponent<Image>();
    picture_->SetSprite(Sprite::FromTexture(testing::MakeTexture(64, 64, [](int x, int) { return x < 32 ? kRed : kGreen; })));

    auto frame = testing::MakeTexture(32, 32, [](int x, int y) {
      const bool border = x < 8 || y < 8 || x >= 24 || y >= 24;
      return border ? kWhite : kGrey;
    });
    panel_ = MakeRect("Panel", canvasObject(), {400, 400}, {300, 120})->AddComponent<Image>();
    panel_->SetSprite(Sprite::Create(frame, {0, 0, 32, 32}, {0.5f, 0.5f}, 100, {8, 8, 8, 8}));
    panel_->SetType(Image::Type::Sliced);

    english_ = MakeLabel("English", {40, 300}, "Hello, reader!");
    korean_ = MakeLabel("Korean", {40, 200}, "안녕하세요 친구");
    rich_ = MakeLabel("Rich", {40, 100}, "<color=#ff0000>Red words</color> <color=#00ff00>Green words</color>");
  }

  Text* MakeLabel(std::string name, Vector2 pos, std::string text) {
    auto* t = MakeRect(std::move(name), canvasObject(), pos, {700, 60})->AddComponent<Text>();
    t->SetFontSize(40);
    t->SetText(std::move(text));
    return t;
  }

  static PixelRect UpRect(const GameObject* go) {
    const Rect r = Rt(go)->worldRect();
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
  }

  // The framebuffer a renderer that never drew before makes of the current state.
  static Framebuffer FreshFrame(int w = 1280, int h = 720) {
    Framebuffer fb(w, h);
    CanvasRenderer fresh;
    fresh.Render(fb);
    return fb;
  }

  Image* background_ = nullptr;
  Image* picture_ = nullptr;
  Image* panel_ = nullptr;
  Text* english_ = nullptr;
  Text* korean_ = nullptr;
  Text* rich_ = nullptr;
  Framebuffer fb_{1280, 720};
  CanvasRenderer renderer_;
};

TEST_F(CanvasRendererTest, ScreenshotShowsTheWidgetsWhereTheyAre) {
  const auto path = dataDir() / "shots" / "screen.png";
  ASSERT_TRUE(Screenshot(path));
  auto shot = Texture2D::FromFile(path);
  ASSERT_FALSE(shot->isPlaceholder());
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);
  Framebuffer fb(shot->width(), shot->height());
  std::memcpy(fb.data(), shot->GetRawData().data(), shot->GetRawData().size());

  // The picture is scaled 4x: red on the left, green on the right.
  EXPECT_TRUE(testing::Close(PixelAt(fb, 40 + 60, 400 + 128), kRed));
  EXPECT_TRUE(testing::Close(PixelAt(fb, 40 + 196, 400 + 128), kGreen));
  // Around the widgets only the background shows.
  EXPECT_TRUE(IsBackground(PixelAt(fb, 20, 500)));
  EXPECT_TRUE(IsBackground(PixelAt(fb, 1000, 650)));
  EXPECT_EQ(CountPixels(fb, {800, 0, 480, 380}, [](Color32 c) { return !IsBackground(c); }), 0);

  // Every label has ink in its rect, and its ink stays in its rect.
  for (const Text* t : {english_, korean_, rich_}) {
    const PixelRect r = UpRect(t->gameObject());
    const int ink = CountPixels(fb, r, [](Color32 c) { return !IsBackground(c); });
    EXPECT_GT(ink, r.area() / 50) << t->gameObject()->name;
    const PixelRect right{r.x + 650, r.y, 50, r.height};
    EXPECT_EQ(CountPixels(fb, right, [](Color32 c) { return !IsBackground(c); }), 0) << t->gameObject()->name;
  }
  // The Korean label is drawn in its white, the rich text in its own colours.
  const PixelRect korean = UpRect(korean_->gameObject());
  EXPECT_GT(CountPixels(fb, korean, [](Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 100);
  const PixelRect rich = UpRect(rich_->gameObject());
  EXPECT_GT(CountPixels(fb, rich, [](Color32 c) { return c.r > 200 && c.g < 60 && c.b < 100; }), 100);
  EXPECT_GT(CountPixels(fb, rich, [](Color32 c) { return c.g > 200 && c.r < 60 && c.b < 100; }), 100);
  EXPECT_EQ(CountPixels(fb, korean, [](Color32 c) { return c.r > 200 && c.g < 60; }), 0);
}

TEST_F(CanvasRendererTest, SlicedSpriteKeepsItsBorderAtItsPixelSize) {
  renderer_.Render(fb_);
  const int x = 400, y = 400;  // the panel is 300 x 120
  struct Probe {
    int dx, dy;
    Color32 expected;
  };
  const Probe probes[] = {
      {3, 60, kWhite},    {5, 60, kWhite},   {11, 60, kGrey},  {150, 60, kGrey},  {150, 3, kWhite},
      {150, 116, kWhite}, {296, 60, kWhite}, {288, 60, kGrey}, {3, 3, kWhite},    {296, 116, kWhite},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(testing::Close(PixelAt(fb_, x + p.dx, y + p.dy), p.expected, 8)) << p.dx << "," << p.dy;
  // Corners are not stretched: the border is as thick on the long side as on the short one.
  EXPECT_TRUE(IsBackground(PixelAt(fb_, x - 1, y + 60)));
  EXPECT_TRUE(IsBackground(PixelAt(fb_, x + 300, y + 60)));
}

TEST_F(CanvasRendererTest, MasksClipWhatIsBelowThem) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> addMask;
    bool maskDrawn;
  };
  const Case cases[] = {
      {"RectMask2D", [](GameObject* go) { go->AddComponent<RectMask2D>(); }, false},
      {"Mask", [](GameObject* go) {
         go->AddComponent<Image>()->SetColor(kGrey.ToColor());
         go->AddComponent<Mask>()->SetShowMaskGraphic(false);
       }, false},
      {"Mask shown", [](GameObject* go) {
         go->AddComponent<Image>()->SetColor(kGrey.ToColor());
         go->AddComponent<Mask>();
       }, true},
  };
  for (const Case& c : cases) {
    GameObject* clip = MakeRect(std::string("Clip ") + c.name, canvasObject(), {900, 100}, {100, 100});
    c.addMask(clip);
    // The child pokes out of the clip rect to the left and below, and leaves its top-right corner.
    GameObject* child = MakeRect("Child", clip, {-50, -50}, {130, 130});
    child->AddComponent<Image>()->SetColor(kRed.ToColor());
    Framebuffer fb = FreshFrame();
    EXPECT_TRUE(testing::Close(PixelAt(fb, 905, 105), kRed)) << c.name;
    EXPECT_TRUE(testing::Close(PixelAt(fb, 975, 175), kRed)) << c.name;
    EXPECT_TRUE(IsBackground(PixelAt(fb, 880, 150))) << c.name;  // inside the child, left of the clip
    EXPECT_TRUE(IsBackground(PixelAt(fb, 950, 90))) << c.name;   // inside the child, below the clip
    EXPECT_EQ(CountPixels(fb, {840, 40, 200, 60}, [](Color32 p) { return !IsBackground(p); }), 0) << c.name;
    // Where the child does not cover the clip rect, the mask's own graphic shows only if asked.
    EXPECT_EQ(testing::Close(PixelAt(fb, 995, 195), kGrey), c.maskDrawn) << c.name;
    DestroyImmediate(clip);
  }
}

TEST_F(CanvasRendererTest, AlphaOfColoursAndCanvasGroupsBlends) {
  background_->SetColor(Color::black());
  struct Case {
    const char* name;
    float colourAlpha, groupAlpha, innerGroupAlpha;
    int expected;  // grey level of white over black
  };
  const Case cases[] = {
      {"opaque", 1, 1, 1, 255},
      {"colour alpha", 0.5f, 1, 1, 128},
      {"group alpha", 1, 0.5f, 1, 128},
      {"nested groups", 1, 0.5f, 0.5f, 64},
      {"colour and group", 0.5f, 0.5f, 1, 64},
      {"invisible group", 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    GameObject* outer = MakeRect("Outer", canvasObject(), {900, 100}, {200, 200});
    outer->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
    GameObject* inner = MakeRect("Inner", outer, {0, 0}, {200, 200});
    inner->AddComponent<CanvasGroup>()->SetAlpha(c.innerGroupAlpha);
    GameObject* box = MakeRect("Box", inner, {50, 50}, {100, 100});
    box->AddComponent<Image>()->SetColor({1, 1, 1, c.colourAlpha});
    renderer_.Render(fb_);
    const Color32 p = PixelAt(fb_, 1000, 200);
    EXPECT_NEAR(p.r, c.expected, 2) << c.name;
    EXPECT_NEAR(p.g, c.expected, 2) << c.name;
    EXPECT_EQ(p.a, 255) << c.name;
    DestroyImmediate(outer);
  }
  // A fade does not draw the graphic again, it only blends what was kept.
  GameObject* fading = MakeRect("Fading", canvasObject(), {900, 100}, {200, 200});
  auto* group = fading->AddComponent<CanvasGroup>();
  fading->AddComponent<Image>();
  renderer_.Render(fb_);
  const auto layers = renderer_.stats().layerBuilds;
  group->SetAlpha(0.25f);
  renderer_.Render(fb_);
  EXPECT_EQ(renderer_.stats().layerBuilds, layers);
  EXPECT_NEAR(PixelAt(fb_, 1000, 200).r, 64, 2);
}

TEST_F(CanvasRendererTest, CanvasesAndSiblingsDrawInTheirOrder) {
  GameObject* lower = MakeCanvas("Lower", 1);
  GameObject* upper = MakeCanvas("Upper", 2);
  MakeRect("Red", lower, {900, 100}, {200, 200})->AddComponent<Image>()->SetColor(kRed.ToColor());
  MakeRect("Green", upper, {900, 100}, {200, 200})->AddComponent<Image>()->SetColor(kGreen.ToColor());
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(PixelAt(fb_, 1000, 200), kGreen));
  upper->GetComponent<Canvas>()->SetSortingOrder(0);
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(PixelAt(fb_, 1000, 200), kRed));

  // Within a canvas, later siblings are on top.
  GameObject* a = MakeRect("A", canvasObject(), {600, 100}, {100, 100});
  a->AddComponent<Image>()->SetColor(kRed.ToColor());
  GameObject* b = MakeRect("B", canvasObject(), {600, 100}, {100, 100});
  b->AddComponent<Image>()->SetColor(kGreen.ToColor());
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(PixelAt(fb_, 650, 150), kGreen));
  b->SetSiblingIndex(a->GetSiblingIndex());
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(PixelAt(fb_, 650, 150), kRed));
}

TEST_F(CanvasRendererTest, RadialFillsAndRotatedRectsAreDrawn) {
  background_->SetColor(Color::black());
  auto* dial = MakeRect("Dial", canvasObject(), {900, 100}, {200, 200})->AddComponent<Image>();
  dial->SetType(Image::Type::Filled);
  dial->SetFillMethod(Image::FillMethod::Radial360);
  dial->SetFillAmount(0.5f);
  renderer_.Render(fb_);
  // Half a turn from the bottom: one side of the dial is filled, the other is not.
  const bool left = PixelAt(fb_, 950, 200).r > 200, right = PixelAt(fb_, 1050, 200).r > 200;
  EXPECT_NE(left, right);
  dial->SetFillAmount(1);
  renderer_.Render(fb_);
  EXPECT_GT(PixelAt(fb_, 950, 200).r, 200);
  EXPECT_GT(PixelAt(fb_, 1050, 200).r, 200);

  // A bar turned a quarter stands upright.
  auto* bar = MakeRect("Bar", canvasObject(), {900, 500}, {200, 20})->AddComponent<Image>();
  Rt(bar->gameObject())->SetPivot({0.5f, 0.5f});
  Rt(bar->gameObject())->SetLocalEulerAngles({0, 0, 90});
  renderer_.Render(fb_);
  const Vector2 c = Rt(bar->gameObject())->worldRect().center();
  EXPECT_GT(PixelAt(fb_, static_cast<int>(c.x), static_cast<int>(c.y) + 80).r, 200);
  EXPECT_EQ(PixelAt(fb_, static_cast<int>(c.x) + 80, static_cast<int>(c.y)).r, 0);
  EXPECT_EQ(fb_.Row(0)[3], 255);
}

TEST_F(CanvasRendererTest, APictureTurnedAboutYNarrowsVanishesEdgeOnAndShowsMirrored) {
  RectTransform* rt = Rt(picture_->gameObject());
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({168, 528});  // where it was, turning about its centre
  Canvas::ForceUpdateCanvases();
  const Vector2 c = rt->worldRect().center();
  const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
  auto at = [&](int dx) { return PixelAt(fb_, cx + dx, cy); };

  rt->SetLocalEulerAngles({0, 180, 0});
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(at(-100), kGreen));
  EXPECT_TRUE(testing::Close(at(100), kRed));

  rt->SetLocalEulerAngles({0, 60, 0});
  renderer_.Render(fb_);
  EXPECT_TRUE(testing::Close(at(-50), kRed));
  EXPECT_TRUE(testing::Close(at(50), kGreen));
  EXPECT_TRUE(IsBackground(at(-80)));
  EXPECT_TRUE(IsBackground(at(80)));

  rt->SetLocalEulerAngles({0, 90, 0});
  renderer_.Render(fb_);
  for (int dx : {-1, 0, 1}) EXPECT_TRUE(IsBackground(at(dx))) << dx;
}

// A picture stretched upright blends its texel rows in order from top to bottom, and the other
// way round when it is turned over about its horizontal axis.
TEST_F(CanvasRendererTest, AStretchedPictureBlendsItsRowsInOrder) {
  // Rows red, black, green, white, top first.
  const Color32 rows[] = {kRed, {0, 0, 0, 255}, kGreen, kWhite};
  auto* tall = MakeRect("Tall", canvasObject(), {900, 100}, {64, 400})->AddComponent<Image>();
  tall->SetSprite(Sprite::FromTexture(testing::MakeTexture(4, 4, [&](int, int y) { return rows[y]; })));
  RectTransform* rt = Rt(tall->gameObject());
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({932, 300});
  Canvas::ForceUpdateCanvases();
  const Rect r = rt->worldRect();
  // Framebuffer rows go down from the top; texel row k is centred at 50 + 100 k.
  auto at = [&](int fromTop) { return PixelAt(fb_, static_cast<int>(r.center().x), static_cast<int>(r.yMax()) - 1 - fromTop); };
  for (const float turn : {0.0f, 180.0f}) {
    rt->SetLocalEulerAngles({turn, 0, 0});
    renderer_.Render(fb_);
    for (int k = 0; k < 4; ++k) {
      const int texelRow = turn == 0 ? k : 3 - k;
      EXPECT_TRUE(testing::Close(at(50 + 100 * k), rows[texelRow])) << "row " << k << " turned " << turn;
    }
    // Halfway between the second and third rows: black and green in equal parts.
    const Color32 mid = at(200);
    EXPECT_NEAR(mid.g, 128, 8) << turn;
    EXPECT_NEAR(mid.r, 0, 4) << turn;
    const Framebuffer full = FreshFrame();
    EXPECT_EQ(std::memcmp(fb_.data(), full.data(), static_cast<std::size_t>(fb_.pitch()) * fb_.height()), 0);
  }
}

TEST_F(CanvasRendererTest, UnderlinedTextDrawsABarBelowTheBaselineInItsColour) {
  // Spaces have no glyphs: whatever shows is the bar.
  Text* bar = MakeLabel("Bar", {750, 600}, "<u><color=#00ff00>          </color></u>");
  Text* plain = MakeLabel("Plain", {750, 300}, "          ");
  renderer_.Render(fb_);
  auto green = [&](const Text* t) {
    const Rect r = Rt(t->gameObject())->worldRect();
    return CountPixels(fb_, {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                             static_cast<int>(r.height)},
                       [](Color32 c) { return c.g > 200 && c.r < 60; });
  };
  EXPECT_GT(green(bar), 100);  // ten spaces wide, a few pixels high
  EXPECT_EQ(green(plain), 0);
  // Underlined words keep their glyphs and gain the bar under them.
  english_->SetText("<u>Hello, reader!</u>");
  const auto before = english_->GetMesh().vertices().size();
  english_->SetText("Hello, reader!");
  EXPECT_EQ(english_->GetMesh().vertices().size(), before - 4);
}

TEST_F(CanvasRendererTest, AFrameWithNothingChangedDoesNoPixelWork) {
  renderer_.Render(fb_);
  const auto before = renderer_.stats();
  for (int i = 0; i < 3; ++i) {
    StepFrames(1);
    EXPECT_TRUE(renderer_.Render(fb_).empty());
  }
  const auto after = renderer_.stats();
  EXPECT_EQ(after.layerBuilds, before.layerBuilds);
  EXPECT_EQ(after.geometryBuilds, before.geometryBuilds);
  EXPECT_EQ(after.pixelsComposited, before.pixelsComposited);
  EXPECT_EQ(after.drawnFrames, before.drawnFrames);

  // One changed graphic: only it is drawn again, and only its area is composited.
  panel_->SetColor({1, 0.5f, 0.5f, 1});
  const auto& damage = renderer_.Render(fb_);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_TRUE(damage[0].Contains(PixelRect{400, 720 - 520, 300, 120}));
  EXPECT_LT(damage[0].area(), 320LL * 140);
  EXPECT_EQ(renderer_.stats().layerBuilds, after.layerBuilds + 1);

  // Moving by whole pixels composites the kept pixels at the new place.
  const auto layers = renderer_.stats().layerBuilds;
  Rt(picture_->gameObject())->SetAnchoredPosition({52, 391});
  renderer_.Render(fb_);
  EXPECT_EQ(renderer_.stats().layerBuilds, layers);
  EXPECT_TRUE(testing::Close(PixelAt(fb_, 52 + 60, 391 + 128), kRed));
}

// Whatever changed, drawing only the changed parts gives the very pixels a full drawing gives.
TEST_F(CanvasRendererTest, DrawingOnlyWhatChangedMatchesAFullDrawing) {
  auto raw = MakeRect("Raw", canvasObject(), {900, 450}, {128, 128})->AddComponent<RawImage>();
  auto texture = testing::SolidTexture(16, 16, kGreen);
  raw->SetTexture(texture);
  GameObject* clip = MakeRect("Clip", canvasObject(), {850, 100}, {300, 200});
  clip->AddComponent<RectMask2D>();
  auto* clipped = MakeRect("Clipped", clip, {-40, -40}, {200, 200})->AddComponent<Image>();
  clipped->SetColor({0.2f, 0.8f, 0.9f, 0.7f});

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"move by whole pixels", [&] { Rt(picture_->gameObject())->SetAnchoredPosition({53, 380}); }},
      {"move by a fraction", [&] { Rt(picture_->gameObject())->SetAnchoredPosition({60.4f, 371.7f}); }},
      {"colour", [&] { panel_->SetColor({0.3f, 1, 0.3f, 0.8f}); }},
      {"text", [&] { english_->SetText("Goodbye, <color=#ffff00>reader</color>"); }},
      {"new glyphs", [&] { korean_->SetText("새로운 글자 읽기 책"); }},
      {"hide", [&] { picture_->gameObject()->SetActive(false); }},
      {"show", [&] { picture_->gameObject()->SetActive(true); }},
      {"send below the background", [&] { panel_->gameObject()->SetSiblingIndex(0); }},
      {"resize", [&] { Rt(panel_->gameObject())->SetSizeDelta({420, 90}); }},
      {"bring back on top", [&] { panel_->transform()->SetAsLastSibling(); }},
      {"rotate", [&] { Rt(picture_->gameObject())->SetLocalEulerAngles({0, 0, 30}); }},
      {"tilt", [&] { Rt(picture_->gameObject())->SetLocalEulerAngles({0, 60, 30}); }},
      {"edge-on", [&] { Rt(picture_->gameObject())->SetLocalEulerAngles({0, 90, 0}); }},
      {"turned over", [&] { Rt(picture_->gameObject())->SetLocalEulerAngles({0, 150, 0}); }},
      {"scale", [&] { Rt(english_->gameObject())->SetLocalScale({1.5f, 1.5f, 1}); }},
      {"texture pixels", [&] { texture->SetPixel32(3, 3, kRed); }},
      {"scroll under the mask", [&] { Rt(clipped->gameObject())->SetAnchoredPosition({30, 10}); }},
      {"move the mask", [&] { Rt(clip)->SetAnchoredPosition({800, 80}); }},
      {"fade", [&] { picture_->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.4f); }},
      {"destroy", [&] { DestroyImmediate(rich_->gameObject()); }},
      {"off screen and back", [&] {
         Rt(picture_->gameObject())->SetAnchoredPosition({1200, 600});
         renderer_.Render(fb_);
         Rt(picture_->gameObject())->SetAnchoredPosition({100, 300});
       }},
  };
  renderer_.Render(fb_);
  for (const Step& s : steps) {
    s.change();
    renderer_.Render(fb_);
    const Framebuffer full = FreshFrame();
    ASSERT_EQ(std::memcmp(fb_.data(), full.data(), static_cast<std::size_t>(fb_.pitch()) * fb_.height()), 0) << s.name;
  }
}

// A picture shown pixel for pixel (a video frame) is copied from its texture; where it is opaque
// it hides what lies below, elsewhere it blends over it, and what lies above it still shows.
TEST_F(CanvasRendererTest, APictureAtItsOwnSizeIsItsTexelsAndHidesOnlyWhereOpaque) {
  constexpr int kW = 200, kH = 100;
  const Vector2 at{600, 300};
  auto texture = testing::MakeTexture(kW, kH, [](int x, int y) { return Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255}; });
  auto* video = MakeRect("Video", canvasObject(), at, {kW, kH})->AddComponent<RawImage>();
  video->SetTexture(texture);
  auto* above = MakeRect("Above", canvasObject(), {650, 320}, {20, 20})->AddComponent<Image>();
  above->SetColor(kRed.ToColor());
  // The screen pixel of texel (x, y), rows counted from the top.
  const auto shown = [&](int x, int y) { return PixelAt(fb_, static_cast<int>(at.x) + x, static_cast<int>(at.y) + kH - 1 - y); };
  const auto over = [](Color32 s, float a, Color32 d) {
    const auto mix = [&](std::uint8_t sc, std::uint8_t dc) { return static_cast<std::uint8_t>(std::lround(sc * a + dc * (1 - a))); };
    return Color32{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    int x, y;  // a texel to look at
    std::function<Color32()> expected;
  };
  const Step steps[] = {
      {"opaque", [] {}, 150, 10, [] { return Color32{150, 10, 90, 255}; }},
      {"new frame", [&] { texture->SetPixel32(150, 10, {7, 8, 9, 255}); }, 150, 10, [] { return Color32{7, 8, 9, 255}; }},
      {"a see-through texel", [&] { texture->SetPixel32(20, 30, {255, 255, 255, 128}); }, 20, 30,
       [&] { return over(kWhite, 128 / 255.0f, kBackground); }},
      {"opaque again", [&] { texture->SetPixel32(20, 30, {1, 2, 3, 255}); }, 20, 30, [] { return Color32{1, 2, 3, 255}; }},
      {"faded", [&] { video->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }, 100, 50,
       [&] { return over({100, 50, 90, 255}, 0.5f, kBackground); }},
  };
  renderer_.Render(fb_);
  for (const Step& s : steps) {
    s.change();
    renderer_.Render(fb_);
    EXPECT_TRUE(testing::Close(shown(s.x, s.y), s.expected(), 2)) << s.name;
    EXPECT_TRUE(testing::Close(PixelAt(fb_, 655, 325), kRed)) << s.name << ": what lies above still shows";
    const Framebuffer full = FreshFrame();
    ASSERT_EQ(std::memcmp(fb_.data(), full.data(), static_cast<std::size_t>(fb_.pitch()) * fb_.height()), 0) << s.name;
  }
}

// A screen over the whole window hides what is under it: a change there composites only the
// screen itself while it is opaque, and shows through once it is not.
TEST_F(CanvasRendererTest, WhatAnOpaqueScreenCoversIsNotCompositedUnderIt) {
  auto* cover = MakeStretched("Cover", canvasObject(), false)->AddComponent<Image>();
  cover->SetColor(kGrey.ToColor());
  renderer_.Render(fb_);
  struct Case {
    const char* name;
    float coverAlpha;
  };
  const Case cases[] = {{"opaque", 1.0f}, {"see-through", 0.6f}, {"opaque again", 1.0f}};
  float x = 60;
  for (const Case& c : cases) {
    cover->SetColor({kGrey.ToColor().r, kGrey.ToColor().g, kGrey.ToColor().b, c.coverAlpha});
    renderer_.Render(fb_);
    const auto before = renderer_.stats().pixelsComposited;
    x += 7;
    Rt(picture_->gameObject())->SetAnchoredPosition({x, 380});
    const auto& damage = renderer_.Render(fb_);
    std::int64_t damaged = 0;
    for (const PixelRect& d : damage) damaged += d.area();
    ASSERT_GT(damaged, 0) << c.name;
    if (c.coverAlpha == 1.0f)
      EXPECT_EQ(renderer_.stats().pixelsComposited - before, static_cast<std::uint64_t>(damaged)) << c.name;
    else
      EXPECT_GT(renderer_.stats().pixelsComposited - before, static_cast<std::uint64_t>(damaged)) << c.name;
    const Framebuffer full = FreshFrame();
    ASSERT_EQ(std::memcmp(fb_.data(), full.data(), static_cast<std::size_t>(fb_.pitch()) * fb_.height()), 0) << c.name;
  }
}

TEST_F(CanvasRendererTest, ANewScreenSizeIsDrawnWhole) {
  renderer_.Render(fb_);
  Canvas::SetScreenSize(720, 1280);
  fb_.Resize(720, 1280);
  const auto& damage = renderer_.Render(fb_);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0], fb_.bounds());
  // The stretched background follows the screen; nothing is left unpainted.
  EXPECT_EQ(CountPixels(fb_, {0, 0, 720, 1280}, [](Color32 c) { return c.a != 255; }), 0);
  EXPECT_TRUE(IsBackground(PixelAt(fb_, 700, 1270)));
}

TEST(FramebufferTest, RefusesToWriteWhereNoFileCanBe) {
  testing::LogCapture log;
  Framebuffer fb(4, 4);
  EXPECT_FALSE(fb.SavePNG("/proc/no-such-place/shot.png"));
  EXPECT_TRUE(log.Contains("not written", LogType::Error));
  Framebuffer empty;
  EXPECT_TRUE(empty.EncodeToPNG().empty());
}

}  // namespace
}  // namespace engine
