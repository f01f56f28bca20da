/*
 * Checks the standard and the URL-safe Base64 codecs against a shared table, each case in both
 * directions, and then against texts that decoding must refuse. The refusals cover second
 * spellings of valid bytes as well as malformed text. Decoding reports failure through its result,
 * which then carries an error message.
 */
#include "engine/codec/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Base64;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, StandardAndUrlTable) {
  struct Case {
    std::vector<uint8_t> data;
    const char* standard;
    const char* url;
  };
  // Lengths 0 to 6 cover all three remainders modulo 3. The bytes fb ff split into the 6-bit
  // values 62, 63 and 60, which reach the two characters where the alphabets differ.
  const Case cases[] = {
      {Bytes(""), "", ""},
      {Bytes("f"), "Zg==", "Zg"},
      {Bytes("fo"), "Zm8=", "Zm8"},
      {Bytes("foo"), "Zm9v", "Zm9v"},
      {Bytes("foob"), "Zm9vYg==", "Zm9vYg"},
      {Bytes("fooba"), "Zm9vYmE=", "Zm9vYmE"},
      {Bytes("foobar"), "Zm9vYmFy", "Zm9vYmFy"},
      {{0xfb, 0xff}, "+/8=", "-_8"},
      {{0x00, 0x00, 0x00, 0xff, 0xfe}, "AAAA//4=", "AAAA__4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(c.data), c.standard);
    EXPECT_EQ(Base64::EncodeUrl(c.data), c.url);
    auto standard = Base64::Decode(c.standard);
    ASSERT_TRUE(standard) << c.standard << ": " << standard.Error();
    EXPECT_EQ(standard.Value(), c.data) << c.standard;
    auto url = Base64::DecodeUrl(c.url);
    ASSERT_TRUE(url) << c.url << ": " << url.Error();
    EXPECT_EQ(url.Value(), c.data) << c.url;
  }
}

// Every byte string has one spelling, so a signed token cannot be respelled and still pass.
TEST(Base64Test, DecodeAcceptsOnlyTheCanonicalSpelling) {
  // Zh== would give the same byte as Zg==, but h is 33 (100001), and its last four bits, left over
  // after the byte, must be zero.
  const char* standardBad[] = {"Zh==", "Zm9=", "QR==", "QUJ=", "Zg=A", "Zg=", "Zm9vYg==="};
  for (const char* text : standardBad) EXPECT_FALSE(Base64::Decode(text)) << "\"" << text << "\"";
  const char* urlBad[] = {"Zh", "Zm9", "Zg==", "Zm8=", "Zm9vYmE=", "-_9"};
  for (const char* text : urlBad) EXPECT_FALSE(Base64::DecodeUrl(text)) << "\"" << text << "\"";
}

TEST(Base64Test, DecodeRejectsBadInput) {
  const char* standardBad[] = {"Zm9v!", "Zm9", "Zm=v", "Zm9v\n", " Zm9v", "Z===", "====", "Zm9v-_8="};
  for (const char* text : standardBad) {
    auto decoded = Base64::Decode(text);
    EXPECT_FALSE(decoded) << "\"" << text << "\"";
    EXPECT_FALSE(decoded.Error().empty());
  }
  // The explicit length keeps the NUL in the view; a plain literal would end after Zg= and fail
  // for its length instead.
  EXPECT_FALSE(Base64::Decode(std::string_view("Zg=\0", 4)));
  const char* urlBad[] = {"Z", "Zm9v+/8", "Zm9v!", "Zm9v.", "Zg="};
  for (const char* text : urlBad) EXPECT_FALSE(Base64::DecodeUrl(text)) << "\"" << text << "\"";
}

}  // namespace
