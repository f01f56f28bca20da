#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Enums.h"

namespace NCore {

// Thrown by ValueOf for an ordinal that no value has.
class UnknownEnumValue : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Base of class-style enums: T declares one public static value of its own type per member and
// lists them, in declaration order, with NCORE_ENUM_VALUES inside the class. The values are
// named and numbered on first use of the enum (or at start-up, with NCORE_ENUM_INIT in the
// file that defines them):
//
//   class SceneType : public NCore::NEnum<SceneType> {
//    public:
//     static SceneType Login;
//     static SceneType Lobby;
//     NCORE_ENUM_VALUES(SceneType, Login, Lobby)
//   };
//   // SceneType.cpp
//   SceneType SceneType::Login;
//   SceneType SceneType::Lobby;
//   NCORE_ENUM_INIT(SceneType);
template <class T>
class NEnum {
 public:
  using Table = std::map<int, T*>;

  std::string name;  // the declared member name
  int enumVal = -1;  // the ordinal, from 0 in declaration order

  const std::string& ToString() const { return name; }

  bool operator==(const NEnum& other) const { return this == &other; }

  // Ordinal to value, filled once when the enum is first used.
  static Table& Values() {
    Init();
    return Storage();
  }

  static T& ValueOf(int ordinal) {
    Table& values = Values();
    auto it = values.find(ordinal);
    if (it == values.end())
      throw UnknownEnumValue(std::string(T::EnumClassName()) + ".ValueOf unknown enum value. enm:" +
                             std::to_string(ordinal));
    return *it->second;
  }

  // Names, numbers and tables the values; runs once, whoever asks first.
  static void Init() {
    static const bool done = [] {
      Enums::InitNames<T>(&T::name);
      Enums::InitOrdinals<T>(&T::enumVal, 0);
      Enums::InitValues<T, int>(Storage(), &T::enumVal);
      return true;
    }();
    (void)done;
  }

 protected:
  NEnum() = default;
  // Values are identities: never copied.
  NEnum(const NEnum&) = delete;
  NEnum& operator=(const NEnum&) = delete;

 private:
  static Table& Storage() {
    static Table table;
    return table;
  }
};

}  // namespace NCore

// Inside the enum class: the member list in declaration order and the class's own name.
#define NCORE_ENUM_VALUES(T, ...)                                                              \
  static constexpr std::string_view EnumClassName() { return #T; }                             \
  static std::span<const ::NCore::EnumDecl<T>> DeclaredValues() {                               \
    static const auto decls = ::NCore::detail::MakeDecls<T>(                                    \
        #__VA_ARGS__, [](auto&... v) { return std::array<T*, sizeof...(v)>{&v...}; }(__VA_ARGS__)); \
    return decls;                                                                               \
  }

// After the definitions of the values, in the same file: names them during start-up, so that
// reading a value's name never depends on the enum having been used before.
#define NCORE_ENUM_INIT(T) \
  [[maybe_unused]] static const bool ncoreEnumInit_##T = (T::Init(), true)
