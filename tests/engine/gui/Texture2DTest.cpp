/*
 * Feeds Texture2D with pictures made in memory and checks what it decodes, what it refuses and
 * what it leaves behind after a refusal. PNG data comes from the texture's own encoder or is put
 * together by hand, and JPEG data comes from SDL_image, partly with its header changed. A refused
 * load returns false, swaps in the placeholder and logs a warning, so the tests look at these
 * together. The size limit can be passed with the call or taken from a static setting, which its
 * test has to restore. The last test covers direct pixel access.
 */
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

// Writes the highest byte first, as PNG expects: 13 becomes 0, 0, 0, 13.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature and a well-formed header chunk declaring the given size, with no pixel data.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The type is kept together with the data because the checksum covers both, but not the length
  // written in front of them.
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  PutBigEndian(chunk, w);
  PutBigEndian(chunk, h);
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  // The length counts the data without the type: two sides of 4 bytes and five single bytes make
  // 13.
  PutBigEndian(png, 13);
  png.insert(png.end(), chunk.begin(), chunk.end());
  PutBigEndian(png, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
  return png;
}

// The header and the start of a data chunk: enough for the decoder to reach its size check.
std::vector<std::uint8_t> PngDeclaring(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> png = PngHeaderOnly(w, h);
  png.insert(png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
  return png;
}

TEST_F(Texture2DTest, PngFromTheEncoderDecodesToTheSamePixels) {
  Texture2D source(3, 2);
  source.SetPixel32(0, 0, {255, 0, 0, 255});
  source.SetPixel32(1, 0, {0, 255, 0, 128});
  // This pixel is fully transparent yet has a colour. It must come back unchanged, which would
  // fail if colours were multiplied by alpha on the way.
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
  // Unequal sides reveal a swap of width and height, and (4, 6) below is the last pixel of the
  // last row.
  Texture2D source(5, 7);
  source.Fill({9, 8, 7, 255});
  const auto path = dataDir() / "pic.png";
  const auto png = source.EncodeToPNG();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  auto t = Texture2D::FromFile(path);
  EXPECT_EQ(t->width(), 5);
  EXPECT_EQ(t->height(), 7);
  EXPECT_EQ(t->GetPixel32(4, 6), (Color32{9, 8, 7, 255}));
  // The name is taken from the file name without its extension.
  EXPECT_EQ(t->name, "pic");
}

// A red JPEG of the given size, from SDL_image's encoder.
std::vector<std::uint8_t> Jpeg(int w, int h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  // The memory stream cannot grow, so the buffer is made generous from the start: 64 KiB plus one
  // byte per pixel. A picture that did not fit would make saving fail.
  std::vector<std::uint8_t> buffer(64 * 1024 + static_cast<std::size_t>(w) * h);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 tells SDL_image not to close the stream, because its position is still needed to learn
  // how many bytes were written.
  const bool ok = IMG_SaveJPG_RW(surface, rw, 0, 90) == 0;
  // A failed save leaves an empty vector, which DecodesJpeg checks for before it goes on.
  buffer.resize(ok ? static_cast<std::size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return buffer;
}

TEST_F(Texture2DTest, DecodesJpeg) {
  const std::vector<std::uint8_t> buffer = Jpeg(16, 8);
  ASSERT_FALSE(buffer.empty()) << IMG_GetError();

  Texture2D t;
  ASSERT_TRUE(t.LoadImage(buffer));
  EXPECT_EQ(t.width(), 16);
  EXPECT_EQ(t.height(), 8);
  const Color32 p = t.GetPixel32(8, 4);
  // JPEG is lossy, so colours may drift by up to 12. It stores no alpha, so that must be exactly
  // 255.
  EXPECT_NEAR(p.r, 200, 12);
  EXPECT_NEAR(p.g, 40, 12);
  EXPECT_NEAR(p.b, 40, 12);
  EXPECT_EQ(p.a, 255);
}

// The start of a JPEG (a frame header declaring 16 x 16) that goes on as an SVG picture of
// 5000 x 5000: only the JPEG decoder may look at it.
std::vector<std::uint8_t> JpegThenSvg() {
  std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10,
                                 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5000\" height=\"5000\"><rect width=\"9\" height=\"9\"/></svg>";
  b.insert(b.end(), svg.begin(), svg.end());
  return b;
}

// A JPEG whose frame header is patched to declare other sides, as a hostile cover would.
std::vector<std::uint8_t> JpegDeclaring(std::uint16_t w, std::uint16_t h) {
  std::vector<std::uint8_t> b = Jpeg(8, 8);
  // Looks for the frame header marker FF C0, starting after the two opening bytes. Writing the
  // limit as i + 9 < size keeps b[i + 8] in range and also copes with an empty vector, where size
  // - 9 would wrap around.
  for (std::size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      // Height comes before width, both with the high byte first: 60000 is 0xEA60 and is stored as
      // EA, 60.
      b[i + 5] = static_cast<std::uint8_t>(h >> 8);
      b[i + 6] = static_cast<std::uint8_t>(h);
      b[i + 7] = static_cast<std::uint8_t>(w >> 8);
      b[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return b;
}

TEST_F(Texture2DTest, SidesAboveTheBoundAreRefusedBeforeDecoding) {
  struct Case {
    const char* label;
    std::vector<std::uint8_t> bytes;
    int maxSide;
    bool decodes;
  };
  // The bound is inclusive and applies to both sides: 64 passes, while 65 fails whether it is the
  // width or the height. The last two cases hold hardly any picture data, so the refusal has to
  // come from the declared size.
  const Case cases[] = {
      {"png at the bound", Texture2D(64, 2).EncodeToPNG(), 64, true},
      {"png one past the bound", Texture2D(65, 2).EncodeToPNG(), 64, false},
      {"png tall past the bound", Texture2D(2, 65).EncodeToPNG(), 64, false},
      {"jpeg at the bound", Jpeg(64, 8), 64, true},
      {"jpeg past the bound", Jpeg(72, 8), 64, false},
      {"jpeg declaring 60000 x 60000", JpegDeclaring(60000, 60000), 4096, false},
      {"png declaring 60000 x 60000", PngDeclaring(60000, 60000), 4096, false},
  };
  for (const Case& c : cases) {
    // Clearing the log keeps a warning from an earlier case from satisfying the check for this
    // one.
    log_->Clear();
    Texture2D t;
    EXPECT_EQ(t.LoadImage(c.bytes, c.maxSide), c.decodes) << c.label;
    EXPECT_EQ(t.isPlaceholder(), !c.decodes) << c.label;
    if (!c.decodes) EXPECT_TRUE(log_->Contains("too large", LogType::Warning)) << c.label;
  }
}

TEST_F(Texture2DTest, TheBoundSettingAppliesWhereNoBoundIsNamed) {
  // The limit is static and shared with other tests. The checks below are EXPECTs, which do not
  // leave the function on failure, so the line that restores it is still reached.
  const int before = Texture2D::MaxSide();
  Texture2D::SetMaxSide(32);
  Texture2D t;
  EXPECT_FALSE(t.LoadImage(Texture2D(33, 1).EncodeToPNG()));
  EXPECT_TRUE(t.LoadImage(Texture2D(32, 1).EncodeToPNG()));
  EXPECT_TRUE(t.LoadImage(Texture2D(33, 1).EncodeToPNG(), 64)) << "a named bound holds over the setting";
  Texture2D::SetMaxSide(before);
}

TEST_F(Texture2DTest, UndecodableBytesGiveThePlaceholderAndAWarning) {
  Texture2D good(4, 4);
  auto png = good.EncodeToPNG();
  const std::vector<std::uint8_t> jpeg = Jpeg(16, 16);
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
      {"jpeg start then svg", JpegThenSvg()},
      {"truncated jpeg header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
      {"gif", Bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")},
      {"svg", Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>")},
  };
  for (const auto& c : cases) {
    log_->Clear();
    // The texture starts at 30 x 20, so a failed load has to replace the old size and pixels, not
    // merely leave them in place.
    Texture2D t(30, 20);
    t.name = "cover";
    EXPECT_FALSE(t.LoadImage(c.bytes)) << c.label;
    EXPECT_TRUE(t.isPlaceholder()) << c.label;
    EXPECT_EQ(t.width(), Texture2D::kPlaceholderSize) << c.label;
    EXPECT_EQ(t.height(), Texture2D::kPlaceholderSize) << c.label;
    EXPECT_TRUE(log_->Contains("undecodable picture", LogType::Warning)) << c.label;
    // The warning carries the texture's name, which tells the reader of the log which picture was
    // at fault.
    EXPECT_TRUE(log_->Contains("cover", LogType::Warning)) << c.label;
  }
  // The stand-in is an opaque checker, not a blank.
  Texture2D t;
  // Pixels (0, 0) and (2, 0) fall in different squares of the checker.
  EXPECT_NE(t.GetPixel32(0, 0), t.GetPixel32(2, 0));
  EXPECT_EQ(t.GetPixel32(0, 0).a, 255);
}

TEST_F(Texture2DTest, MissingFileGivesThePlaceholder) {
  // A missing file still yields a texture to use, so callers detect the failure through
  // isPlaceholder() and not through a null pointer.
  auto t = Texture2D::FromFile(dataDir() / "absent.png");
  EXPECT_TRUE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 8);
  EXPECT_TRUE(log_->Contains("absent.png", LogType::Warning));
}

TEST_F(Texture2DTest, PixelAccessStaysInsideTheTexture) {
  Texture2D t(2, 2);
  // The array must match the texture exactly: 2 x 2 needs 4 colours, so 3 are refused.
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
  EXPECT_TRUE(log_->Contains("expected 4 colours", LogType::Error));
  t.SetPixel32(5, 5, {1, 1, 1, 1});  // ignored
  t.SetPixel32(1, 1, {7, 7, 7, 7});
  // Reads outside the texture use the nearest edge pixel, so (9, 9) becomes (1, 1), which was set
  // just above.
  EXPECT_EQ(t.GetPixel32(9, 9), (Color32{7, 7, 7, 7}));  // clamped to the corner
  const auto before = t.revision();
  t.Fill({0, 0, 0, 255});
  // The revision rises when the pixels change, so code holding a copy can tell that it is out of
  // date.
  EXPECT_GT(t.revision(), before);
}

}  // namespace
}  // namespace engine
