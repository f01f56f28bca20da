#pragma once

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace NCore {

// The declared names of a plain numeric enum, for the places where a name travels as text
// (wire fields, stored values). Specialise EnumTable<E> with `static constexpr std::array
// entries` of EnumEntry<E>, in declaration order; NCORE_ENUM_TABLE does it in one line.
template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

template <class E>
struct EnumTable;

// The declared name of the value; "" for a number that no member has.
template <class E>
std::string_view EnumName(E value) {
  for (const auto& e : EnumTable<E>::entries)
    if (e.value == value) return e.name;
  return {};
}

// The declared name, or the number for a value that no member has (as the platform's enum
// formatting writes it).
template <class E>
std::string EnumToString(E value) {
  std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <class E>
bool IsDefined(E value) {
  for (const auto& e : EnumTable<E>::entries)
    if (e.value == value) return true;
  return false;
}

// The member with exactly this declared name (case-sensitive); nothing else.
template <class E>
std::optional<E> ParseEnumName(std::string_view text) {
  for (const auto& e : EnumTable<E>::entries)
    if (e.name == text) return e.value;
  return std::nullopt;
}

// As the platform's enum parse reads a text: the member with exactly this declared name
// (case-sensitive), or a decimal number, which names that numeric value whether or not a member
// has it; surrounding spaces are ignored.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (auto named = ParseEnumName<E>(text)) return named;
  using U = std::underlying_type_t<E>;
  U n{};
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec == std::errc() && end == digits.data() + digits.size()) return static_cast<E>(n);
  return std::nullopt;
}

namespace detail {

constexpr bool IsListSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Pairs the names of a stringified member list ("M, F") with the members' values.
template <class E, std::size_t N>
constexpr std::array<EnumEntry<E>, N> MakeEntries(std::string_view names, const std::array<E, N>& values) {
  std::array<EnumEntry<E>, N> out{};
  std::size_t i = 0;
  while (true) {
    std::size_t comma = names.find(',');
    std::string_view part = names.substr(0, comma);
    while (!part.empty() && IsListSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsListSpace(part.back())) part.remove_suffix(1);
    if (i >= N || part.empty()) throw "malformed enum member list";
    out[i] = {part, values[i]};
    ++i;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  if (i != N) throw "malformed enum member list";
  return out;
}

}  // namespace detail

}  // namespace NCore

#define NCORE_ENUM_ENTRY(E, member) ::NCore::EnumEntry<E>{#member, E::member}

// The table of an enum from its member names, in declaration order (at namespace scope):
//   NCORE_ENUM_NAMES(SexType, M, F);
#define NCORE_ENUM_NAMES(E, ...)                                                          \
  template <>                                                                             \
  struct NCore::EnumTable<E> {                                                            \
    static constexpr auto entries = ::NCore::detail::MakeEntries<E>(#__VA_ARGS__, [] {      \
      using enum E;                                                                       \
      return std::to_array<E>({__VA_ARGS__});                                             \
    }());                                                                                 \
  }

// For tables whose names are not all plain member names:
// NCORE_ENUM_TABLE(SexType, NCORE_ENUM_ENTRY(SexType, M), NCORE_ENUM_ENTRY(SexType, F));
#define NCORE_ENUM_TABLE(E, ...)                                                        \
  template <>                                                                           \
  struct NCore::EnumTable<E> {                                                          \
    static constexpr auto entries = std::to_array<::NCore::EnumEntry<E>>({__VA_ARGS__}); \
  }
