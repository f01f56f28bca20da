/*
 * Checks SHA-256 and HMAC-SHA-256 digests against published values, comparing them as hex text so
 * that a mismatch prints readably. One test walks a table of HMAC vectors and then compares the
 * string and byte-vector overloads with each other; the other pins plain hashes and the
 * empty-input cases.
 */
#include "engine/codec/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Sha256;

namespace {

// Puts the high nibble first: byte 0xb0 gives 'b' from 0xb0 >> 4 = 11, then '0' from 0xb0 & 15.
// The digits are lowercase because the expected strings are compared exactly.
std::string ToHex(const Sha256::Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::vector<uint8_t> Repeat(uint8_t b, size_t n) { return std::vector<uint8_t>(n, b); }
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// RFC 4231 test cases 1-4, 6 and 7 (case 5 checks a truncated output).
TEST(Sha256Test, HmacMatchesRfc4231) {
  // Becomes the 25 bytes 0x01 to 0x19.
  std::vector<uint8_t> key4;
  for (uint8_t i = 1; i <= 25; ++i) key4.push_back(i);
  struct Case {
    std::vector<uint8_t> key, data;
    const char* mac;
  };
  // The 131-byte keys exceed SHA-256's 64-byte block, so HMAC hashes them first; the shorter keys
  // are padded with zeros instead.
  const Case cases[] = {
      {Repeat(0x0b, 20), Bytes("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Repeat(0xaa, 20), Repeat(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, Repeat(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Repeat(0xaa, 131), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Repeat(0xaa, 131),
       Bytes("This is a test using a larger than block-size key and a larger than block-size data. The key needs "
             "to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ToHex(Sha256::Hmac(cases[i].key, cases[i].data)), cases[i].mac) << "case " << i;
  // The text and byte overloads must agree, so a caller may pass either form.
  EXPECT_EQ(Sha256::Hmac(std::string_view("Jefe"), "what do ya want for nothing?"),
            Sha256::Hmac(Bytes("Jefe"), Bytes("what do ya want for nothing?")));
}

TEST(Sha256Test, HashKnownValues) {
  EXPECT_EQ(ToHex(Sha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(ToHex(Sha256::Hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // An empty key and empty data are valid and give the published value.
  EXPECT_EQ(ToHex(Sha256::Hmac(std::string_view(), std::string_view())),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
