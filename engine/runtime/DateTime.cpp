/*
 * Does date and duration arithmetic on signed 64-bit counts of 100 ns ticks, and writes and reads
 * date-times as text. A date-time counts ticks from 0001-01-01; its calendar fields are not stored
 * but worked out from that count when asked for. Formatting and exact parsing share one tokenizer,
 * so they accept the same format texts, while the forgiving parser follows a fixed grammar of its
 * own. Both parsers report failure by return value, and the public functions turn that into a
 * FormatError or a false. Some parses also ask the installed clock for today's date or the local
 * offset.
 */
#include "engine/runtime/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/runtime/Clock.h"

namespace engine {
namespace {

// Days of the year before each month, with the year's length as thirteenth entry. For a month m in
// 1..12 its length is table[m] - table[m - 1]: February gives 59 - 31 = 28.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// 400 years hold 97 leap days: 400 * 365 + 97 = 146097. The next two count 24 leap days in a
// century and one in four years. The last century of a cycle is one day longer than that, which
// SplitDays has to allow for.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by DayOfWeek, so Sunday must stay first; the exact parser compares its index in this
// table with the same numbers.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

const std::array<int, 13>& DaysToMonth(int year) { return Leap(year) ? kDaysToMonth366 : kDaysToMonth365; }

// Days from 0001-01-01 to January 1 of the year, counting one leap day for each earlier leap year.
// For 2024: 2023 * 365 + 505 - 20 + 5 = 738885.
std::int64_t DaysBeforeYear(int year) {
  std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

struct DateParts {
  int year;
  int month;
  int day;
  int dayOfYear;  // 1-based
};

// Takes off whole blocks of 400, 100, 4 and 1 years in turn, until n is the zero-based day within
// the year. Expects ticks that are not negative.
DateParts SplitDays(std::int64_t ticks) {
  std::int64_t n = ticks / TimeSpan::TicksPerDay;
  std::int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  std::int64_t y100 = n / kDaysPer100Years;
  // 2000-12-31 has index 146096 in its cycle, and 146096 / 36524 is 4, a fifth century that does
  // not exist. Capped at 3, the day stays in the year 2000.
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  std::int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  std::int64_t y1 = n / 365;
  // The same at the end of a four-year group: index 1460 / 365 is 4. Capped at 3, n becomes 365,
  // which is day 366 of the leap year.
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * 365;
  DateParts parts{};
  parts.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  parts.dayOfYear = static_cast<int>(n) + 1;
  const auto& table = DaysToMonth(parts.year);
  // The table's last entry is the year's length, which n never reaches, so the search ends by
  // month 12. In a leap year n = 59 stops at m = 2, since 59 < 60, and gives day 59 - 31 + 1 = 29
  // February.
  int m = 1;
  while (n >= table[m]) ++m;
  parts.month = m;
  parts.day = static_cast<int>(n) - table[m - 1] + 1;
  return parts;
}

// The month is tested before it is used as an index into the table.
bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const auto& table = DaysToMonth(year);
  return day <= table[month] - table[month - 1];
}

// The inverse of SplitDays, for midnight of the day. The date must already be valid, since the
// month indexes the table without a check.
std::int64_t DateToTicks(int year, int month, int day) {
  std::int64_t days = DaysBeforeYear(year) + DaysToMonth(year)[month - 1] + day - 1;
  return days * TimeSpan::TicksPerDay;
}

// Scales a fractional amount to the nearest whole tick, halves away from zero: 1.5 seconds becomes
// 15,000,000.
std::int64_t CheckedTicks(double value, std::int64_t ticksPerUnit) {
  double ticks = std::round(value * static_cast<double>(ticksPerUnit));
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr double limit = 9223372036854775808.0;
  // This must come before the cast, because converting a double that does not fit is undefined.
  // NaN needs its own test, as both comparisons are false for it; infinities are caught by the
  // limits.
  if (std::isnan(ticks) || ticks >= limit || ticks < -limit) throw std::out_of_range("TimeSpan out of range");
  return static_cast<std::int64_t>(ticks);
}

// Signed overflow is undefined in C++, so the builtin reports it instead of a test on the sum
// afterwards.
std::int64_t AddTicksChecked(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw std::out_of_range("TimeSpan out of range");
  return r;
}

DateTime FromTicksChecked(std::int64_t base, std::int64_t delta) {
  std::int64_t r = 0;
  // The calendar range 0..MaxTicks is tested only once the 64-bit sum is known not to have
  // wrapped.
  if (__builtin_add_overflow(base, delta, &r) || r < 0 || r > DateTime::MaxTicks) {
    throw std::out_of_range("DateTime result out of range");
  }
  return DateTime(r);
}

void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
  std::string digits = std::to_string(value);
  // Pads but never cuts: 7 with two digits is "07", while 2024 with three is still "2024".
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  // pos must not be past the end of the text, or this unsigned subtraction would wrap to a huge
  // length.
  if (text.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (LowerAscii(text[pos + i]) != LowerAscii(word[i])) return false;
  }
  return true;
}

// The text as it may appear inside an error message: bounded and printable.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMax = 64;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < kMax; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  if (text.size() > kMax) out += "...";
  out += "'";
  return out;
}

