#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gui/Texture2D.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class Texture2DTest : public testing::EngineTest {};

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature and a well-formed header chunk declaring the given size, with no pixel data.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  PutBigEndian(chunk, w);
  PutBigEndian(chunk, h);
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  PutBigEndian(png, 13);
  png.insert(png.end(), chunk.begin(), chunk.end());
  PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
  return png;
}

TEST_F(Texture2DTest, PngFromTheEncoderDecodesToTheSamePixels) {
  Texture2D source(3, 2);
  source.SetPixel32(0, 0, {255, 0, 0, 255});
  source.SetPixel32(1, 0, {0, 255, 0, 128});
  source.SetPixel32(2, 0, {0, 0, 255, 0});
  source.SetPixel32(0, 1, {10, 20, 30, 40});
  source.SetPixel32(1, 1, {255, 255, 255, 255});
  source.SetPixel32(2, 1, {1, 2, 3, 4});
  const auto png = source.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);

  Texture2D decoded;
  ASSERT_TRUE(decoded.LoadImage(png));
  EXPECT_FALSE(decoded.isPlaceholder());
  EXPECT_EQ(decoded.width(), 3);
  EXPECT_EQ(decoded.height(), 2);
  EXPECT_EQ(decoded.GetPixels32(), source.GetPixels32());
  EXPECT_EQ(decoded.GetPixel32(0, 1), (Color32{10, 20, 30, 40}));  // rows stay top first
  EXPECT_EQ(log_->Count(LogType::Warning), 0u);
}

TEST_F(Texture2DTest, ReadsPngFilesFromDisk) {
  Texture2D source(5, 7);
  source.Fill({9, 8, 7, 255});
  const auto path = dataDir() / "pic.png";
  const auto png = source.EncodeToPNG();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  auto t = Texture2D::FromFile(path);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 7);
  EXPECT_EQ(t->GetPixel32(4, 6), (Color32{9, 8, 7, 255}));
  EXPECT_EQ(t->name, "pic");
}

TEST_F(Texture2DTest, DecodesJpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  std::vector<std::uint8_t> buffer(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  ASSERT_EQ(IMG_SaveJPG_RW(surface, rw, 0, 90), 0) << IMG_GetError();
  buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);

  Texture2D t;
  ASSERT_TRUE(t.LoadImage(buffer));
  EXPECT_EQ(t.width(), 16);
  EXPECT_EQ(t.height(), 8);
  const Color32 p = t.GetPixel32(8, 4);
  EXPECT_NEAR(p.r, 200, 12);
  EXPECT_NEAR(p.g, 40, 12);
  EXPECT_NEAR(p.b, 40, 12);
  EXPECT_EQ(p.a, 255);
}

TEST_F(Texture2DTest, UndecodableBytesGiveThePlaceholderAndAWarning) {
  Texture2D good(4, 4);
  auto png = good.EncodeToPNG();
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", Bytes("<html>not found</html>")},
      {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
      {"png signature then junk", Bytes("\x89PNG\r\n\x1a\njunkjunkjunkjunk")},
      {"jpeg start then junk", Bytes("\xFF\xD8\xFF\xE0junk")},
      {"png declaring a huge size", PngHeaderOnly(100000, 100000)},
  };
  for (const auto& c : cases) {
    log_->Clear();
    Texture2D t(30, 20);
    t.name = "cover";
    EXPECT_FALSE(t.LoadImage(c.bytes)) << c.label;
    EXPECT_TRUE(t.isPlaceholder()) << c.label;
    EXPECT_EQ(t.width(), Texture2D::kPlaceholderSize) << c.label;
    EXPECT_EQ(t.height(), Texture2D::kPlaceholderSize) << c.label;
    EXPECT_TRUE(log_->Contains("undecodable picture", LogType::Warning)) << c.label;
    EXPECT_TRUE(log_->Contains("cover", LogType::Warning)) << c.label;
  }
  // The stand-in is an opaque checker, not a blank.
  Texture2D t;
  EXPECT_NE(t.GetPixel32(0, 0), t.GetPixel32(2, 0));
  EXPECT_EQ(t.GetPixel32(0, 0).a, 255);
}

TEST_F(Texture2DTest, MissingFileGivesThePlaceholder) {
  auto t = Texture2D::FromFile(dataDir() / "absent.png");
  EXPECT_TRUE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 8);
  EXPECT_TRUE(log_->Contains("absent.png", LogType::Warning));
}

TEST_F(Texture2DTest, PixelAccessStaysInsideTheTexture) {
  Texture2D t(2, 2);
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
  EXPECT_TRUE(log_->Contains("expected 4 colours", LogType::Error));
  t.SetPixel32(5, 5, {1, 1, 1, 1});  // ignored
  t.SetPixel32(1, 1, {7, 7, 7, 7});
  EXPECT_EQ(t.GetPixel32(9, 9), (Color32{7, 7, 7, 7}));  // clamped to the corner
  const auto before = t.revision();
  t.Fill({0, 0, 0, 255});
  EXPECT_GT(t.revision(), before);
}

}  // namespace
}  // namespace engine
