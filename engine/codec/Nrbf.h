#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/codec/CodecResult.h"

namespace engine {

// Member types a flat object of the .NET binary object format (MS-NRBF) may hold here.
enum class NrbfType { String, Boolean, Int32, Single };

struct NrbfMember {
  // A string member holds std::nullopt when it is null.
  using Value = std::variant<std::optional<std::string>, bool, int32_t, float>;

  std::string name;
  Value value;

  NrbfType Type() const { return static_cast<NrbfType>(value.index()); }
};

// One object of a class whose members are strings and primitives, in declaration order.
struct NrbfObject {
  std::string className;
  std::string libraryName;  // the assembly the class belongs to, as the library record names it
  std::vector<NrbfMember> members;

  NrbfObject& AddString(std::string name, std::optional<std::string> value);
  NrbfObject& AddBoolean(std::string name, bool value);
  NrbfObject& AddInt32(std::string name, int32_t value);
  NrbfObject& AddSingle(std::string name, float value);

  const NrbfMember* Find(std::string_view name) const;
  // Each getter gives nothing when the member is missing or has another type. GetString points
  // at the member's value, which is std::nullopt for a null string.
  const std::optional<std::string>* GetString(std::string_view name) const;
  std::optional<bool> GetBoolean(std::string_view name) const;
  std::optional<int32_t> GetInt32(std::string_view name) const;
  std::optional<float> GetSingle(std::string_view name) const;
};

// Writes and reads single flat objects in the binary object format byte for byte as the .NET
// binary formatter does: header, library, class with members and types, the member values
// (strings as records of their own, ids counting up from 3), message end.
class Nrbf {
 public:
  enum class Padding {
    // The whole buffer of the .NET memory stream the formatter wrote into: the message followed
    // by zeros up to the stream's capacity (256 bytes, doubling as it grows).
    StreamBuffer,
    None,  // the message alone
  };

  // Throws std::invalid_argument for an object the format cannot carry (empty class or library
  // name, or a member name that is empty).
  static std::vector<uint8_t> Write(const NrbfObject& object, Padding padding = Padding::StreamBuffer);

  // Reads the first object of a message and stops at its message end: whatever follows (the
  // stream buffer's zero padding) is ignored. Truncated data, unknown records, nested objects and
  // member types other than the four above are errors.
  static CodecResult<NrbfObject> Read(std::span<const uint8_t> bytes);
};

}  // namespace engine
