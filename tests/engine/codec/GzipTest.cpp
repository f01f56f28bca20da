/*
 * Tests gzip by round trip, against a fixed sample and on damaged input. Most tests start from the
 * output of Compress, then cut it short, flip bits in it or limit how much it may unpack to. Bad
 * input has to come back from Decompress as a failed result.
 */
#include "engine/codec/Gzip.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using engine::Gzip;

namespace {

// "hello" as the gzip tool writes it (gzip -n).
const std::vector<uint8_t> kHelloGz = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xcb, 0x48, 0xcd,
                                       0xc9, 0xc9, 0x07, 0x00, 0x86, 0xa6, 0x10, 0x36, 0x05, 0x00, 0x00, 0x00};

// Alternates 4096-byte blocks of a repeating pattern and of random bytes, so compressible and
// incompressible stretches both occur; 5000 bytes hold 4096 of the first and 904 of the second.
// The fixed seed yields the same data on each run.
std::vector<uint8_t> MixedData(size_t n) {
  std::mt19937 rng(42);
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = (i / 4096) % 2 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>("abcab"[i % 5]);
  return data;
}

TEST(GzipTest, RoundTrips) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{5000}, size_t{3} << 20}) {
    std::vector<uint8_t> data = MixedData(n);
    std::vector<uint8_t> packed = Gzip::Compress(data);
    // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty data.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    auto unpacked = Gzip::Decompress(packed);
    ASSERT_TRUE(unpacked) << n << ": " << unpacked.Error();
    EXPECT_EQ(unpacked.Value(), data) << n;
  }
}

TEST(GzipTest, ReadsTheGzipToolsOutputAndConcatenatedMembers) {
  auto hello = Gzip::Decompress(kHelloGz);
  ASSERT_TRUE(hello) << hello.Error();
  EXPECT_EQ(std::string(hello->begin(), hello->end()), "hello");

  // The format lets members follow one another, and their outputs join.
  std::vector<uint8_t> twice = kHelloGz;
  std::vector<uint8_t> world = Gzip::Compress(std::string_view(" world"));
  twice.insert(twice.end(), world.begin(), world.end());
  auto both = Gzip::Decompress(twice);
  ASSERT_TRUE(both) << both.Error();
  EXPECT_EQ(std::string(both->begin(), both->end()), "hello world");
}

TEST(GzipTest, TruncatedDataIsAnError) {
  std::vector<uint8_t> packed = Gzip::Compress(MixedData(20000));
  // Moves by one byte within 64 bytes of either end and by 97 elsewhere, which keeps the number of
  // decompressions down.
  for (size_t n = 0; n < packed.size(); n += (n < 64 || packed.size() - n < 64) ? 1 : 97) {
    auto result = Gzip::Decompress(std::span(packed.data(), n));
    EXPECT_FALSE(result) << "prefix of " << n << " of " << packed.size() << " bytes decoded";
  }
}

TEST(GzipTest, CorruptDataIsAnError) {
  std::vector<uint8_t> packed = Gzip::Compress(MixedData(20000));
  struct Case {
    const char* what;
    size_t offset;
  };
  // The last eight bytes are the CRC and then the length, four bytes each, so size - 8 hits the
  // first and size - 2 the second.
  const Case cases[] = {{"magic", 0}, {"method", 2}, {"deflate data", packed.size() / 2},
                        {"crc", packed.size() - 8}, {"length", packed.size() - 2}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = packed;
    bad[c.offset] ^= 0x55;
    auto result = Gzip::Decompress(bad);
    EXPECT_FALSE(result) << c.what;
  }
  std::vector<uint8_t> trailing = kHelloGz;
  trailing.push_back('x');
  EXPECT_FALSE(Gzip::Decompress(trailing));
  EXPECT_FALSE(Gzip::Decompress(std::string_view("not gzip at all")));
}

TEST(GzipTest, OutputCap) {
  std::vector<uint8_t> data(100000, 'z');
  std::vector<uint8_t> packed = Gzip::Compress(data);
  // The cap is inclusive: 100000 bytes pass at 100000 and fail at 99999.
  auto exact = Gzip::Decompress(packed, data.size());
  ASSERT_TRUE(exact) << exact.Error();
  EXPECT_EQ(exact->size(), data.size());
  auto over = Gzip::Decompress(packed, data.size() - 1);
  EXPECT_FALSE(over);
  EXPECT_NE(over.Error().find("larger than"), std::string::npos) << over.Error();
  // Zero is a real cap here, not a sign for no limit.
  EXPECT_FALSE(Gzip::Decompress(kHelloGz, 0));
}

}  // namespace
