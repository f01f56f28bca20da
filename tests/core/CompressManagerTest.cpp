/*
 * Packs byte patterns into zlib streams and unpacks them again, then feeds damaged streams to the
 * decompressor, which must refuse them and leave the output empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/CompressManager.h"

namespace {

// The seed is fixed, so each run sees the same bytes. Unsigned overflow in the generator wraps by
// definition.
std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = static_cast<std::uint8_t>(i % 3 ? x >> 24 : 'a');  // part noise, part repeats
  }
  return bytes;
}

// Sizes around the copy block, where a stream that is cut or flushed wrongly loses its tail.
TEST(CompressManagerTest, RoundTripAcrossTheBlockSize) {
  // Zero is included because empty input must still give a valid stream that unpacks to nothing.
  for (std::size_t n : {0u, 1u, 1023u, 1024u, 1025u, 2048u, 5000u, 70000u}) {
    const std::vector<std::uint8_t> in = Pattern(n);
    std::vector<std::uint8_t> packed, unpacked;
    ASSERT_TRUE(CompressManager::CompressData(in, packed)) << n;
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x78) << "a zlib stream";
    ASSERT_TRUE(CompressManager::DecompressData(packed, unpacked)) << n;
    EXPECT_EQ(unpacked, in) << n;
  }
}

TEST(CompressManagerTest, BadInputGivesFalseAndNothing) {
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(CompressManager::CompressData(Pattern(3000), packed));
  // Cuts off the four-byte checksum that ends a zlib stream, and one byte before it.
  std::vector<std::uint8_t> cut(packed.begin(), packed.end() - 5);
  std::vector<std::uint8_t> trailing = packed;
  trailing.push_back(0);
  std::vector<std::uint8_t> flipped = packed;
  flipped[packed.size() / 2] ^= 0xFF;
  const std::vector<std::uint8_t> cases[] = {{}, {1, 2, 3}, cut, trailing, flipped};
  for (const auto& bad : cases) {
    // Starts with a byte in it, so the empty check proves that a failure clears old content.
    std::vector<std::uint8_t> out = {9};
    EXPECT_FALSE(CompressManager::DecompressData(bad, out)) << bad.size();
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
