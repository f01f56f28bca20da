#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace engine::json {

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

const char* KindName(Kind kind);

class Value;
struct Member;

namespace detail {

// Text layout shared by CompactString and Value: up to 14 characters inline with their count in
// byte 14, or a heap pointer (bytes 0..7) and length (bytes 8..11) with byte 14 = kHeapText.
inline constexpr std::size_t kInlineText = 14;
inline constexpr unsigned char kHeapText = 0xFF;

inline std::string_view TextView(const unsigned char* b) noexcept {
  if (b[14] != kHeapText) return std::string_view(reinterpret_cast<const char*>(b), b[14]);
  const char* p;
  std::uint32_t n;
  std::memcpy(&p, b, sizeof p);
  std::memcpy(&n, b + 8, sizeof n);
  return std::string_view(p, n);
}
void TextInit(unsigned char* b, std::string_view s);  // throws std::length_error past 4 GiB
void TextFree(unsigned char* b) noexcept;

}  // namespace detail

// An immutable string of 16 bytes: up to 14 characters inline, longer ones in one heap block.
// Keys are held this way, and texts inside a Value use the same layout.
class CompactString {
 public:
  CompactString() noexcept { std::memset(bytes_, 0, sizeof bytes_); }
  explicit CompactString(std::string_view s);
  CompactString(const CompactString& other);
  CompactString(CompactString&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
  }
  CompactString& operator=(const CompactString& other);
  CompactString& operator=(CompactString&& other) noexcept;
  ~CompactString();

  std::string_view View() const noexcept { return detail::TextView(bytes_); }
  operator std::string_view() const noexcept { return View(); }
  const char* data() const noexcept { return View().data(); }
  std::size_t size() const noexcept { return View().size(); }
  bool empty() const noexcept { return size() == 0; }
  std::string Str() const { return std::string(View()); }

  friend bool operator==(const CompactString& a, const CompactString& b) noexcept {
    // Inline strings are zero-padded, so equal bytes mean equal strings and unequal bytes with
    // either one inline mean different strings.
    std::uint64_t x[2], y[2];
    std::memcpy(x, a.bytes_, sizeof x);
    std::memcpy(y, b.bytes_, sizeof y);
    if (x[0] == y[0] && x[1] == y[1]) return true;
    if (a.bytes_[14] != detail::kHeapText || b.bytes_[14] != detail::kHeapText) return false;
    return a.View() == b.View();
  }
  friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.View() == b; }

 private:
  friend class Reader;
  alignas(8) unsigned char bytes_[16];
};

// An ordered list of values, held in one heap block.
class Array {
 public:
  using iterator = Value*;
  using const_iterator = const Value*;

  Array() noexcept = default;
  Array(const Array& other);
  Array(Array&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
  Array& operator=(const Array& other);
  Array& operator=(Array&& other) noexcept;
  ~Array();

  std::size_t Size() const noexcept;
  bool Empty() const noexcept { return Size() == 0; }
  // Unchecked element access.
  const Value& operator[](std::size_t i) const noexcept;
  Value& operator[](std::size_t i) noexcept;
  // Checked element access: throws std::out_of_range.
  const Value& At(std::size_t i) const;
  Value& At(std::size_t i);

  Value& Add(Value value);
  void RemoveAt(std::size_t i);  // throws std::out_of_range
  void Clear() noexcept;
  void Reserve(std::size_t n);

  iterator begin() noexcept;
  iterator end() noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;

  bool operator==(const Array& other) const;

 private:
  friend class Reader;
  struct Rep;
  // Takes the n values at first (moved from), at an exact capacity.
  void Adopt(Value* first, std::size_t n);

  Rep* rep_ = nullptr;
};

// Entries kept in insertion order; lookup by key. Large objects carry a hash index so that a
// table of thousands of keys (a language file) is not searched linearly.
class Object {
 public:
  using const_iterator = const Member*;

  Object() noexcept = default;
  Object(const Object& other);
  Object(Object&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  ~Object();

  std::size_t Size() const noexcept;
  bool Empty() const noexcept { return Size() == 0; }

  // nullptr when the object has no entry for the key. An entry holding null is found (a null
  // Value), so "missing" and "present but null" stay apart.
  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  bool Has(std::string_view key) const noexcept;

  // Replaces the value of an existing entry in place (its position is kept) or appends a new one.
  Value& Set(std::string_view key, Value value);
  // Removes the entry; the others keep their order. False when there was none.
  bool Remove(std::string_view key);
  void Clear() noexcept;
  void Reserve(std::size_t n);

  // Entries by position (unchecked), in insertion order.
  const Member& operator[](std::size_t i) const noexcept;
  Value& ValueAt(std::size_t i) noexcept;

  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;

  // Same entries in the same order.
  bool operator==(const Object& other) const;

 private:
  friend class Reader;
  struct Rep;
  struct Index;
  std::size_t Locate(std::string_view key) const noexcept;  // position, or Size() when missing
  void BuildIndex();
  void Grow(std::size_t least);
  // Takes the n entries at first (moved from), as read: a repeated key keeps its first position
  // and its last value.
  void Adopt(Member* first, std::size_t n);

  Rep* rep_ = nullptr;
};

// A JSON value: a kind and the slot of that kind. Reading another kind's slot gives that slot's
// empty default (false, 0, "", nullptr), never an error. 16 bytes; containers and long texts
// live on the heap.
//
// A text is held in one of two forms:
//  - raw: as the reader stored it, the characters between the quotes of the source with
//    "\uXXXX" decoded to the character (UTF-8) and every other escape sequence (\n, \", \\, ...)
//    kept as its two source characters. The writer writes it back as it stands, so a text read
//    and written again keeps its escape sequences.
//  - plain: characters made in the app, with no escapes in them. The writer escapes them.
// Either way the writer never lets a text break the document: a quote, a control character or a
// backslash that starts no kept escape sequence is written as a \u escape, which the reader decodes
// back to the same stored character. So reading a written text gives back its stored characters
// in either form (a plain text comes back in raw form, with the same characters).
//
// Adding to or removing from an array or object may move its elements: pointers and references
// into it are good until then. Concurrent reads of one tree are safe; changes are not.
class Value {
 public:
  Value() noexcept { tag_ = 0; }
  explicit Value(Array array) noexcept;
  explicit Value(Object object) noexcept;
  Value(const Value& other);
  Value(Value&& other) noexcept { Relocate(other); }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value() {
    if (tag_ >= kFirstOwning) Release();
  }

