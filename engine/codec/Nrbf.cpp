#include "engine/codec/Nrbf.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace {

// Record types of the format.
enum Record : uint8_t {
  kSerializedStreamHeader = 0x00,
  kClassWithMembersAndTypes = 0x05,
  kBinaryObjectString = 0x06,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kBinaryLibrary = 0x0C,
};

// BinaryTypeEnum values.
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

// PrimitiveTypeEnum values.
enum PrimitiveType : uint8_t {
  kBoolean = 1,
  kInt32 = 8,
  kSingle = 11,
};

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstStringId = 3;

// The growth of a .NET MemoryStream created empty: the first write allocates 256 bytes (or what
// it needs), and every later growth at least doubles the capacity.
class StreamBuffer {
 public:
  void Write(const void* data, size_t n) {
    const size_t need = length_ + n;
    if (need > buffer_.size()) {
      size_t capacity = std::max<size_t>(need, 256);
      capacity = std::max(capacity, buffer_.size() * 2);
      buffer_.resize(capacity);  // new bytes are zero, as a fresh .NET array is
    }
    std::memcpy(buffer_.data() + length_, data, n);
    length_ = need;
  }
  void WriteByte(uint8_t b) { Write(&b, 1); }
  void WriteInt32(int32_t v) {
    uint8_t b[4];
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
    Write(b, 4);
  }
  void WriteSingle(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    WriteInt32(static_cast<int32_t>(bits));
  }
  // Length-prefixed UTF-8. The .NET binary writer puts out the 7-bit length one byte at a time,
  // then the text in one write when it fits its 256-byte buffer and in pieces of at most that
  // size otherwise; the pieces decide how the stream grows, so they are kept here.
  void WriteString(std::string_view s) {
    if (s.size() > static_cast<size_t>(INT32_MAX)) throw std::invalid_argument("NRBF: string too long");
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      WriteByte(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    WriteByte(static_cast<uint8_t>(n));
    for (size_t at = 0; at < s.size(); at += 256) Write(s.data() + at, std::min<size_t>(256, s.size() - at));
  }

  std::vector<uint8_t> Take(Nrbf::Padding padding) {
    buffer_.resize(padding == Nrbf::Padding::StreamBuffer ? std::max(buffer_.size(), length_) : length_);
    return std::move(buffer_);
  }

 private:
  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  const std::string& Error() const { return error_; }
  bool Failed() const { return !error_.empty(); }

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = "NRBF: " + what + " at offset " + std::to_string(pos_);
    return false;
  }

  bool Byte(uint8_t& out) {
    if (bytes_.size() - pos_ < 1) return Fail("data ends");
    out = bytes_[pos_++];
    return true;
  }
  bool Int32(int32_t& out) {
    if (bytes_.size() - pos_ < 4) return Fail("data ends");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    out = static_cast<int32_t>(u);
    return true;
  }
  bool Single(float& out) {
    int32_t bits = 0;
    if (!Int32(bits)) return false;
    std::memcpy(&out, &bits, 4);
    return true;
  }
  bool String(std::string& out) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      if (shift == 28 && (b & 0xF8) != 0) return Fail("bad string length");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > bytes_.size() - pos_) return Fail("string of " + std::to_string(length) + " bytes runs past the data");
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

struct MemberInfo {
  std::string name;
  uint8_t binaryType = 0;
  uint8_t primitive = 0;
};

