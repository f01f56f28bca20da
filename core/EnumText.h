#pragma once

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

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

template <class E>
std::string_view EnumName(E value) {
  for (const auto& e : EnumTable<E>::entries)
    if (e.value == value) return e.name;
  return {};
}

// The member with exactly this declared name (case-sensitive), or a decimal number, which names
// that numeric value whether or not a member has it; surrounding spaces are ignored.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  for (const auto& e : EnumTable<E>::entries)
    if (e.name == text) return e.value;
  long long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size()) return static_cast<E>(n);
  return std::nullopt;
}

}  // namespace NCore

#define NCORE_ENUM_ENTRY(E, member) ::NCore::EnumEntry<E>{#member, E::member}

// NCORE_ENUM_TABLE(SexType, NCORE_ENUM_ENTRY(SexType, M), NCORE_ENUM_ENTRY(SexType, F))
#define NCORE_ENUM_TABLE(E, ...)                                                        \
  template <>                                                                           \
  struct NCore::EnumTable<E> {                                                          \
    static constexpr auto entries = std::to_array<::NCore::EnumEntry<E>>({__VA_ARGS__}); \
  }
