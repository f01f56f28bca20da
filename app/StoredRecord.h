#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Nrbf.h"

// The name the library record of a stored object carries: the app's code library, as the
// record format names a library. Only the app reads these objects back, and it goes by the
// class name, so a record of another library name still reads.
inline constexpr std::string_view kAppLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A record kept in the save record as a serialised object: it names its class, writes its
// members in declaration order and reads them back (nothing, with the reason, when the object
// is not one of its own).
template <class T>
concept StoredRecord = requires(const T& t, const engine::NrbfObject& o, std::string& why) {
  { T::kClassName } -> std::convertible_to<std::string_view>;
  { t.ToNrbf() } -> std::same_as<engine::NrbfObject>;
  { T::FromNrbf(o, why) } -> std::same_as<std::optional<T>>;
};

// Checks the class name of a read object; fills why when it is another class.
inline bool IsStoredClass(const engine::NrbfObject& o, std::string_view className, std::string& why) {
  if (o.className == className) return true;
  why = "the object is a " + o.className + ", not a " + std::string(className);
  return false;
}
