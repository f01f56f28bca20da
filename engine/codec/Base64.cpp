#include "engine/codec/Base64.h"

#include <openssl/evp.h>

namespace engine {

namespace {

bool IsStandardChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Checks a padded standard text and gives how many '=' end it, or -1 with the reason.
int CheckPadded(std::string_view text, std::string& reason) {
  if (text.size() % 4 != 0) {
    reason = "Base64 length " + std::to_string(text.size()) + " is not a multiple of 4";
    return -1;
  }
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsStandardChar(text[i])) {
      reason = text[i] == '=' ? "Base64 padding before the end at offset " + std::to_string(i)
                              : "bad Base64 character at offset " + std::to_string(i);
      return -1;
    }
  }
  return static_cast<int>(padding);
}

CodecResult<std::vector<uint8_t>> DecodeChecked(std::string_view text, int padding) {
  std::vector<uint8_t> out(text.size() / 4 * 3);
  if (text.empty()) return CodecResult<std::vector<uint8_t>>::Ok(std::move(out));
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size())
    return CodecResult<std::vector<uint8_t>>::Fail("Base64 text does not decode");
  out.resize(out.size() - static_cast<size_t>(padding));  // the decoder counts padding as zero bytes
  return CodecResult<std::vector<uint8_t>>::Ok(std::move(out));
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
  std::string reason;
  int padding = CheckPadded(text, reason);
  if (padding < 0) return CodecResult<std::vector<uint8_t>>::Fail(reason);
  return DecodeChecked(text, padding);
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
  std::string standard;
  standard.reserve(text.size() + 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' || c == '/')
      return CodecResult<std::vector<uint8_t>>::Fail("bad base64url character at offset " + std::to_string(i));
    standard.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
  }
  if (standard.size() % 4 == 1)
    return CodecResult<std::vector<uint8_t>>::Fail("base64url length " + std::to_string(text.size()) +
                                                   " is impossible");
  // Without padding only lengths 2 and 3 mod 4 need it; a text that already has it keeps it.
  if (standard.find('=') == std::string::npos) standard.append((4 - standard.size() % 4) % 4, '=');
  std::string reason;
  int padding = CheckPadded(standard, reason);
  if (padding < 0) return CodecResult<std::vector<uint8_t>>::Fail(reason);
  return DecodeChecked(standard, padding);
}

}  // namespace engine