bool ReadClassRecord(Reader& r, int32_t rootId, const std::map<int32_t, std::string>& libraries,
                     std::map<int32_t, std::string>& strings, NrbfObject& object) {
  int32_t objectId = 0, count = 0;
  if (!r.Int32(objectId)) return false;
  if (objectId != rootId) return r.Fail("object " + std::to_string(objectId) + " is not the root object");
  if (!r.String(object.className) || !r.Int32(count)) return false;
  // Every member takes at least two bytes (a name length and a type), which bounds the count.
  if (count < 0 || static_cast<size_t>(count) > r.Remaining() / 2) return r.Fail("bad member count");
  std::vector<MemberInfo> infos(static_cast<size_t>(count));
  for (MemberInfo& info : infos)
    if (!r.String(info.name)) return false;
  for (MemberInfo& info : infos)
    if (!r.Byte(info.binaryType)) return false;
  for (MemberInfo& info : infos) {
    switch (info.binaryType) {
      case kPrimitive:
        if (!r.Byte(info.primitive)) return false;
        break;
      case kString:
        break;
      default:
        return r.Fail("member \"" + info.name + "\" has unsupported type " + std::to_string(info.binaryType));
    }
  }
  int32_t libraryId = 0;
  if (!r.Int32(libraryId)) return false;
  auto library = libraries.find(libraryId);
  if (library == libraries.end()) return r.Fail("class refers to unknown library " + std::to_string(libraryId));
  object.libraryName = library->second;

  for (const MemberInfo& info : infos) {
    NrbfMember member{info.name, {}};
    if (info.binaryType == kPrimitive) {
      switch (info.primitive) {
        case kBoolean: {
          uint8_t b = 0;
          if (!r.Byte(b)) return false;
          member.value = b != 0;
          break;
        }
        case kInt32: {
          int32_t v = 0;
          if (!r.Int32(v)) return false;
          member.value = v;
          break;
        }
        case kSingle: {
          float v = 0;
          if (!r.Single(v)) return false;
          member.value = v;
          break;
        }
        default:
          return r.Fail("member \"" + info.name + "\" has unsupported primitive type " +
                        std::to_string(info.primitive));
      }
    } else {
      uint8_t record = 0;
      if (!r.Byte(record)) return false;
      if (record == kObjectNull) {
        member.value = std::optional<std::string>();
      } else if (record == kBinaryObjectString) {
        int32_t id = 0;
        std::string text;
        if (!r.Int32(id) || !r.String(text)) return false;
        strings[id] = text;
        member.value = std::optional<std::string>(std::move(text));
      } else if (record == kMemberReference) {
        // The formatter writes a string object it has already written as a reference to it.
        int32_t id = 0;
        if (!r.Int32(id)) return false;
        auto found = strings.find(id);
        if (found == strings.end()) return r.Fail("reference to unknown object " + std::to_string(id));
        member.value = std::optional<std::string>(found->second);
      } else {
        return r.Fail("unexpected record " + std::to_string(record) + " for string member \"" + info.name + "\"");
      }
    }
    object.members.push_back(std::move(member));
  }
  return true;
}

}  // namespace

NrbfObject& NrbfObject::AddString(std::string name, std::optional<std::string> value) {
  members.push_back({std::move(name), std::move(value)});
  return *this;
}
NrbfObject& NrbfObject::AddBoolean(std::string name, bool value) {
  members.push_back({std::move(name), value});
  return *this;
}
NrbfObject& NrbfObject::AddInt32(std::string name, int32_t value) {
  members.push_back({std::move(name), value});
  return *this;
}
NrbfObject& NrbfObject::AddSingle(std::string name, float value) {
  members.push_back({std::move(name), value});
  return *this;
}

const NrbfMember* NrbfObject::Find(std::string_view name) const {
  for (const NrbfMember& m : members)
    if (m.name == name) return &m;
  return nullptr;
}

const std::optional<std::string>* NrbfObject::GetString(std::string_view name) const {
  const NrbfMember* m = Find(name);
  return m ? std::get_if<std::optional<std::string>>(&m->value) : nullptr;
}

std::optional<bool> NrbfObject::GetBoolean(std::string_view name) const {
  const NrbfMember* m = Find(name);
  const bool* v = m ? std::get_if<bool>(&m->value) : nullptr;
  return v ? std::optional<bool>(*v) : std::nullopt;
}

std::optional<int32_t> NrbfObject::GetInt32(std::string_view name) const {
  const NrbfMember* m = Find(name);
  const int32_t* v = m ? std::get_if<int32_t>(&m->value) : nullptr;
  return v ? std::optional<int32_t>(*v) : std::nullopt;
}

std::optional<float> NrbfObject::GetSingle(std::string_view name) const {
  const NrbfMember* m = Find(name);
  const float* v = m ? std::get_if<float>(&m->value) : nullptr;
  return v ? std::optional<float>(*v) : std::nullopt;
}

