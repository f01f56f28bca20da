/*
 * Checks that Image, Text and RawImage components read their fields from templates, including
 * sprites and pictures found by resource path. The fixture writes a small atlas and a picture into
 * the data folder and points Resources there. Each test passes component JSON to Build, which
 * parses and instantiates it, and then reads the values back from the components. Bad values are
 * expected to surface as a TemplateError whose text says what was wrong.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/gui/GuiFields.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/Text.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

// Resources in the data folder: an atlas "Atlas/Sheet" with sprite "btn" and a picture "Pics/p".
class GuiFieldsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGuiGraphicsComponents();
    // The resource root is global, so from here until TearDown paths such as "Pics/p" resolve
    // inside this test's data folder.
    Resources::SetRoot(dataDir());
    std::filesystem::create_directories(dataDir() / "Atlas");
    std::filesystem::create_directories(dataDir() / "Pics");
    WritePng(dataDir() / "Atlas" / "Sheet.png", 32, 32);
    WritePng(dataDir() / "Pics" / "p.png", 20, 10);
    // Describes a 16 x 16 sprite in the 32 x 32 sheet. Templates reach it by the sheet's path
    // followed by the sprite's name: "Atlas/Sheet/btn".
    std::ofstream(dataDir() / "Atlas" / "Sheet.atlas.json")
        << R"({"sprites": [{"name": "btn", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]}]})";
  }
  // Undoes the global changes. The atlas cache must be emptied as well as the root restored, or a
  // later test could be given the sheet loaded here.
  void TearDown() override {
    Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    SpriteAtlas::ClearCache();
    EngineTest::TearDown();
  }
  // Writes a picture of the given size; the tests look at sizes and identity, not at pixels.
  // Binary mode keeps the PNG bytes free of newline translation.
  static void WritePng(const std::filesystem::path& path, int w, int h) {
    const auto png = Texture2D(w, h).EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // Takes one or more component objects separated by commas and wraps them in a template with a
  // single object. Errors from parsing or instantiating pass through to the caller.
  static GameObject* Build(const std::string& components) {
    return Instantiate(Template::Parse(R"({"template": {"name": "W", "components": [)" + components + "]}}", "inline.json", "W"));
  }
};

TEST_F(GuiFieldsTest, TemplatesSetImageTextAndRawImageFields) {
  // Nearly every value here is meant to be told apart from a default, so that a field that was
  // skipped would show.
  GameObject* go = Build(R"(
      {"type": "Image", "sprite": "Atlas/Sheet/btn", "imageType": "Sliced", "fillCenter": false,
       "fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.25, "color": "#FF000080", "raycastTarget": false},
      {"type": "Text", "text": "안녕 <b>hi</b>", "font": "Default", "fontSize": 30, "fontStyle": "Bold",
       "alignment": "MiddleCenter", "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
       "lineSpacing": 1.5, "richText": false, "resizeTextForBestFit": true, "resizeTextMinSize": 8,
       "resizeTextMaxSize": 50},
      {"type": "RawImage", "texture": "Pics/p", "uvRect": [0, 0, 0.5, 1]})");
  auto* image = go->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name, "btn");
  EXPECT_EQ(image->sprite()->border(), (SpriteBorder{4, 4, 4, 4}));
  EXPECT_EQ(image->type(), Image::Type::Sliced);
  EXPECT_FALSE(image->fillCenter());
  EXPECT_EQ(image->fillMethod(), Image::FillMethod::Horizontal);
  EXPECT_EQ(image->fillOrigin(), 1);  // kept, though written before the method
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(image->color().a, 128 / 255.0f, 1e-3f);
  EXPECT_FALSE(image->raycastTarget());

  auto* text = go->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  // The text keeps its tags as written, whatever the rich text setting.
  EXPECT_EQ(text->text(), "안녕 <b>hi</b>");
  EXPECT_EQ(text->fontName(), "Default");
  EXPECT_EQ(text->fontSize(), 30);
  EXPECT_EQ(text->fontStyle(), FontStyle::Bold);
  EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->horizontalOverflow(), HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->verticalOverflow(), VerticalWrapMode::Overflow);
  EXPECT_FLOAT_EQ(text->lineSpacing(), 1.5f);
  EXPECT_FALSE(text->richText());
  EXPECT_TRUE(text->resizeTextForBestFit());
  EXPECT_EQ(text->resizeTextMinSize(), 8);
  EXPECT_EQ(text->resizeTextMaxSize(), 50);

  auto* raw = go->GetComponent<RawImage>();
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(raw->texture(), nullptr);
  EXPECT_EQ(raw->texture()->width(), 20);
  EXPECT_EQ(raw->uvRect(), Rect(0, 0, 0.5f, 1));

  // A copy of the live object carries the same values and shares the sprite.
  GameObject* copy = Instantiate(go);
  // Pointers are compared: the copy must refer to the same sprite object, not to an equal one. The
  // same holds for the texture below.
  EXPECT_EQ(copy->GetComponent<Image>()->sprite(), image->sprite());
  EXPECT_EQ(copy->GetComponent<Text>()->text(), text->text());
  EXPECT_EQ(copy->GetComponent<Text>()->alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(copy->GetComponent<RawImage>()->texture(), raw->texture());
}

TEST_F(GuiFieldsTest, BadValuesNameTheField) {
  // Each case has one bad value and the part of the message that must identify it. Two name a
  // resource that does not exist, one has the wrong JSON type and two use an unknown enum name.
  const struct {
    const char* components;
    const char* message;
  } cases[] = {
      {R"({"type": "Image", "sprite": "Atlas/Sheet/absent"})", "no sprite \"Atlas/Sheet/absent\""},
      {R"({"type": "Image", "sprite": 3})", "expected a sprite name"},
      {R"({"type": "Image", "imageType": "Tiled"})", "unknown name \"Tiled\""},
      {R"({"type": "Text", "alignment": "Centre"})", "unknown name \"Centre\""},
      {R"({"type": "RawImage", "texture": "Pics/none"})", "no picture \"Pics/none\""},
  };
  for (const auto& c : cases) {
    try {
      Build(c.components);
      // Records the failure and goes on, so one case that is wrongly accepted does not hide the
      // others.
      ADD_FAILURE() << c.components;
    } catch (const TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Leaving the picture out is allowed, unlike naming one that is absent: both components are
  // built and hold null.
  GameObject* none = Build(R"({"type": "Image", "sprite": ""}, {"type": "RawImage", "texture": null})");
  EXPECT_EQ(none->GetComponent<Image>()->sprite(), nullptr);
  EXPECT_EQ(none->GetComponent<RawImage>()->texture(), nullptr);
}

}  // namespace
}  // namespace engine
