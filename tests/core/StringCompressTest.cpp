/*
 * Checks the text records of StringCompress, which are Base64 over a four-byte length and a gzip
 * body. The tests take records apart with the engine's own Base64 and Gzip codecs and feed in
 * hand-made good and bad ones. The last test sends bytes through PacketCompressManager, which
 * reports bad data by returning false where StringCompress throws DecompressError.
 */
#include "core/StringCompress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PacketCompressManager.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"

using NCore::DecompressError;
using NCore::StringCompress;

namespace {

// EXPECT records a failed decode without ending the test, so the helper can return an empty
// vector. The caller must check the size before it indexes the bytes.
std::vector<uint8_t> Decoded(const std::string& b64) {
  auto r = engine::Base64::Decode(b64);
  EXPECT_TRUE(r) << r.Error();
  return r ? r.Value() : std::vector<uint8_t>{};
}

TEST(StringCompressTest, LayoutIsLittleEndianUtf8LengthThenGzip) {
  struct Case {
    std::string text;
    std::vector<uint8_t> length;
  };
  // 70000 is 0x11170, so the low byte 0x70 comes first, then 0x11, 0x01 and 0.
  const Case cases[] = {
      {"", {0, 0, 0, 0}},
      {"abc", {3, 0, 0, 0}},
      {"책과 中文", {13, 0, 0, 0}},  // UTF-8 bytes, not characters
      {std::string(70000, 'z'), {0x70, 0x11, 0x01, 0}},
  };
  for (const Case& c : cases) {
    std::string packed = StringCompress::Compress(c.text);
    std::vector<uint8_t> bytes = Decoded(packed);
    // Four length bytes plus 18, which is gzip's 10-byte header and 8-byte trailer.
    ASSERT_GE(bytes.size(), 4u + 18u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), c.length);
    EXPECT_EQ(bytes[4], 0x1f);
    EXPECT_EQ(bytes[5], 0x8b);
    auto body = engine::Gzip::Decompress(std::span<const uint8_t>(bytes).subspan(4));
    ASSERT_TRUE(body) << body.Error();
    EXPECT_EQ(std::string(body.Value().begin(), body.Value().end()), c.text);
    EXPECT_EQ(StringCompress::Decompress(packed), c.text);
    EXPECT_EQ(packed.find('\n'), std::string::npos);
  }
}

TEST(StringCompressTest, ReadsRecordsWrittenByAnotherGzipWriter) {
  // Written by another gzip implementation: a file name in the header, a different OS byte.
  EXPECT_EQ(StringCompress::Decompress("EQAAAB+LCAgAAAAAAv9wLnR4dAB7M7XjdetUhcSkZIUnO9Y+m9YOAI+Ugm0RAAAA"),
            "안녕 abc 中文");
  EXPECT_EQ(StringCompress::Decompress("AAAAAB+LCAAAAAAAAv8DAAAAAAAAAAAA"), "");
}

TEST(StringCompressTest, TakesOnlyTheAnnouncedLength) {
  // The length says 2 while the body unpacks to six bytes, so only "ab" may come back.
  std::vector<uint8_t> bytes = {2, 0, 0, 0};
  auto body = engine::Gzip::Compress(std::string_view("abcdef"));
  bytes.insert(bytes.end(), body.begin(), body.end());
  EXPECT_EQ(StringCompress::Decompress(engine::Base64::Encode(bytes)), "ab");
}

TEST(StringCompressTest, BadRecordsRaise) {
  auto gz = engine::Gzip::Compress(std::string_view("abc"));
  auto withLength = [&](std::vector<uint8_t> head) {
    head.insert(head.end(), gz.begin(), gz.end());
    return engine::Base64::Encode(head);
  };
  // The text with embedded zeros needs its explicit size of 9, four length bytes and five letters;
  // as a plain C string it would end after \x03.
  const std::string cases[] = {
      "not base64!",
      "",                                                 // no length field
      engine::Base64::Encode(std::string_view("\x03\0\0\0plain", 9)),  // body is not gzip
      withLength({4, 0, 0, 0}),                           // announces more than the body holds
      withLength({0xff, 0xff, 0xff, 0xff}),               // negative length
      "AAAAAB+LCAAAAAAAAv8DAAAAAAAA",                     // gzip trailer cut off
  };
  for (const std::string& c : cases) EXPECT_THROW(StringCompress::Decompress(c), DecompressError) << c;
}

TEST(PacketCompressManagerTest, RoundTripAndBadData) {
  std::string text = "{\"a\":\"가나다\"}";
  std::vector<uint8_t> packed;
  NCore::PacketCompressManager::CompressData(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                             packed);
  std::string out;
  ASSERT_TRUE(NCore::PacketCompressManager::DecompressData(packed, out));
  EXPECT_EQ(out, text);
  // Half the bytes cannot hold the whole stream. The failed call must also clear out, which still
  // holds the text of the first call.
  packed.resize(packed.size() / 2);
  EXPECT_FALSE(NCore::PacketCompressManager::DecompressData(packed, out));
  EXPECT_EQ(out, "");
}

}  // namespace