std::vector<uint8_t> Nrbf::Write(const NrbfObject& object, Padding padding) {
  if (object.className.empty()) throw std::invalid_argument("NRBF: class name is empty");
  if (object.libraryName.empty()) throw std::invalid_argument("NRBF: library name is empty");
  for (const NrbfMember& m : object.members)
    if (m.name.empty()) throw std::invalid_argument("NRBF: a member of " + object.className + " has no name");
  if (object.members.size() > static_cast<size_t>(INT32_MAX)) throw std::invalid_argument("NRBF: too many members");

  StreamBuffer out;
  out.WriteByte(kSerializedStreamHeader);
  out.WriteInt32(kRootId);
  out.WriteInt32(-1);  // header id
  out.WriteInt32(1);   // major version
  out.WriteInt32(0);   // minor version

  out.WriteByte(kBinaryLibrary);
  out.WriteInt32(kLibraryId);
  out.WriteString(object.libraryName);

  out.WriteByte(kClassWithMembersAndTypes);
  out.WriteInt32(kRootId);
  out.WriteString(object.className);
  out.WriteInt32(static_cast<int32_t>(object.members.size()));
  for (const NrbfMember& m : object.members) out.WriteString(m.name);
  for (const NrbfMember& m : object.members) out.WriteByte(m.Type() == NrbfType::String ? kString : kPrimitive);
  for (const NrbfMember& m : object.members) {
    switch (m.Type()) {
      case NrbfType::String: break;
      case NrbfType::Boolean: out.WriteByte(kBoolean); break;
      case NrbfType::Int32: out.WriteByte(kInt32); break;
      case NrbfType::Single: out.WriteByte(kSingle); break;
    }
  }
  out.WriteInt32(kLibraryId);

  int32_t nextId = kFirstStringId;
  for (const NrbfMember& m : object.members) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (!v) {
              out.WriteByte(kObjectNull);
            } else {
              out.WriteByte(kBinaryObjectString);
              out.WriteInt32(nextId++);
              out.WriteString(*v);
            }
          } else if constexpr (std::is_same_v<T, bool>) {
            out.WriteByte(v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, int32_t>) {
            out.WriteInt32(v);
          } else {
            out.WriteSingle(v);
          }
        },
        m.value);
  }
  out.WriteByte(kMessageEnd);
  return out.Take(padding);
}

CodecResult<NrbfObject> Nrbf::Read(std::span<const uint8_t> bytes) {
  using Result = CodecResult<NrbfObject>;
  Reader r(bytes);
  uint8_t record = 0;
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!r.Byte(record)) return Result::Fail(r.Error());
  if (record != kSerializedStreamHeader) {
    r.Fail("data does not start with a serialisation header");
    return Result::Fail(r.Error());
  }
  if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor)) return Result::Fail(r.Error());
  if (major != 1 || minor != 0) {
    r.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    return Result::Fail(r.Error());
  }

  std::map<int32_t, std::string> libraries;
  std::map<int32_t, std::string> strings;
  std::optional<NrbfObject> root;
  while (true) {
    if (!r.Byte(record)) return Result::Fail(r.Error());
    if (record == kMessageEnd) break;
    if (record == kBinaryLibrary) {
      int32_t id = 0;
      std::string name;
      if (!r.Int32(id) || !r.String(name)) return Result::Fail(r.Error());
      libraries[id] = std::move(name);
    } else if (record == kClassWithMembersAndTypes) {
      if (root) {
        r.Fail("more than one object in the message");
        return Result::Fail(r.Error());
      }
      NrbfObject object;
      if (!ReadClassRecord(r, rootId, libraries, strings, object)) return Result::Fail(r.Error());
      root = std::move(object);
    } else {
      r.Fail("unsupported record type " + std::to_string(record));
      return Result::Fail(r.Error());
    }
  }
  if (!root) {
    r.Fail("message holds no object");
    return Result::Fail(r.Error());
  }
  return Result::Ok(std::move(*root));
}

}  // namespace engine
