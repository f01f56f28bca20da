#pragma once

#include <optional>
#include <string>
#include <string_view>

// The gaps of a gap-fill sentence: the words to be spoken are written between "[{" and "}]".
class GapMarks {
 public:
  static constexpr std::string_view kOpen = "[{";
  static constexpr std::string_view kClose = "}]";

  // The first gap with both marks: from the first "[{" to the first "}]" after it; none when
  // the text has no "[{" or its first "[{" is never closed.
  static std::optional<std::string> FindWord(std::string_view text);
  // The text as the learner first sees it: every gap, wherever its words come again with their
  // marks, turned into one "_" per character with the spaces kept. An unpaired "[{" and what
  // follows it stay as they are.
  static std::string Blank(std::string_view text);
  // The full sentence: the text with every mark removed.
  static std::string Reveal(std::string_view text);
};
