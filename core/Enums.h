#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace NCore {

// One declared value of a class-style enum: its member name and the static object itself.
template <class T>
struct EnumDecl {
  std::string_view name;
  T* value;
};

namespace detail {

// Pairs the names of a stringified member list ("A, B, C") with the members' addresses.
template <class T, std::size_t N>
std::array<EnumDecl<T>, N> MakeDecls(std::string_view names, const std::array<T*, N>& values) {
  std::array<EnumDecl<T>, N> out{};
  std::size_t i = 0;
  while (!names.empty()) {
    std::size_t comma = names.find(',');
    std::string_view part = names.substr(0, comma);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\n' || part.front() == '\t'))
      part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\n' || part.back() == '\t'))
      part.remove_suffix(1);
    if (i >= N || part.empty()) throw std::logic_error("class-style enum: malformed member list");
    out[i] = {part, values[i]};
    ++i;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  if (i != N) throw std::logic_error("class-style enum: malformed member list");
  return out;
}

}  // namespace detail

// Names and numbers the declared values of a class-style enum T. T lists its values in
// declaration order with NCORE_ENUM_VALUES; fields are named by member pointers.
class Enums {
 public:
  template <class T>
  static std::span<const EnumDecl<T>> Declared() {
    return T::DeclaredValues();
  }

  // Stores each value's declared name in its field.
  template <class T>
  static void InitNames(std::string T::*field) {
    for (const auto& d : Declared<T>()) d.value->*field = std::string(d.name);
  }

  // Stores start, start+1, ... in declaration order.
  template <class T>
  static void InitOrdinals(int T::*field, int start) {
    int n = start;
    for (const auto& d : Declared<T>()) d.value->*field = n++;
  }

  // Adds each value under the content of its key field; a key met twice is an error, as adding
  // it to the table twice would be.
  template <class T, class K>
  static void InitValues(std::map<K, T*>& table, K T::*keyField) {
    for (const auto& d : Declared<T>()) {
      if (!table.emplace(d.value->*keyField, d.value).second)
        throw std::logic_error("class-style enum: two values share the key of " + std::string(d.name));
    }
  }

  template <class T>
  static void InitValues(std::vector<T*>& list) {
    for (const auto& d : Declared<T>()) list.push_back(d.value);
  }
};

}  // namespace NCore