  static Value Null() noexcept { return Value(); }
  static Value Bool(bool b) noexcept;
  static Value Number(double n) noexcept;
  static Value Text(std::string_view plain);
  static Value RawText(std::string_view raw);
  static Value NewArray() noexcept { return Value(json::Array()); }
  static Value NewObject() noexcept { return Value(json::Object()); }

  Kind GetKind() const noexcept { return static_cast<Kind>(tag_ & kKindMask); }
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }
  bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
  bool IsNumber() const noexcept { return GetKind() == Kind::Number; }
  bool IsString() const noexcept { return GetKind() == Kind::String; }
  bool IsArray() const noexcept { return GetKind() == Kind::Array; }
  bool IsObject() const noexcept { return GetKind() == Kind::Object; }

  bool AsBool() const noexcept;      // true only for a JSON true
  double AsNumber() const noexcept;  // 0 unless a number
  // The stored characters of a text ("" for other kinds): raw form keeps source escapes.
  std::string_view StoredText() const noexcept;
  bool IsRawText() const noexcept { return IsString() && (tag_ & kRawFlag); }
  const Array* AsArray() const noexcept;
  Array* AsArray() noexcept;
  const Object* AsObject() const noexcept;
  Object* AsObject() noexcept;

  // Entries of an array or an object; 0 for other kinds.
  std::size_t Size() const noexcept;
  // Array element; throws std::out_of_range when this is not an array or i is past the end.
  const Value& operator[](std::size_t i) const;
  Value& operator[](std::size_t i);
  // Appends to an array. A null value becomes an empty array first; other kinds throw
  // std::logic_error.
  Value& Add(Value value);

  // Object lookups: nullptr / false when this is not an object or the key is missing.
  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  bool Has(std::string_view key) const noexcept;
  bool Remove(std::string_view key);
  // Sets an object entry. A null value becomes an empty object first; other kinds throw
  // std::logic_error.
  Value& Set(std::string_view key, Value value);

  // Same kind and contents; texts compare stored characters and form.
  bool operator==(const Value& other) const;

 private:
  friend class Reader;
  friend class CompactString;

  static constexpr unsigned char kKindMask = 0x07;
  static constexpr unsigned char kRawFlag = 0x80;
  // Tags from here on own memory (a heap text, an array, an object).
  static constexpr unsigned char kFirstOwning = static_cast<unsigned char>(Kind::String);

  json::Array* ArrayPtr() noexcept { return std::launder(reinterpret_cast<json::Array*>(bytes_)); }
  const json::Array* ArrayPtr() const noexcept {
    return std::launder(reinterpret_cast<const json::Array*>(bytes_));
  }
  json::Object* ObjectPtr() noexcept { return std::launder(reinterpret_cast<json::Object*>(bytes_)); }
  const json::Object* ObjectPtr() const noexcept {
    return std::launder(reinterpret_cast<const json::Object*>(bytes_));
  }

  // Takes other's contents and leaves it null. Scalars and texts are plain bytes; a container is
  // one pointer, moved.
  void Relocate(Value& other) noexcept {
    tag_ = other.tag_;
    if (tag_ == static_cast<unsigned char>(Kind::Array)) {
      new (bytes_) json::Array(std::move(*other.ArrayPtr()));
    } else if (tag_ == static_cast<unsigned char>(Kind::Object)) {
      new (bytes_) json::Object(std::move(*other.ObjectPtr()));
    } else {
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    }
    other.tag_ = 0;
  }
  void Release() noexcept;
  void SetText(std::string_view text, bool raw);

  // Bytes 0..14 hold the payload (bool, double, text in CompactString layout, or the single
  // pointer of an Array or Object); byte 15 is the kind, with kRawFlag for raw texts.
  alignas(8) unsigned char bytes_[15];
  unsigned char tag_;
};

struct Member {
  CompactString key;
  Value value;

  bool operator==(const Member& other) const = default;
};

}  // namespace engine::json
