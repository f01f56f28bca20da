#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::json {
class Value;
}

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

  // The text with the values of secret fields left out ("pwd=&next=..."), for the request log.
  // A field whose value is a JSON object (the device information) keeps its value with the
  // secret members inside it emptied.
  static std::string RedactForLog(std::string_view text);
  // Passwords, session values, tokens (access, refresh, identity and push tokens),
  // authorisation codes and client secrets, in any letter case.
  static bool IsSecretField(std::string_view key);
  // The same for a member of a JSON reply, where "code" is the result code and stays.
  static bool IsSecretReplyField(std::string_view key);
  // Empties, at any depth, the text of every member that IsSecretReplyField names; other kinds
  // of value under such a name become an empty text too.
  static void RedactJsonForLog(engine::json::Value& value);
};
