#include "engine/codec/Base64.h"

#include <openssl/evp.h>

#include <array>

namespace engine {

namespace {

using Bytes = CodecResult<std::vector<uint8_t>>;

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<int8_t, 256> Table(std::string_view alphabet) {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
  return t;
}

// Decodes unpadded symbols of one alphabet. Only one spelling of each byte string is accepted:
// the bits past the last whole byte must be zero, so "QR" does not read as "QQ".
Bytes DecodeSymbols(std::string_view text, const std::array<int8_t, 256>& table, const char* name) {
  if (text.size() % 4 == 1)
    return Bytes::Fail(std::string(name) + " length " + std::to_string(text.size()) + " is impossible");
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int8_t v = table[static_cast<unsigned char>(text[i])];
    if (v < 0) {
      return Bytes::Fail(text[i] == '=' ? std::string(name) + " padding before the end at offset " + std::to_string(i)
                                        : "bad " + std::string(name) + " character at offset " + std::to_string(i));
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  if (acc != 0) return Bytes::Fail(std::string(name) + " text has non-zero bits after its last byte");
  return Bytes::Ok(std::move(out));
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> data) {
  std::string out((data.size() + 2) / 3 * 4 + 1, '\0');  // the encoder adds a terminating NUL
  int n = data.empty() ? 0 : EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                             static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64::Encode(std::string_view data) {
  return Encode(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

CodecResult<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  static constexpr auto kTable = Table(kStandard);
  if (text.size() % 4 != 0)
    return Bytes::Fail("Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
  // Exactly the padding the length needs: one '=' after three symbols, two after two.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const std::string_view symbols = text.substr(0, text.size() - padding);
  if (padding > 0 && symbols.size() % 4 != 4 - padding)
    return Bytes::Fail("Base64 padding does not match the length");
  return DecodeSymbols(symbols, kTable, "Base64");
}

std::string Base64::EncodeUrl(std::span<const uint8_t> data) {
  std::string out = Encode(data);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

std::string Base64::EncodeUrl(std::string_view data) {
  return EncodeUrl(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

CodecResult<std::vector<uint8_t>> Base64::DecodeUrl(std::string_view text) {
  static constexpr auto kTable = Table(kUrl);
  return DecodeSymbols(text, kTable, "base64url");
}

}  // namespace engine
