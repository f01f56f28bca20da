/*
 * Finds the marked gaps of a sentence and turns them into blanks or plain words. Blank repeats
 * FindWord until no closed gap is left, and uses Reveal to strip the marks before the blanks are
 * measured.
 */
#include "book/activities/GapMarks.h"

#include "ui/Utils.h"

namespace {

std::string RemoveAll(std::string text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
    out.append(text.substr(from, at - from)).append(with);
    // Goes on after the match, so the text put in is not searched again.
    from = at + what.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

std::optional<std::string> GapMarks::FindWord(std::string_view text) {
  const std::size_t open = text.find(kOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find(kClose, open + kOpen.size());
  if (close == std::string_view::npos) return std::nullopt;
  // The marks are part of the result: "I [{go}] now" has them at 2 and 6, so 6 + 2 - 2 = 6
  // characters give "[{go}]".
  return std::string(text.substr(open, close + kClose.size() - open));
}

std::string GapMarks::Blank(std::string_view text) {
  std::string out(text);
  // Each round replaces a stretch by a blank at least four bytes shorter, so the loop ends.
  while (std::optional<std::string> gap = FindWord(out)) {
    // "[{go home}]" becomes "go home" and then "__ ____".
    const std::string words = Reveal(*gap);
    out = ReplaceAll(out, *gap, Utils::MakeSpaceStr(words));
  }
  return out;
}

std::string GapMarks::Reveal(std::string_view text) { return RemoveAll(RemoveAll(std::string(text), kOpen), kClose); }