// ---- format texts ----

struct Token {
  char letter = 0;  // 0 for a literal character
  // Length of the run of that letter, 4 for "yyyy"; 0 for a literal.
  int count = 0;
  char literal = 0;
};

bool IsFieldLetter(char c) {
  switch (c) {
    case 'y': case 'M': case 'd': case 'h': case 'H': case 'm': case 's': case 'f': case 'F': case 't':
      return true;
    default:
      return false;
  }
}

// The longest run allowed for a letter. Nine digits is the most a year can read without
// overflowing the int in ReadDigits, and seven is the full precision of a tick fraction.
int MaxRun(char letter) {
  switch (letter) {
    case 'y': return 9;
    case 'M': case 'd': return 4;
    case 'f': case 'F': return 7;
    default: return 2;
  }
}

// Expands a one-letter format to the custom format it stands for, which is then tokenized like any
// other. An unknown letter gives an empty view.
std::string_view StandardFormat(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return DateTime::GeneralFormat;
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    default: return {};
  }
}

std::vector<Token> Tokenize(std::string_view format) {
  if (format.empty()) throw FormatError("empty date-time format");
  // A single character is taken as a standard format, not as a field: "d" means MM/dd/yyyy. The
  // day number alone is written "%d".
  if (format.size() == 1) {
    std::string_view standard = StandardFormat(format[0]);
    if (standard.empty()) throw FormatError("unknown standard date-time format " + Quoted(format));
    format = standard;
  }
  std::vector<Token> tokens;
  std::size_t i = 0;
  auto literal = [&](char c) { tokens.push_back(Token{0, 0, c}); };
  while (i < format.size()) {
    char c = format[i];
    if (IsFieldLetter(c)) {
      // Takes the longest run of the same letter, so "yyyyMMdd" splits into y4, M2 and d2 without
      // separators.
      std::size_t run = 1;
      while (i + run < format.size() && format[i + run] == c) ++run;
      if (static_cast<int>(run) > MaxRun(c)) {
        throw FormatError("too many '" + std::string(1, c) + "' in date-time format " + Quoted(format));
      }
      tokens.push_back(Token{c, static_cast<int>(run), 0});
      i += run;
    } else if (c == '\'' || c == '"') {
      std::size_t j = i + 1;
      for (;;) {
        if (j >= format.size()) throw FormatError("unterminated quote in date-time format " + Quoted(format));
        if (format[j] == c) break;
        // Within quotes a backslash takes the next character as it stands, so a quoted part can
        // contain its own quote mark.
        if (format[j] == '\\') {
          if (++j >= format.size()) throw FormatError("dangling '\\' in date-time format " + Quoted(format));
        }
        literal(format[j]);
        ++j;
      }
      i = j + 1;
    } else if (c == '\\') {
      if (i + 1 >= format.size()) throw FormatError("dangling '\\' in date-time format " + Quoted(format));
      literal(format[i + 1]);
      i += 2;
    } else if (c == '%') {
      if (i + 1 >= format.size() || !IsFieldLetter(format[i + 1])) {
        throw FormatError("'%' must precede one format letter in " + Quoted(format));
      }
      // Takes exactly one letter; in "%dd" the second d starts a token of its own.
      tokens.push_back(Token{format[i + 1], 1, 0});
      i += 2;
    } else if (c == 'z' || c == 'K' || c == 'g') {
      // Refused here, since these letters would otherwise fall through to the next branch and be
      // treated as literal text.
      throw FormatError("unsupported specifier '" + std::string(1, c) + "' in date-time format " + Quoted(format));
    } else {
      literal(c);
      ++i;
    }
  }
  return tokens;
}

