/*
 * Builds byte vectors from hex digits, plain text or smaller vectors, which can be nested:
 * Cat({Hex("00 01"), Text("ab")}) gives 00 01 61 62.
 */
#pragma once

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine::testing {

using Bytes = std::vector<std::uint8_t>;

// Bytes written as hex digits; white space between them is ignored ("0a 1B ff").
inline Bytes Hex(std::string_view hex) {
  Bytes out;
  // Holds the first digit of a pair until the second arrives, -1 meaning none is waiting: "1B"
  // gives 1 << 4 | 11 = 27.
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

inline Bytes Text(std::string_view s) { return {s.begin(), s.end()}; }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace engine::testing
