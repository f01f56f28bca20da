#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application/x-www-form-urlencoded text of request bodies.
class FormText {
 public:
  // Letters, digits and "*-._" stay; a space becomes "+"; every other byte becomes "%XX".
  static std::string Encode(std::string_view value);
  // "+" becomes a space and "%XX" its byte; a "%" without two hex digits stays as it is.
  static std::string Decode(std::string_view text);
  // The decoded key-value pairs in order; empty segments are skipped, a segment without "="
  // is a key with an empty value.
  static std::vector<std::pair<std::string, std::string>> Parse(std::string_view text);

  // The text with the values of password, token, cookie and client-secret fields left out
  // ("pwd=&next=..."), for the request log.
  static std::string RedactForLog(std::string_view text);
  static bool IsSecretField(std::string_view key);
};