// ---- parsing with a format ----

struct Fields {
  // An empty optional means the text had no such field, which Build treats differently from a
  // zero. The two hour forms are kept apart so that a format with both can be checked for
  // agreement.
  std::optional<int> year, month, day, hour24, hour12, minute, second, dayOfWeek;
  std::optional<bool> pm;
  std::int64_t fractionTicks = 0;
};

class ExactParser {
 public:
  // Only views are kept, so both texts must outlive the parser. Position and fields are not reset,
  // so one object serves one Run.
  ExactParser(std::string_view text, std::string_view format) : text_(text), format_(format) {}

  // Returns the error text, or nothing when the parse succeeded.
  std::optional<std::string> Run(DateTime& result) {
    std::vector<Token> tokens;
    // A bad format becomes an ordinary error text here, which is why TryParseExact returns false
    // for it rather than throwing.
    try {
      tokens = Tokenize(format_);
    } catch (const FormatError& e) {
      return std::string(e.what());
    }
    for (std::size_t t = 0; t < tokens.size(); ++t) {
      const Token& tok = tokens[t];
      if (tok.letter == 0) {
        if (tok.literal == '.' && t + 1 < tokens.size() && tokens[t + 1].letter == 'F') {
          // "ss.FFF": the point and its digits come together or not at all.
          ++t;
          // t now stands on the F token. With "ss.FFF" both "05" and "05.12" match, but "05."
          // fails, because a point calls for at least one digit.
          if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!ReadFraction(1, tokens[t].count)) return Fail("expected 1 to " + std::to_string(tokens[t].count) + " fraction digits");
          }
          continue;
        }
        if (pos_ >= text_.size() || text_[pos_] != tok.literal) return Fail("expected '" + std::string(1, tok.literal) + "'");
        ++pos_;
        continue;
      }
      if (auto error = ReadField(tok)) return Fail(*error);
    }
    // The text is not trimmed, so even a trailing space ends here.
    if (pos_ != text_.size()) return Fail("unexpected text after the date");
    return Build(result);
  }

 private:
  std::optional<std::string> Fail(const std::string& why) const {
    return "text " + Quoted(text_) + " does not match format " + Quoted(format_) + ": " + why + " at position " +
           std::to_string(pos_);
  }

  // Reads minDigits..maxDigits ASCII digits.
  std::optional<int> ReadDigits(int minDigits, int maxDigits) {
    std::size_t start = pos_;
    int value = 0;
    // Stops at maxDigits and leaves further digits to the next token; this lets "yyyyMMdd" read
    // "20240131".
    while (pos_ < text_.size() && static_cast<int>(pos_ - start) < maxDigits && IsDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (static_cast<int>(pos_ - start) < minDigits) {
      // Goes back to the start of the field, so that the error message gives the position where it
      // begins.
      pos_ = start;
      return std::nullopt;
    }
    return value;
  }

  bool ReadFraction(int minDigits, int maxDigits) {
    std::size_t start = pos_;
    auto value = ReadDigits(minDigits, maxDigits);
    if (!value) return false;
    std::int64_t ticks = *value;
    // Scales the digits read to seven places: "25" is 0.25 s and becomes 2,500,000 ticks. Leading
    // zeros count as digits, so the number of characters is used, not the value.
    for (std::size_t n = pos_ - start; n < 7; ++n) ticks *= 10;
    fields_.fractionTicks = ticks;
    return true;
  }

  // Returns the zero-based index of the name found at the current position, ignoring ASCII case.
  // No name in either table begins with another, in full or cut to three letters, so the order of
  // the search does not matter.
  std::optional<int> ReadName(const char* const* names, int count, bool abbreviated) {
    for (int i = 0; i < count; ++i) {
      std::string_view name = names[i];
      if (abbreviated) name = name.substr(0, 3);
      if (StartsWithNoCase(text_, pos_, name)) {
        pos_ += name.size();
        return i;
      }
    }
    return std::nullopt;
  }

  // A field may appear twice in a format as long as both readings agree.
  static std::optional<std::string> Store(std::optional<int>& slot, int value, const char* what) {
    if (slot && *slot != value) return std::string("conflicting ") + what;
    slot = value;
    return std::nullopt;
  }

  std::optional<std::string> ReadField(const Token& tok) {
    int n = tok.count;
    switch (tok.letter) {
      case 'y': {
        auto v = (n == 1) ? ReadDigits(1, 2) : ReadDigits(n, n);
        if (!v) return n == 1 ? std::string("expected a year") : "expected a " + std::to_string(n) + "-digit year";
        int year = *v;
        // Two-digit years fall in 1950..2049: 49 becomes 2049 and 50 becomes 1950.
        if (n <= 2) year += (year <= 49) ? 2000 : 1900;
        return Store(fields_.year, year, "years");
      }
      case 'M': {
        std::optional<int> v;
        if (n >= 3) {
          v = ReadName(kMonthNames, 12, n == 3);
          // The table counts from 0, months from 1.
          if (v) *v += 1;
        } else {
          v = ReadDigits(n, 2);
        }
        if (!v) return n == 2 ? std::string("expected a two-digit month") : std::string("expected a month");
        return Store(fields_.month, *v, "months");
      }
      case 'd': {
        if (n >= 3) {
          auto v = ReadName(kDayNames, 7, n == 3);
          if (!v) return std::string("expected a day name");
          // A day name does not choose a date; Build only compares it with the date the other
          // fields give.
          return Store(fields_.dayOfWeek, *v, "day names");
        }
        auto v = ReadDigits(n, 2);
        if (!v) return n == 2 ? std::string("expected a two-digit day") : std::string("expected a day");
        return Store(fields_.day, *v, "days");
      }
      case 'H': case 'h': case 'm': case 's': {
        // Only the digits are read here. A minute of 75 gets through and is refused in Build.
        auto v = ReadDigits(n, 2);
        const char* what = tok.letter == 'm' ? "minute" : tok.letter == 's' ? "second" : "hour";
        if (!v) return (n == 2 ? std::string("expected a two-digit ") : std::string("expected a ")) + what;
        if (tok.letter == 'H') return Store(fields_.hour24, *v, "hours");
        if (tok.letter == 'h') return Store(fields_.hour12, *v, "hours");
        if (tok.letter == 'm') return Store(fields_.minute, *v, "minutes");
        return Store(fields_.second, *v, "seconds");
      }
      case 'f':
        if (!ReadFraction(n, n)) return "expected " + std::to_string(n) + " fraction digits";
        return std::nullopt;
      case 'F':
        // With zero digits allowed this read cannot fail, so its result is not looked at; no
        // digits means a fraction of 0.
        ReadFraction(0, n);
        return std::nullopt;
      case 't': {
        bool pm = false;
        if (StartsWithNoCase(text_, pos_, n == 1 ? "A" : "AM")) {
          pm = false;
        } else if (StartsWithNoCase(text_, pos_, n == 1 ? "P" : "PM")) {
          pm = true;
        } else {
          return std::string(n == 1 ? "expected A or P" : "expected AM or PM");
        }
        // n is 1 or 2, the length of the marker just matched.
        pos_ += n;
        if (fields_.pm && *fields_.pm != pm) return std::string("conflicting AM/PM");
        fields_.pm = pm;
        return std::nullopt;
      }
      default:
        return std::string("unsupported specifier");
    }
  }

  std::optional<std::string> Build(DateTime& result) {
    int year = 1, month = 1, day = 1;
    // A text with only a time gets today's date from the installed clock. Once some part of the
    // date is given, a missing year is the current one and a missing month or day is 1: "MM/dd"
    // falls in this year, "yyyy" on January 1.
    if (!fields_.year && !fields_.month && !fields_.day) {
      DateTime today = DateTime::Today();
      year = today.Year();
      month = today.Month();
      day = today.Day();
    } else {
      year = fields_.year ? *fields_.year : DateTime::Today().Year();
      month = fields_.month.value_or(1);
      day = fields_.day.value_or(1);
    }
    if (year < 1 || year > 9999) return Invalid("year " + std::to_string(year) + " is out of range");
    if (month < 1 || month > 12) return Invalid("month " + std::to_string(month) + " is out of range");
    if (!ValidDate(year, month, day)) {
      return Invalid("day " + std::to_string(day) + " does not exist in " + std::to_string(year) + "-" +
                     std::to_string(month));
    }
    int hour = 0;
    // The 24-hour field decides when both forms are present, and the others must agree with it.
    // Modulo 12, a 12 on the short clock matches both 0 and 12 on the long one.
    if (fields_.hour24) {
      hour = *fields_.hour24;
      if (hour > 23) return Invalid("hour " + std::to_string(hour) + " is out of range");
      if (fields_.hour12 && *fields_.hour12 % 12 != hour % 12) return Invalid("conflicting hours");
      if (fields_.pm && (hour >= 12) != *fields_.pm) return Invalid("the hour contradicts AM/PM");
    } else if (fields_.hour12) {
      hour = *fields_.hour12;
      if (hour < 1 || hour > 12) return Invalid("hour " + std::to_string(hour) + " is out of range");
      // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a marker the hour is used as
      // read.
      if (fields_.pm) hour = hour % 12 + (*fields_.pm ? 12 : 0);
    } else if (fields_.pm && *fields_.pm) {
      // PM with no hour field means noon; AM alone leaves midnight.
      hour = 12;
    }
    int minute = fields_.minute.value_or(0);
    int second = fields_.second.value_or(0);
    // Only upper limits are needed, as the fields are read from digits without a sign.
    if (minute > 59) return Invalid("minute " + std::to_string(minute) + " is out of range");
    if (second > 59) return Invalid("second " + std::to_string(second) + " is out of range");
    std::int64_t ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         fields_.fractionTicks;
    DateTime parsed(ticks);
    if (fields_.dayOfWeek && static_cast<int>(parsed.DayOfWeek()) != *fields_.dayOfWeek) {
      return Invalid("the day name does not match the date");
    }
    // Written only after the last check, so a failed parse leaves the caller's value alone.
    result = parsed;
    return std::nullopt;
  }

  // For texts that have the right shape but impossible or contradictory values; Fail is for a
  // mismatch at a position.
  std::optional<std::string> Invalid(const std::string& why) const {
    return "text " + Quoted(text_) + " is not a valid date-time: " + why;
  }

  std::string_view text_;
  std::string_view format_;
  // Index of the next character to read.
  std::size_t pos_ = 0;
  Fields fields_;
};

