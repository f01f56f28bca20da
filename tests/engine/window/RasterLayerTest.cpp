#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/window/Framebuffer.h"
#include "engine/window/RasterLayer.h"

namespace engine {
namespace {

// A premultiplied pixel: no colour channel above its alpha.
std::uint32_t RandomPremultiplied(std::mt19937& rng, int kind) {
  const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
  auto channel = [&] { return a == 0 ? 0u : static_cast<std::uint32_t>(rng() % (a + 1)); };
  return channel() | channel() << 8 | channel() << 16 | a << 24;
}

// Fading a layer blends whole rows at a time; every pixel must come out as the one-pixel
// formulas give, at every row length (the last pixels of a row go one by one) and placement.
TEST(RasterLayerTest, FadedCompositeMatchesThePixelFormulasAtEveryRowLength) {
  std::mt19937 rng(5);
  for (int width = 1; width <= 11; ++width) {
    for (std::uint8_t alpha : {std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{254}}) {
      SCOPED_TRACE("width " + std::to_string(width) + ", alpha " + std::to_string(alpha));
      const int height = 3, dx = 2, dy = 1;
      RasterLayer layer;
      layer.Reset({0, 0, width, height});
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) StorePixel(layer.Row(y) + 4 * x, RandomPremultiplied(rng, (x + y) % 4));
      layer.Seal();
      Framebuffer fb(width + 4, height + 2);
      for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) StorePixel(fb.Row(y) + 4 * x, RandomPremultiplied(rng, 1 + x % 3));
      Framebuffer expected = fb;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          std::uint8_t* d = expected.Row(y + dy) + 4 * (x + dx);
          StorePixel(d, BlendOverPixel(LoadPixel(d), ScalePixel(LoadPixel(layer.Row(y) + 4 * x), alpha)));
        }

      EXPECT_EQ(layer.CompositeOnto(fb, dx, dy, fb.bounds(), alpha), static_cast<std::size_t>(width * height));
      for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
          ASSERT_EQ(LoadPixel(fb.Row(y) + 4 * x), LoadPixel(expected.Row(y) + 4 * x)) << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace engine
