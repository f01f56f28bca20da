/*
 * Exercises font lookup, measurement and glyph rasterising against real fonts. Tests get a font
 * from the shared FontLibrary, either the default one or one described by a JSON definition
 * written into the test's data folder. They then compare advances, glyph bitmaps and log messages.
 * The machine has to offer the DejaVu Sans and Noto Sans CJK families, since the expectations name
 * them. Because the library outlives a single test, the fixture resets its folder afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/gui/Font.h"
#include "engine/gui/FontLibrary.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class FontTest : public testing::EngineTest {
 protected:
  // The folder setting lives in the shared library, so it is put back before the base class cleans
  // up. Otherwise a later test would still look in this test's data folder.
  void TearDown() override {
    FontLibrary::Get().SetFontsFolder({});
    EngineTest::TearDown();
  }
  // The stream is a temporary and closes at the end of the statement, so the definition is
  // complete on disk before a test calls GetFont.
  void WriteDefinition(const std::string& name, std::string_view json) {
    std::ofstream(dataDir() / (name + ".json")) << json;
  }
};

TEST_F(FontTest, DefaultFontCoversLatinKoreanAndChinese) {
  auto font = FontLibrary::Get().Default();
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->familyName().find("Noto Sans CJK"), std::string::npos) << font->familyName();
  for (char32_t c : {U'A', U'g', U'한', U'글', U'中', U'文', U'。'}) {
    EXPECT_TRUE(font->HasCharacter(c)) << static_cast<std::uint32_t>(c);
    EXPECT_GT(font->GetAdvance(c, 20), 0.0f) << static_cast<std::uint32_t>(c);
  }
  EXPECT_GT(font->Ascent(20), 0.0f);
  EXPECT_GT(font->Descent(20), 0.0f);
  // The line may be taller than ascent plus descent, but not shorter; 0.01 allows for float
  // rounding.
  EXPECT_GE(font->LineHeight(20), font->Ascent(20) + font->Descent(20) - 0.01f);
  // A full-width ideograph is about one em wide, Latin letters narrower.
  EXPECT_NEAR(font->GetAdvance(U'中', 20), 20.0f, 1.0f);
  EXPECT_LT(font->GetAdvance(U'i', 20), font->GetAdvance(U'中', 20));
}

TEST_F(FontTest, MeasurementIsLinearAndUntouchedByRendering) {
  auto font = FontLibrary::Get().Default();
  ASSERT_NE(font, nullptr);
  const float at10 = font->GetAdvance(U'W', 10);
  const float at23 = font->GetAdvance(U'W', 23);
  // Size 23 is 2.3 times size 10, so the advance must grow by the same factor, with no rounding to
  // whole pixels.
  EXPECT_NEAR(at23, at10 * 2.3f, 1e-4f);
  // Rendering sets pixel sizes on the face; the measurements must not follow it.
  auto bitmap = font->GetGlyphBitmap(U'W', 37);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_FLOAT_EQ(font->GetAdvance(U'W', 10), at10);
  EXPECT_FLOAT_EQ(font->GetAdvance(U'W', 23), at23);
}

TEST_F(FontTest, RasterisesAndCachesGlyphs) {
  auto font = FontLibrary::Get().Default();
  ASSERT_NE(font, nullptr);
  // The default font is shared, so glyphs cached earlier would spoil the count of 2 expected
  // below.
  font->ClearGlyphCache();
  auto a = font->GetGlyphBitmap(U'한', 32);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->width, 10);
  EXPECT_GT(a->height, 10);
  EXPECT_GT(a->top, 0);
  // Coverage holds one value per pixel, row after row without padding, so its size is exactly
  // width times height.
  EXPECT_EQ(a->coverage.size(), static_cast<std::size_t>(a->width * a->height));
  int inked = 0;
  for (auto v : a->coverage) inked += v > 128;
  EXPECT_GT(inked, 20);
  // Compares pointers: the same request must return the same cached bitmap, while a different flag
  // needs an entry of its own. Together they make the two cached glyphs counted next.
  EXPECT_EQ(font->GetGlyphBitmap(U'한', 32), a);
  EXPECT_NE(font->GetGlyphBitmap(U'한', 32, false, true), a);
  EXPECT_EQ(font->cachedGlyphCount(), 2u);
  // A space has no ink but still moves the pen, so it yields a bitmap with empty coverage. Null is
  // what the invalid size 0 gives.
  auto space = font->GetGlyphBitmap(U' ', 32);
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->coverage.empty());
  EXPECT_GT(space->advance, 0.0f);
  EXPECT_EQ(font->GetGlyphBitmap(U'A', 0), nullptr);
}

TEST_F(FontTest, BoldIsWider) {
  auto font = FontLibrary::Get().Default();
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->GetAdvance(U'm', 20, true), font->GetAdvance(U'm', 20, false));
  auto regular = font->GetGlyphBitmap(U'm', 24, false);
  auto bold = font->GetGlyphBitmap(U'm', 24, true);
  // Summing coverage weighs partly covered edge pixels too, so a slightly thicker stem shows up.
  int inkRegular = 0, inkBold = 0;
  for (auto v : regular->coverage) inkRegular += v;
  for (auto v : bold->coverage) inkBold += v;
  EXPECT_GT(inkBold, inkRegular);
}

TEST_F(FontTest, DefinitionsPickFamiliesAndFallbacks) {
  auto& library = FontLibrary::Get();
  library.SetFontsFolder(dataDir());
  WriteDefinition("LatinOnly", R"({"families": ["DejaVu Sans"]})");
  WriteDefinition("LatinThenCjk", R"({"families": ["DejaVu Sans", "Noto Sans CJK KR"]})");
  // Cut off on purpose, so that parsing fails.
  WriteDefinition("Broken", R"({"families": )");

  auto latin = library.GetFont("LatinOnly");
  auto mixed = library.GetFont("LatinThenCjk");
  ASSERT_NE(latin, nullptr);
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(latin->familyName(), "DejaVu Sans");
  EXPECT_FALSE(latin->HasCharacter(U'한'));
  EXPECT_TRUE(mixed->HasCharacter(U'한'));
  // Latin letters still come from the first family.
  EXPECT_FLOAT_EQ(mixed->GetAdvance(U'a', 20), latin->GetAdvance(U'a', 20));
  // The Latin font lacks this character, so its advance there differs from the one the fallback
  // family supplies.
  EXPECT_NE(mixed->GetAdvance(U'한', 20), latin->GetAdvance(U'한', 20));
  EXPECT_EQ(library.GetFont("LatinOnly"), latin);

  auto fallback = library.GetFont("Broken");
  // A broken definition and an unknown name both end in the default font and not in null. They
  // differ in the log: an error for the first, a warning for the second.
  EXPECT_EQ(fallback, library.Default());
  EXPECT_TRUE(log_->Contains("not JSON", LogType::Error));
  EXPECT_EQ(library.GetFont("No Such Font 4711"), library.Default());
  EXPECT_TRUE(log_->Contains("No Such Font 4711", LogType::Warning));
}

TEST_F(FontTest, AFontFileBesideTheDefinitionIsUsed) {
  auto system = FontLibrary::FindFamily("DejaVu Sans");
  ASSERT_TRUE(system);
  // Copies an installed font to get a valid file for the definition to name.
  std::filesystem::copy_file(system->path, dataDir() / "Local.ttf");
  auto& library = FontLibrary::Get();
  library.SetFontsFolder(dataDir());
  WriteDefinition("Local", R"({"file": "Local.ttf", "families": ["Ignored Family", "Noto Sans CJK KR"]})");
  auto font = library.GetFont("Local");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->file().path, dataDir() / "Local.ttf");
  // DejaVu Sans has no such ideograph, so it must come from the listed CJK family. Families still
  // act as fallbacks when a file is given.
  EXPECT_TRUE(font->HasCharacter(U'中'));
}

TEST_F(FontTest, UnreadableFontFilesAreReported) {
  // Load reports failure by returning null, both for a missing file and for one that exists but
  // holds no font.
  EXPECT_EQ(Font::Load("ghost", FontFile{dataDir() / "ghost.ttf", 0}), nullptr);
  EXPECT_TRUE(log_->Contains("ghost.ttf", LogType::Error));
  std::ofstream(dataDir() / "junk.ttf") << "not a font";
  EXPECT_EQ(Font::Load("junk", FontFile{dataDir() / "junk.ttf", 0}), nullptr);
  EXPECT_FALSE(FontLibrary::FindFamily("No Such Family 4711"));
}

}  // namespace
}  // namespace engine