// ---- the forgiving parse ----

class LooseParser {
 public:
  explicit LooseParser(std::string_view text) : text_(Trim(text)) {}

  // Accepts a year-first date, or month/day/year with slashes, then an optional time. An offset is
  // allowed only after a year-first date with a time, and all of the trimmed text must be used up.
  bool Run(DateTime& result) {
    int year = 0, month = 0, day = 0;
    bool iso = false;
    std::size_t start = pos_;
    auto isoYear = Digits(4, 4);
    if (isoYear && pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '/' || text_[pos_] == '.')) {
      char sep = text_[pos_++];
      auto m = Digits(1, 2);
      // The second separator must equal the first: "2024-01-05" passes, "2024-01/05" does not.
      if (!m || !Expect(sep)) return false;
      auto d = Digits(1, 2);
      if (!d) return false;
      year = *isoYear, month = *m, day = *d;
      iso = true;
    } else {
      // The attempt at a year may have used up four digits, so the month-first form starts again
      // from the beginning.
      pos_ = start;
      auto m = Digits(1, 2);
      if (!m || !Expect('/')) return false;
      auto d = Digits(1, 2);
      if (!d || !Expect('/')) return false;
      auto y = Digits(4, 4);
      if (!y) return false;
      year = *y, month = *m, day = *d;
    }
    // Checked first because DateToTicks relies on a valid date.
    if (!ValidDate(year, month, day)) return false;
    std::int64_t ticks = DateToTicks(year, month, day);
    std::optional<std::int64_t> offsetTicks;

