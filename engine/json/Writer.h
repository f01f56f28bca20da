#pragma once

#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace engine::json {

// Compact JSON: no spaces, entries in order, {"k":v,"k2":v2}, [a,b], true/false/null.
// Texts in raw form are written as they stand except for characters that would break the
// document; plain texts and keys are escaped (see Value). The output is always valid JSON, and
// reading it back gives the same stored texts and the same numbers (shortest round-trip form,
// -0 as -0, whole numbers within 64 bits in full). Invalid UTF-8 in a text is written as U+FFFD.
std::string Write(const Value& value);
void WriteTo(std::string& out, const Value& value);

// For display and form fields, not documents: the number in general format with at most 15 significant digits: "." decimal point, no
// thousands separator, exponent form (1E+16, 1E-05) when the decimal exponent is below -4 or
// above 14. Not-a-number and infinities have no JSON form and are written as null.
std::string FormatNumber(double n);
void AppendNumber(std::string& out, double n);

}  // namespace engine::json
