#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

const char* KindName(Kind kind);

class Value;
struct Member;

// An ordered list of values.
class Array {
 public:
  using iterator = std::vector<Value>::iterator;
  using const_iterator = std::vector<Value>::const_iterator;

  Array() noexcept;
  Array(const Array& other);
  Array(Array&& other) noexcept;
  Array& operator=(const Array& other);
  Array& operator=(Array&& other) noexcept;
  ~Array();

  std::size_t Size() const noexcept;
  bool Empty() const noexcept;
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
  std::vector<Value> items_;
};

// Entries kept in insertion order; lookup by key. Large objects carry a hash index so that a
// table of thousands of keys (a language file) is not searched linearly.
class Object {
 public:
  using const_iterator = std::vector<Member>::const_iterator;

  Object() noexcept;
  Object(const Object& other);
  Object(Object&& other) noexcept;
  Object& operator=(const Object& other);
  Object& operator=(Object&& other) noexcept;
  ~Object();

  std::size_t Size() const noexcept;
  bool Empty() const noexcept;

  // nullptr when the object has no entry for the key. An entry holding null is found (a null
  // Value), so "missing" and "present but null" stay apart.
  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  bool Has(std::string_view key) const noexcept;

  // Replaces the value of an existing entry in place (its position is kept) or appends a new one.
  Value& Set(std::string key, Value value);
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
  struct Index;
  std::size_t Locate(std::string_view key) const noexcept;  // position, or Size() when missing
  void BuildIndex();
  // Takes entries as read; a repeated key keeps its first position and its last value.
  void AdoptMembers(std::vector<Member>&& members);

  std::vector<Member> members_;
  std::unique_ptr<Index> index_;
};

// A JSON value: a kind and the slot of that kind. Reading another kind's slot gives that slot's
// empty default (false, 0, "", nullptr), never an error.
//
// A text is held in one of two forms:
//  - raw: as the reader stored it, the characters between the quotes of the source with
//    "\uXXXX" decoded to the character (UTF-8) and every other escape sequence (\n, \", \\, ...)
//    kept as its two source characters. The writer writes it back as it stands, so a text read
//    and written again keeps its escape sequences.
//  - plain: characters made in the app, with no escapes in them. The writer escapes them.
// Either way the writer never lets a text break the document: a quote, a control character or a
// backslash that starts no kept escape sequence is written as a \u escape, which the reader decodes
// back to the same stored character.
class Value {
 public:
  Value() noexcept;
  Value(std::nullptr_t) noexcept;
  explicit Value(Array array) noexcept;
  explicit Value(Object object) noexcept;
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  static Value Null() noexcept;
  static Value Bool(bool b) noexcept;
  static Value Number(double n) noexcept;
  static Value Text(std::string plain);
  static Value RawText(std::string raw);
  static Value NewArray() noexcept;
  static Value NewObject() noexcept;

  Kind GetKind() const noexcept { return kind_; }
  bool IsNull() const noexcept { return kind_ == Kind::Null; }
  bool IsBool() const noexcept { return kind_ == Kind::Bool; }
  bool IsNumber() const noexcept { return kind_ == Kind::Number; }
  bool IsString() const noexcept { return kind_ == Kind::String; }
  bool IsArray() const noexcept { return kind_ == Kind::Array; }
  bool IsObject() const noexcept { return kind_ == Kind::Object; }

  bool AsBool() const noexcept;      // true only for a JSON true
  double AsNumber() const noexcept;  // 0 unless a number
  // The stored characters of a text ("" for other kinds): raw form keeps source escapes.
  std::string_view StoredText() const noexcept;
  bool IsRawText() const noexcept;  // a text in raw form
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

  // Object lookups: nullptr / false / no-op when this is not an object or the key is missing.
  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  bool Has(std::string_view key) const noexcept;
  bool Remove(std::string_view key);
  // Sets an object entry. A null value becomes an empty object first; other kinds throw
  // std::logic_error.
  Value& Set(std::string key, Value value);

  // Same kind and contents; texts compare stored characters and form.
  bool operator==(const Value& other) const;

 private:
  void Destroy() noexcept;
  void MoveFrom(Value&& other) noexcept;
  void CopyFrom(const Value& other);

  Kind kind_ = Kind::Null;
  bool raw_ = false;
  union {
    bool bool_;
    double number_;
    std::string text_;
    Array array_;
    Object object_;
  };
};

struct Member {
  std::string key;
  Value value;

  bool operator==(const Member& other) const = default;
};

}  // namespace engine::json
