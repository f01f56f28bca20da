#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Decodes UTF-8; each malformed sequence (bad lead byte, truncated or overlong sequence,
// surrogate, value above U+10FFFF) becomes one U+FFFD, so outside text never stops a caller.
std::u32string Decode(std::string_view text);
// Encodes code points; surrogates and values above U+10FFFF are written as U+FFFD.
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t codePoint);

// Reads the code point at byte offset pos and moves pos past it.
char32_t Next(std::string_view text, std::size_t& pos);

// Length in code points, counted the way Decode would split the text.
std::size_t CountCodePoints(std::string_view text);
// Byte offset of the code point with the given index; text.size() when index is past the end.
std::size_t ByteOffset(std::string_view text, std::size_t codePointIndex);
// At most count code points starting at code point start.
std::string Substring(std::string_view text, std::size_t start, std::size_t count = npos);
// The first maxCodePoints code points; never splits a sequence.
std::string Truncate(std::string_view text, std::size_t maxCodePoints);
bool IsValid(std::string_view text);

}  // namespace engine::Utf8
