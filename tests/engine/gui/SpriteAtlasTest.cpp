/*
 * Builds a real sheet and index on disk before each test and reads them back through SpriteAtlas.
 * One path goes by file name through LoadFile, another by resource path through Load and
 * LoadSprite, which need Resources::SetRoot to point at the data folder first. Expected failures
 * show up as a null result plus, in several tests, a line in log_. The last test skips the files
 * and builds an atlas in code. The resource root and the atlas cache are shared between tests, so
 * the fixture resets both afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/gui/SpriteAtlas.h"
#include "engine/scene/Resources.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

// Writes a 64 x 32 sheet (left half red, right half blue) and its index into the data folder.
class SpriteAtlasTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder_ = dataDir() / "Atlas";
    std::filesystem::create_directories(folder_);
    Texture2D sheet(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) sheet.SetPixel32(x, y, x < 32 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    Write("Sheet.png", sheet.EncodeToPNG());
    // Two entries are usable and three are not: one lacks a rect, one lacks a name, and one has a
    // border of two numbers where btn_red has four. That is why the sprite count is expected to be
    // 2 and not 5.
    Write("Sheet.atlas.json", R"({
      "texture": "Sheet.png",
      "pixelsPerUnit": 50,
      "sprites": [
        {"name": "btn_red", "rect": [0, 0, 32, 32], "border": [4, 5, 6, 7]},
        {"name": "icon_blue", "rect": [32, 8, 16, 24], "pivot": [0, 1], "pixelsPerUnit": 200},
        {"name": "no_rect"},
        {"rect": [0, 0, 1, 1]},
        {"name": "bad_border", "rect": [0, 0, 4, 4], "border": [1, 2]}
      ]})");
  }
  // Both resets touch static state that outlives the fixture. Without them a later test could look
  // under this test's data folder or be handed an atlas cached here.
  void TearDown() override {
    Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    SpriteAtlas::ClearCache();
    EngineTest::TearDown();
  }
  void Write(const std::string& name, std::string_view text) { std::ofstream(folder_ / name, std::ios::binary) << text; }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
};

TEST_F(SpriteAtlasTest, FindsSpritesByName) {
  auto atlas = SpriteAtlas::LoadFile(folder_ / "Sheet.atlas.json");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name(), "Sheet");
  // Unusable entries are dropped one by one, and the rest of the index still loads.
  EXPECT_EQ(atlas->spriteCount(), 2u);

  auto red = atlas->GetSprite("btn_red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name, "btn_red");
  EXPECT_EQ(red->rect(), Rect(0, 0, 32, 32));
  EXPECT_EQ(red->border(), (SpriteBorder{4, 5, 6, 7}));
  // btn_red names no pivot, so it gets the centre. Its 50 pixels per unit come from the top of the
  // index, while icon_blue overrides that with 200.
  EXPECT_EQ(red->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(red->pixelsPerUnit(), 50);
  EXPECT_EQ(red->texture(), atlas->texture());
  // The centre is (16, 16), well inside the red half, which ends at x = 32.
  const Rect r = red->rect();
  EXPECT_EQ(red->texture()->GetPixel32(static_cast<int>(r.center().x), static_cast<int>(r.center().y)),
            (Color32{255, 0, 0, 255}));

  auto blue = atlas->GetSprite("icon_blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->pivot(), Vector2(0, 1));
  EXPECT_FLOAT_EQ(blue->pixelsPerUnit(), 200);
  // Pixel (40, 20) lies inside icon_blue's rect, which spans x 32 to 48 and y 8 to 32 with rows
  // counted from the top.
  EXPECT_EQ(blue->texture()->GetPixel32(40, 20), (Color32{0, 0, 255, 255}));
  // Mesh coordinates count v from the bottom: rows 8..32 of 32 are the lower three quarters.
  EXPECT_EQ(blue->uvRect(), Rect(0.5f, 0.0f, 0.25f, 0.75f));

  EXPECT_EQ(atlas->GetSprite("btn_green"), nullptr);
  EXPECT_EQ(atlas->GetSprite(""), nullptr);
  EXPECT_FALSE(atlas->Contains("no_rect"));
  EXPECT_TRUE(log_->Contains("no_rect", LogType::Warning));
  EXPECT_TRUE(log_->Contains("bad_border", LogType::Warning));
}

TEST_F(SpriteAtlasTest, LoadsByResourcePathOnce) {
  Resources::SetRoot(dataDir());
  auto a = SpriteAtlas::Load("Atlas/Sheet");
  ASSERT_NE(a, nullptr);
  // Comparing pointers shows that the second call returns the same atlas and does not build
  // another.
  EXPECT_EQ(SpriteAtlas::Load("Atlas/Sheet"), a);
  EXPECT_EQ(SpriteAtlas::Load("Atlas/Missing"), nullptr);
  EXPECT_TRUE(log_->Contains("Missing.atlas.json", LogType::Error));
  // Two of these, "Atlas/../Atlas/Sheet" and "Atlas//Sheet", would lead the file system to the
  // existing index. They must still give null, so the path is judged by its form and not by
  // whether a file is found.
  for (const char* bad : {"../Atlas/Sheet", "/etc/passwd", "Atlas/../Atlas/Sheet", "", "Atlas//Sheet"}) {
    EXPECT_EQ(SpriteAtlas::Load(bad), nullptr) << bad;
  }
}

TEST_F(SpriteAtlasTest, ResolvesSpriteReferencesOfTemplates) {
  Resources::SetRoot(dataDir());
  std::filesystem::create_directories(dataDir() / "Pics");
  Texture2D logo(12, 6);
  const auto png = logo.EncodeToPNG();
  std::ofstream(dataDir() / "Pics" / "logo.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  // The last segment is the sprite name and what comes before it is the atlas path.
  auto fromAtlas = SpriteAtlas::LoadSprite("Atlas/Sheet/icon_blue");
  ASSERT_NE(fromAtlas, nullptr);
  EXPECT_EQ(fromAtlas->rect(), Rect(32, 8, 16, 24));
  EXPECT_EQ(fromAtlas, SpriteAtlas::Load("Atlas/Sheet")->GetSprite("icon_blue"));

  // No index exists for this path, so the picture itself becomes one sprite covering its full 12 x
  // 6 pixels, with a centred pivot.
  auto picture = SpriteAtlas::LoadSprite("Pics/logo");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), Vector2(12, 6));
  EXPECT_EQ(picture->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(SpriteAtlas::LoadSprite("Pics/logo"), picture);

  for (const char* missing : {"Atlas/Sheet/absent", "Pics/none", "Atlas/Other/x", "../Pics/logo", ""})
    EXPECT_EQ(SpriteAtlas::LoadSprite(missing), nullptr) << missing;
}

TEST_F(SpriteAtlasTest, RefusesBrokenIndexesAndSheets) {
  Write("NotJson.json", "{ sprites: ");
  Write("Escape.json", R"({"texture": "../Sheet.png", "sprites": []})");
  Write("NoSheet.json", R"({"texture": "Gone.png", "sprites": []})");
  Write("BadSheet.png", std::string_view("not a png"));
  // With no "texture" entry, the sheet is looked up under the index's own base name, here
  // BadSheet.png, whose content is plain text.
  Write("BadSheet.json", R"({"sprites": []})");
  const struct {
    const char* file;
    const char* logged;
  } cases[] = {
      {"NotJson.json", "not JSON"},
      {"Escape.json", "must be a file name"},
      {"NoSheet.json", "is missing"},
      {"BadSheet.json", "not a readable picture"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpriteAtlas::LoadFile(folder_ / c.file), nullptr) << c.file;
    // The log is not cleared between cases, so each case needs a message that the earlier ones do
    // not produce.
    EXPECT_TRUE(log_->Contains(c.logged, LogType::Error)) << c.file;
  }
}

TEST_F(SpriteAtlasTest, SpritesAreClippedToTheSheet) {
  auto sheet = Texture2D::Create(10, 10);
  SpriteAtlas atlas("Code", sheet);
  auto s = atlas.Add("wide", Rect(5, 5, 20, 20), SpriteBorder{8, 8, 8, 8});
  // The rect asks for 5 to 25 on both axes, but the sheet ends at 10, which leaves 5 x 5. The
  // borders of 8 + 8 = 16 then have to shrink to fit a width of 5.
  EXPECT_EQ(s->rect(), Rect(5, 5, 5, 5));
  // Borders wider than the sprite are scaled down so the centre never turns inside out.
  EXPECT_LE(s->border().left + s->border().right, 5.0f);
  EXPECT_EQ(atlas.GetSpriteNames(), std::vector<std::string>{"wide"});
}

}  // namespace
}  // namespace engine
