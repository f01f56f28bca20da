#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace engine::json {

// Deeper documents are refused; no reply the app reads comes near it.
inline constexpr std::size_t kMaxDepth = 512;

struct ParseResult {
  Value value;        // null when parsing failed
  std::string error;  // empty on success

  bool Ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return Ok(); }
};

// Reads one JSON document. Bad input (invalid JSON or UTF-8, trailing garbage, empty input,
// nesting deeper than kMaxDepth, a number out of double range, a bad escape) gives an error
// message naming the byte offset; it never throws for bad input.
//
// Texts are stored in raw form (see Value): "\uXXXX" becomes the character, a surrogate pair
// becomes one code point, a lone surrogate becomes U+FFFD; other escapes stay as two characters.
// Keys are fully unescaped (plain), so Find("a\"b") finds the source key "a\"b".
// Numbers are read as 64-bit floating point; a repeated key keeps its first position and last value.
// Callable from any thread (each thread reuses its own parser).
ParseResult Parse(std::string_view json);

}  // namespace engine::json