    if (pos_ < text_.size()) {
      // The T belongs to the year-first form only; one or more spaces serve for both.
      if (iso && text_[pos_] == 'T') {
        ++pos_;
      } else if (text_[pos_] == ' ') {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
      } else {
        return false;
      }
      auto hour = Digits(1, 2);
      if (!hour || !Expect(':')) return false;
      auto minute = Digits(2, 2);
      if (!minute) return false;
      int second = 0;
      std::int64_t fraction = 0;
      if (pos_ < text_.size() && text_[pos_] == ':') {
        ++pos_;
        auto s = Digits(2, 2);
        if (!s) return false;
        second = *s;
        if (pos_ < text_.size() && text_[pos_] == '.') {
          ++pos_;
          std::size_t fracStart = pos_;
          auto f = Digits(1, 7);
          if (!f) return false;
          fraction = *f;
          for (std::size_t n = pos_ - fracStart; n < 7; ++n) fraction *= 10;
        }
      }
      int h = *hour;
      // Spaces before AM or PM are optional. If no marker follows they are given back, and the
      // final length check then refuses the text: "10:00 +02:00" fails, "10:00+02:00" does not.
      std::size_t beforeSpaces = pos_;
      while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
      if (StartsWithNoCase(text_, pos_, "AM") || StartsWithNoCase(text_, pos_, "PM")) {
        bool pm = LowerAscii(text_[pos_]) == 'p';
        pos_ += 2;
        // With a marker the hour must be 1..12, so "0:30 AM" and "13:00 PM" are refused before the
        // conversion.
        if (h < 1 || h > 12) return false;
        h = h % 12 + (pm ? 12 : 0);
      } else {
        pos_ = beforeSpaces;
      }
      if (h > 23 || *minute > 59 || second > 59) return false;
      ticks += h * TimeSpan::TicksPerHour + *minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
               fraction;
      if (iso && pos_ < text_.size()) {
        if (text_[pos_] == 'Z') {
          ++pos_;
          offsetTicks = 0;
        } else if (text_[pos_] == '+' || text_[pos_] == '-') {
          int sign = text_[pos_++] == '-' ? -1 : 1;
          auto oh = Digits(2, 2);
          if (!oh) return false;
          // The colon is optional, so "+0200" and "+02:00" mean the same; the minutes are
          // required.
          if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
          auto om = Digits(2, 2);
          if (!om || *oh > 14 || *om > 59) return false;
          offsetTicks = sign * (*oh * TimeSpan::TicksPerHour + *om * TimeSpan::TicksPerMinute);
        }
      }
    }
    if (pos_ != text_.size()) return false;
    try {
      DateTime parsed(ticks);
      // The offset is subtracted to reach UTC, then the installed clock's zone gives local time:
      // "2024-01-01T10:00+02:00" is 08:00 UTC. Without an offset the reading is returned as it
      // stands. Near either end of the calendar these steps can throw, which the catch turns into
      // a failed parse.
      if (offsetTicks) parsed = Clock::ToLocal(parsed.Subtract(TimeSpan(*offsetTicks)));
      result = parsed;
    } catch (const std::out_of_range&) {
      return false;
    }
    return true;
  }

 private:
  static std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
  }

  // Unlike ReadDigits of the exact parser, this refuses a number that goes on past maxDigits: two
  // digits are not taken from "123". On failure the position is put back, so the caller can try
  // another form.
  std::optional<int> Digits(int minDigits, int maxDigits) {
    std::size_t start = pos_;
    int value = 0;
    while (pos_ < text_.size() && static_cast<int>(pos_ - start) < maxDigits && IsDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_++] - '0');
    }
    int n = static_cast<int>(pos_ - start);
    // A run longer than allowed is not a shorter number followed by more digits.
    if (n < minDigits || (pos_ < text_.size() && IsDigit(text_[pos_]))) {
      pos_ = start;
      return std::nullopt;
    }
    return value;
  }

  bool Expect(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  // Days and hours can exceed 64 bits even from an int, so each product is checked, and then each
  // sum. Parts may differ in sign: 1 day and -1 hour make 23 hours.
  auto part = [](int count, std::int64_t unit) {
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(count), unit, &ticks)) {
      throw std::out_of_range("TimeSpan out of range");
    }
    return ticks;
  };
  std::int64_t total = part(days, TicksPerDay);
  total = AddTicksChecked(total, part(hours, TicksPerHour));
  total = AddTicksChecked(total, part(minutes, TicksPerMinute));
  total = AddTicksChecked(total, part(seconds, TicksPerSecond));
  total = AddTicksChecked(total, part(milliseconds, TicksPerMillisecond));
  ticks_ = total;
}

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(CheckedTicks(days, TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(CheckedTicks(hours, TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(CheckedTicks(minutes, TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(CheckedTicks(seconds, TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(CheckedTicks(ms, TicksPerMillisecond)); }

TimeSpan TimeSpan::Duration() const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
  if (ticks_ == std::numeric_limits<std::int64_t>::min()) throw std::out_of_range("TimeSpan out of range");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == std::numeric_limits<std::int64_t>::min()) throw std::out_of_range("TimeSpan out of range");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(AddTicksChecked(ticks_, other.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  std::int64_t r = 0;
  // Subtracts directly instead of adding the negated value, so the smallest span can still be
  // subtracted where the result fits, as in -1 tick minus that span.
  if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) throw std::out_of_range("TimeSpan out of range");
  return TimeSpan(r);
}

// ---- DateTime ----

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (!ValidDate(year, month, day)) {
    throw std::out_of_range("invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day));
  }
  // Second 60 is refused, so leap seconds cannot be expressed.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range("invalid time of day " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second) + "." + std::to_string(millisecond));
  }
  ticks_ = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) throw std::out_of_range("year out of range");
  return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("month out of range");
  const auto& table = DaysToMonth(year);
  return table[month] - table[month - 1];
}

// Each of these getters repeats the whole split; code that needs several parts does better to call
// SplitDays once, as ToString does.
int DateTime::Year() const { return SplitDays(ticks_).year; }
int DateTime::Month() const { return SplitDays(ticks_).month; }
int DateTime::Day() const { return SplitDays(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDays(ticks_).dayOfYear; }

// Counts whole days and shifts by one because Sunday is 0. For 2024-01-01: (738885 + 1) % 7 = 1, a
// Monday.
engine::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::Add(TimeSpan span) const { return FromTicksChecked(ticks_, span.Ticks()); }
DateTime DateTime::AddTicks(std::int64_t ticks) const { return FromTicksChecked(ticks_, ticks); }
DateTime DateTime::Subtract(TimeSpan span) const {
  // This value cannot be negated, so it is refused before the minus sign below.
  if (span.Ticks() == std::numeric_limits<std::int64_t>::min()) throw std::out_of_range("DateTime result out of range");
  return FromTicksChecked(ticks_, -span.Ticks());
}

// The amount is first rounded to whole ticks and then added. AddTicks avoids the double
// altogether.
DateTime DateTime::AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
DateTime DateTime::AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
DateTime DateTime::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTime DateTime::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

DateTime DateTime::AddMonths(int months) const {
  // Keeps the sum below within an int, yet is wider than the whole calendar of 9999 * 12 = 119988
  // months.
  if (months < -120000 || months > 120000) throw std::out_of_range("DateTime result out of range");
  DateParts p = SplitDays(ticks_);
  // Counts months from zero so that division carries the year. January 2024 plus 1 is 2024 * 12 +
  // 0 + 1 = 24289, which splits into year 2024 and month 1 + 1 = 2. A negative index gives a year
  // below 1 and is refused before the month is used.
  int index = p.year * 12 + (p.month - 1) + months;
  int year = index / 12;
  int month = index % 12 + 1;
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime result out of range");
  // A day the target month lacks becomes its last day: January 31 plus one month is February 29 in
  // 2024. Going back a month then gives January 29, not 31.
  int day = std::min(p.day, DaysInMonth(year, month));
  return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
  // Bounds the product below, which then also stays within the limits of AddMonths. February 29
  // plus one year gives February 28.
  if (years < -10000 || years > 10000) throw std::out_of_range("DateTime result out of range");
  return AddMonths(years * 12);
}

std::string DateTime::ToString() const { return ToString(GeneralFormat); }

std::string DateTime::ToString(std::string_view format) const {
  // Tokenize refuses an empty format, so the default is put in here; the exact parser has no such
  // default.
  if (format.empty()) format = GeneralFormat;
  std::vector<Token> tokens = Tokenize(format);
  DateParts p = SplitDays(ticks_);
  std::int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;  // seven digits
  std::string out;
  for (const Token& tok : tokens) {
    int n = tok.count;
    switch (tok.letter) {
      case 0: out += tok.literal; break;
      case 'y':
        // Up to two letters write the year within its century, 2005 as "5" or "05"; longer runs
        // write the full year, padded to their length.
        if (n <= 2) AppendNumber(out, p.year % 100, n);
        else AppendNumber(out, p.year, n);
        break;
      case 'M':
        if (n >= 3) out += n == 3 ? std::string(kMonthNames[p.month - 1], 3) : kMonthNames[p.month - 1];
        else AppendNumber(out, p.month, n);
        break;
      case 'd':
        if (n >= 3) {
          const char* name = kDayNames[static_cast<int>(DayOfWeek())];
          out += n == 3 ? std::string(name, 3) : name;
        } else {
          AppendNumber(out, p.day, n);
        }
        break;
      case 'H': AppendNumber(out, Hour(), n); break;
      // The short clock has no hour 0: midnight and noon are both written as 12.
      case 'h': AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, n); break;
      case 'm': AppendNumber(out, Minute(), n); break;
      case 's': AppendNumber(out, Second(), n); break;
      case 'f': case 'F': {
        std::int64_t value = fraction;
        // Drops digits without rounding: 1,239,999 ticks with three letters gives 123. Rounding up
        // could reach 1000 and need a carry into the seconds.
        for (int k = n; k < 7; ++k) value /= 10;
        std::string digits;
        AppendNumber(digits, value, n);
        if (tok.letter == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // With no digits left, the point before them goes too, so "ss.FFF" writes a whole second
          // as "05", a form the exact parser reads back.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't':
        out += Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
        break;
      default: break;
    }
  }
  return out;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
  DateTime result;
  if (auto error = ExactParser(text, format).Run(result)) throw FormatError(*error);
  return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result) {
  DateTime parsed;
  // A returned text means failure. The parser fills a local value, and result changes only on
  // success.
  if (ExactParser(text, format).Run(parsed)) return false;
  result = parsed;
  return true;
}

DateTime DateTime::Parse(std::string_view text) {
  DateTime result;
  // The loose parser gives no reason for a failure, so the message can only quote the text.
  if (!TryParse(text, result)) throw FormatError("text " + Quoted(text) + " is not a recognised date-time");
  return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result) { return LooseParser(text).Run(result); }

const char* DayOfWeekName(DayOfWeek day) {
  int i = static_cast<int>(day);
  // An enum can hold a number outside its names after a cast; such a value gives an empty text
  // instead of a read past the table.
  return (i >= 0 && i < 7) ? kDayNames[i] : "";
}

}  // namespace engine
