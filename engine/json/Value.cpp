#include "engine/json/Value.h"

#include <functional>
#include <new>
#include <utility>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine::json {

namespace {

// Below this many entries a linear search beats hashing.
constexpr std::size_t kIndexFrom = 16;

std::size_t HashKey(std::string_view key) noexcept { return std::hash<std::string_view>{}(key); }

// Trees are built and dropped whole, thousands of small blocks at a time, which sends the general
// allocator down its slow paths. Each thread keeps the small blocks it frees for its next tree, up
// to a bound. Sanitizer builds go straight to the allocator so that misuse is still caught.
#if defined(__SANITIZE_ADDRESS__)
void* AllocateBlock(std::size_t bytes) { return ::operator new(bytes); }
void FreeBlock(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
constexpr std::size_t kGranule = 16;
constexpr std::size_t kCachedClasses = 32;  // blocks up to 512 bytes
constexpr std::size_t kCacheBytes = 8u << 20;

struct CachedBlock {
  CachedBlock* next;
};

// Plain data, so it stays usable while the thread's other objects are being destroyed.
struct BlockCache {
  CachedBlock* heads[kCachedClasses];
  std::size_t bytes;
  bool closed;
};
thread_local BlockCache cache{};

// Empties the cache when its thread ends; created when the thread first caches a block.
struct BlockCacheCloser {
  BlockCacheCloser() noexcept {}
  ~BlockCacheCloser() {
    cache.closed = true;
    for (CachedBlock*& head : cache.heads) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
    cache.bytes = 0;
  }
};
thread_local BlockCacheCloser closer;

std::size_t SizeClass(std::size_t bytes) noexcept { return (bytes + kGranule - 1) / kGranule - 1; }

void* AllocateBlock(std::size_t bytes) {
  const std::size_t c = SizeClass(bytes);
  if (c >= kCachedClasses) return ::operator new(bytes);
  if (CachedBlock* block = cache.heads[c]) {
    cache.heads[c] = block->next;
    cache.bytes -= (c + 1) * kGranule;
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void FreeBlock(void* p, std::size_t bytes) noexcept {
  const std::size_t c = SizeClass(bytes);
  if (c >= kCachedClasses || cache.closed || cache.bytes + (c + 1) * kGranule > kCacheBytes) {
    ::operator delete(p);
    return;
  }
  if (cache.bytes == 0) {
    [[maybe_unused]] BlockCacheCloser& once = closer;
  }
  auto* block = static_cast<CachedBlock*>(p);
  block->next = cache.heads[c];
  cache.heads[c] = block;
  cache.bytes += (c + 1) * kGranule;
}
#endif

std::uint32_t CheckedCount(std::size_t n) {
  if (n > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("json: container too large");
  return static_cast<std::uint32_t>(n);
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "unknown";
}

// ---- text storage ----

namespace detail {

void TextInit(unsigned char* b, std::string_view s) {
  if (s.size() <= kInlineText) {
    if (!s.empty()) std::memcpy(b, s.data(), s.size());  // an empty view may have no data at all
    b[14] = static_cast<unsigned char>(s.size());
    return;
  }
  if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("json: text too long");
  char* p = static_cast<char*>(AllocateBlock(s.size()));
  std::memcpy(p, s.data(), s.size());
  const auto n = static_cast<std::uint32_t>(s.size());
  std::memcpy(b, &p, sizeof p);
  std::memcpy(b + 8, &n, sizeof n);
  b[14] = kHeapText;
}

void TextFree(unsigned char* b) noexcept {
  if (b[14] != kHeapText) return;
  char* p;
  std::uint32_t n;
  std::memcpy(&p, b, sizeof p);
  std::memcpy(&n, b + 8, sizeof n);
  FreeBlock(p, n);
  b[14] = 0;
}

}  // namespace detail

CompactString::CompactString(std::string_view s) {
  std::memset(bytes_, 0, sizeof bytes_);
  detail::TextInit(bytes_, s);
}

CompactString::CompactString(const CompactString& other) : CompactString(other.View()) {}

CompactString& CompactString::operator=(const CompactString& other) {
  if (this != &other) *this = CompactString(other);
  return *this;
}

CompactString& CompactString::operator=(CompactString&& other) noexcept {
  if (this != &other) {
    detail::TextFree(bytes_);
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
  }
  return *this;
}

CompactString::~CompactString() { detail::TextFree(bytes_); }


// ---- Array ----

struct Array::Rep {
  std::uint32_t size;
  std::uint32_t capacity;

  Value* Items() noexcept { return reinterpret_cast<Value*>(this + 1); }
  static std::size_t Bytes(std::size_t capacity) noexcept { return sizeof(Rep) + capacity * sizeof(Value); }

  static Rep* Allocate(std::size_t capacity) {
    void* memory = AllocateBlock(Bytes(capacity));
    return new (memory) Rep{0, CheckedCount(capacity)};
  }
  static void Free(Rep* rep) noexcept {
    if (!rep) return;
    Value* items = rep->Items();
    for (std::uint32_t i = 0; i < rep->size; ++i) items[i].~Value();
    FreeBlock(rep, Bytes(rep->capacity));
  }
};

Array::Array(const Array& other) {
  const std::size_t n = other.Size();
  if (n == 0) return;
  Rep* rep = Rep::Allocate(n);
  try {
    for (std::size_t i = 0; i < n; ++i) {
      new (rep->Items() + i) Value(other.rep_->Items()[i]);
      ++rep->size;
    }
  } catch (...) {
    Rep::Free(rep);
    throw;
  }
  rep_ = rep;
}

Array& Array::operator=(const Array& other) {
  if (this != &other) *this = Array(other);
  return *this;
}

Array& Array::operator=(Array&& other) noexcept {
  if (this != &other) {
    Rep* old = std::exchange(rep_, std::exchange(other.rep_, nullptr));
    Rep::Free(old);
  }
  return *this;
}

Array::~Array() { Rep::Free(rep_); }

std::size_t Array::Size() const noexcept { return rep_ ? rep_->size : 0; }
const Value& Array::operator[](std::size_t i) const noexcept { return rep_->Items()[i]; }
Value& Array::operator[](std::size_t i) noexcept { return rep_->Items()[i]; }

const Value& Array::At(std::size_t i) const {
  if (i >= Size()) throw std::out_of_range("json::Array: index past the end");
  return rep_->Items()[i];
}

Value& Array::At(std::size_t i) {
  if (i >= Size()) throw std::out_of_range("json::Array: index past the end");
  return rep_->Items()[i];
}

void Array::Reserve(std::size_t n) {
  if (n <= (rep_ ? rep_->capacity : 0)) return;
  Rep* grown = Rep::Allocate(n);
  if (rep_) {
    for (std::uint32_t i = 0; i < rep_->size; ++i) new (grown->Items() + i) Value(std::move(rep_->Items()[i]));
    grown->size = rep_->size;
    Rep::Free(rep_);
  }
  rep_ = grown;
}

Value& Array::Add(Value value) {
  const std::size_t n = Size();
  if (!rep_ || n == rep_->capacity) Reserve(n < 4 ? 4 : n * 2);
  Value* slot = new (rep_->Items() + n) Value(std::move(value));
  ++rep_->size;
  return *slot;
}

void Array::RemoveAt(std::size_t i) {
  const std::size_t n = Size();
  if (i >= n) throw std::out_of_range("json::Array::RemoveAt: index past the end");
  Value* items = rep_->Items();
  for (std::size_t k = i; k + 1 < n; ++k) items[k] = std::move(items[k + 1]);
  items[n - 1].~Value();
  --rep_->size;
}

void Array::Clear() noexcept {
  if (!rep_) return;
  for (std::uint32_t i = 0; i < rep_->size; ++i) rep_->Items()[i].~Value();
  rep_->size = 0;
}

void Array::Adopt(Value* first, std::size_t n) {
  Rep::Free(std::exchange(rep_, nullptr));
  if (n == 0) return;
  Rep* rep = Rep::Allocate(n);
  for (std::size_t i = 0; i < n; ++i) new (rep->Items() + i) Value(std::move(first[i]));
  rep->size = static_cast<std::uint32_t>(n);
  rep_ = rep;
}

Array::iterator Array::begin() noexcept { return rep_ ? rep_->Items() : nullptr; }
Array::iterator Array::end() noexcept { return rep_ ? rep_->Items() + rep_->size : nullptr; }
Array::const_iterator Array::begin() const noexcept { return rep_ ? rep_->Items() : nullptr; }
Array::const_iterator Array::end() const noexcept { return rep_ ? rep_->Items() + rep_->size : nullptr; }

bool Array::operator==(const Array& other) const {
  const std::size_t n = Size();
  if (n != other.Size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!((*this)[i] == other[i])) return false;
  }
  return true;
}

// ---- Object ----

// Open addressing over positions; a slot holds position + 1, 0 when free.
struct Object::Index {
  std::vector<std::uint32_t> slots;

  std::size_t Mask() const noexcept { return slots.size() - 1; }
  void Insert(std::string_view key, std::size_t position) noexcept {
    std::size_t slot = HashKey(key) & Mask();
    while (slots[slot] != 0) slot = (slot + 1) & Mask();
    slots[slot] = static_cast<std::uint32_t>(position + 1);
  }
};

struct Object::Rep {
  std::uint32_t size;
  std::uint32_t capacity;
  Index* index;

  Member* Items() noexcept { return reinterpret_cast<Member*>(this + 1); }
  static std::size_t Bytes(std::size_t capacity) noexcept { return sizeof(Rep) + capacity * sizeof(Member); }

  static Rep* Allocate(std::size_t capacity) {
    void* memory = AllocateBlock(Bytes(capacity));
    return new (memory) Rep{0, CheckedCount(capacity), nullptr};
  }
  static void Free(Rep* rep) noexcept {
    if (!rep) return;
    Member* items = rep->Items();
    for (std::uint32_t i = 0; i < rep->size; ++i) items[i].~Member();
    delete rep->index;
    FreeBlock(rep, Bytes(rep->capacity));
  }
};

Object::Object(const Object& other) {
  const std::size_t n = other.Size();
  if (n == 0) return;
  Rep* rep = Rep::Allocate(n);
  try {
    for (std::size_t i = 0; i < n; ++i) {
      new (rep->Items() + i) Member(other.rep_->Items()[i]);
      ++rep->size;
    }
    if (other.rep_->index) rep->index = new Index(*other.rep_->index);
  } catch (...) {
    Rep::Free(rep);
    throw;
  }
  rep_ = rep;
}

Object& Object::operator=(const Object& other) {
  if (this != &other) *this = Object(other);
  return *this;
}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    Rep* old = std::exchange(rep_, std::exchange(other.rep_, nullptr));
    Rep::Free(old);
  }
  return *this;
}

Object::~Object() { Rep::Free(rep_); }

std::size_t Object::Size() const noexcept { return rep_ ? rep_->size : 0; }

std::size_t Object::Locate(std::string_view key) const noexcept {
  if (!rep_) return 0;
  Member* items = rep_->Items();
  const std::size_t n = rep_->size;
  if (const Index* index = rep_->index) {
    const std::size_t mask = index->Mask();
    for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t entry = index->slots[slot];
      if (entry == 0) return n;
      if (items[entry - 1].key.View() == key) return entry - 1;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (items[i].key.View() == key) return i;
  }
  return n;
}

void Object::BuildIndex() {
  const std::size_t n = Size();
  if (n < kIndexFrom) {
    if (rep_) {
      delete rep_->index;
      rep_->index = nullptr;
    }
    return;
  }
  std::size_t capacity = 32;
  while (capacity < n * 2) capacity *= 2;
  if (!rep_->index) rep_->index = new Index();
  rep_->index->slots.assign(capacity, 0);
  for (std::size_t i = 0; i < n; ++i) rep_->index->Insert(rep_->Items()[i].key.View(), i);
}

const Value* Object::Find(std::string_view key) const noexcept {
  const std::size_t i = Locate(key);
  return i < Size() ? &rep_->Items()[i].value : nullptr;
}

Value* Object::Find(std::string_view key) noexcept {
  const std::size_t i = Locate(key);
  return i < Size() ? &rep_->Items()[i].value : nullptr;
}

bool Object::Has(std::string_view key) const noexcept { return Locate(key) < Size(); }

void Object::Grow(std::size_t least) {
  const std::size_t n = Size();
  if (least <= (rep_ ? rep_->capacity : 0)) return;
  Rep* grown = Rep::Allocate(least);
  if (rep_) {
    for (std::size_t i = 0; i < n; ++i) new (grown->Items() + i) Member(std::move(rep_->Items()[i]));
    grown->size = static_cast<std::uint32_t>(n);
    grown->index = std::exchange(rep_->index, nullptr);
    Rep::Free(rep_);
  }
  rep_ = grown;
}

void Object::Reserve(std::size_t n) { Grow(n); }

Value& Object::Set(std::string_view key, Value value) {
  const std::size_t i = Locate(key);
  const std::size_t n = Size();
  if (i < n) {
    Value& slot = rep_->Items()[i].value;
    slot = std::move(value);
    return slot;
  }
  CompactString storedKey(key);
  if (!rep_ || n == rep_->capacity) Grow(n < 4 ? 4 : n * 2);
  Member* member = new (rep_->Items() + n) Member{std::move(storedKey), std::move(value)};
  ++rep_->size;
  if (rep_->index && rep_->size * 2 <= rep_->index->slots.size()) {
    rep_->index->Insert(member->key.View(), n);
  } else if (rep_->size >= kIndexFrom) {
    BuildIndex();
  }
  return member->value;
}

bool Object::Remove(std::string_view key) {
  const std::size_t i = Locate(key);
  const std::size_t n = Size();
  if (i >= n) return false;
  Member* items = rep_->Items();
  for (std::size_t k = i; k + 1 < n; ++k) items[k] = std::move(items[k + 1]);
  items[n - 1].~Member();
  --rep_->size;
  if (rep_->index) BuildIndex();
  return true;
}

void Object::Clear() noexcept {
  if (!rep_) return;
  for (std::uint32_t i = 0; i < rep_->size; ++i) rep_->Items()[i].~Member();
  rep_->size = 0;
  delete rep_->index;
  rep_->index = nullptr;
}

const Member& Object::operator[](std::size_t i) const noexcept { return rep_->Items()[i]; }
Value& Object::ValueAt(std::size_t i) noexcept { return rep_->Items()[i].value; }
Object::const_iterator Object::begin() const noexcept { return rep_ ? rep_->Items() : nullptr; }
Object::const_iterator Object::end() const noexcept { return rep_ ? rep_->Items() + rep_->size : nullptr; }

bool Object::operator==(const Object& other) const {
  const std::size_t n = Size();
  if (n != other.Size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!((*this)[i] == other[i])) return false;
  }
  return true;
}

void Object::Adopt(Member* first, std::size_t n) {
  Rep::Free(std::exchange(rep_, nullptr));
  if (n == 0) return;
  rep_ = Rep::Allocate(n);
  Member* items = rep_->Items();
  bool repeated = false;
  for (std::size_t i = 0; i < n; ++i) {
    new (items + i) Member(std::move(first[i]));
    ++rep_->size;
    if (i < kIndexFrom && !repeated) {
      for (std::size_t j = 0; j < i; ++j) {
        if (items[j].key == items[i].key) {
          repeated = true;
          break;
        }
      }
    }
  }
  if (n >= kIndexFrom) {
    BuildIndex();
    // A key whose lookup lands on an earlier position repeats that entry's key.
    for (std::size_t i = kIndexFrom; i < n && !repeated; ++i) repeated = Locate(items[i].key.View()) != i;
  }
  if (!repeated) return;

  std::vector<Member> all;
  all.reserve(n);
  for (std::size_t i = 0; i < n; ++i) all.push_back(std::move(items[i]));
  Clear();
  for (Member& m : all) Set(m.key.View(), std::move(m.value));
}

// ---- Value ----

Value::Value(Array array) noexcept {
  new (bytes_) json::Array(std::move(array));
  tag_ = static_cast<unsigned char>(Kind::Array);
}

Value::Value(Object object) noexcept {
  new (bytes_) json::Object(std::move(object));
  tag_ = static_cast<unsigned char>(Kind::Object);
}

Value::Value(const Value& other) {
  tag_ = 0;
  switch (other.GetKind()) {
    case Kind::String: SetText(other.StoredText(), other.IsRawText()); return;
    case Kind::Array:
      new (bytes_) json::Array(*other.ArrayPtr());
      tag_ = other.tag_;
      return;
    case Kind::Object:
      new (bytes_) json::Object(*other.ObjectPtr());
      tag_ = other.tag_;
      return;
    default:
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      tag_ = other.tag_;
      return;
  }
}

Value& Value::operator=(const Value& other) {
  if (this != &other) *this = Value(other);
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // other may live inside this value (v = std::move(v[0])), so take it out before releasing.
    Value taken(std::move(other));
    if (tag_ >= kFirstOwning) Release();
    Relocate(taken);
  }
  return *this;
}

void Value::Release() noexcept {
  switch (GetKind()) {
    case Kind::String: detail::TextFree(bytes_); break;
    case Kind::Array: ArrayPtr()->~Array(); break;
    case Kind::Object: ObjectPtr()->~Object(); break;
    default: break;
  }
  tag_ = 0;
}

// Expects this to be null.
void Value::SetText(std::string_view text, bool raw) {
  detail::TextInit(bytes_, text);
  tag_ = static_cast<unsigned char>(Kind::String) | (raw ? kRawFlag : 0);
}

Value Value::Bool(bool b) noexcept {
  Value v;
  v.bytes_[0] = b ? 1 : 0;
  v.tag_ = static_cast<unsigned char>(Kind::Bool);
  return v;
}

Value Value::Number(double n) noexcept {
  Value v;
  std::memcpy(v.bytes_, &n, sizeof n);
  v.tag_ = static_cast<unsigned char>(Kind::Number);
  return v;
}

Value Value::Text(std::string_view plain) {
  Value v;
  v.SetText(plain, false);
  return v;
}

Value Value::RawText(std::string_view raw) {
  Value v;
  v.SetText(raw, true);
  return v;
}

bool Value::AsBool() const noexcept { return IsBool() && bytes_[0] != 0; }

double Value::AsNumber() const noexcept {
  if (!IsNumber()) return 0.0;
  double n;
  std::memcpy(&n, bytes_, sizeof n);
  return n;
}

std::string_view Value::StoredText() const noexcept {
  return IsString() ? detail::TextView(bytes_) : std::string_view();
}

const Array* Value::AsArray() const noexcept { return IsArray() ? ArrayPtr() : nullptr; }
Array* Value::AsArray() noexcept { return IsArray() ? ArrayPtr() : nullptr; }
const Object* Value::AsObject() const noexcept { return IsObject() ? ObjectPtr() : nullptr; }
Object* Value::AsObject() noexcept { return IsObject() ? ObjectPtr() : nullptr; }

std::size_t Value::Size() const noexcept {
  if (IsArray()) return ArrayPtr()->Size();
  if (IsObject()) return ObjectPtr()->Size();
  return 0;
}

const Value& Value::operator[](std::size_t i) const {
  if (!IsArray()) throw std::out_of_range(std::string("json::Value: indexing a ") + KindName(GetKind()));
  return ArrayPtr()->At(i);
}

Value& Value::operator[](std::size_t i) {
  if (!IsArray()) throw std::out_of_range(std::string("json::Value: indexing a ") + KindName(GetKind()));
  return ArrayPtr()->At(i);
}

Value& Value::Add(Value value) {
  if (IsNull()) *this = NewArray();
  if (!IsArray()) throw std::logic_error(std::string("json::Value::Add on a ") + KindName(GetKind()));
  return ArrayPtr()->Add(std::move(value));
}

const Value* Value::Find(std::string_view key) const noexcept { return IsObject() ? ObjectPtr()->Find(key) : nullptr; }
Value* Value::Find(std::string_view key) noexcept { return IsObject() ? ObjectPtr()->Find(key) : nullptr; }
bool Value::Has(std::string_view key) const noexcept { return IsObject() && ObjectPtr()->Has(key); }
bool Value::Remove(std::string_view key) { return IsObject() && ObjectPtr()->Remove(key); }

Value& Value::Set(std::string_view key, Value value) {
  if (IsNull()) *this = NewObject();
  if (!IsObject()) throw std::logic_error(std::string("json::Value::Set on a ") + KindName(GetKind()));
  return ObjectPtr()->Set(key, std::move(value));
}

bool Value::operator==(const Value& other) const {
  if (GetKind() != other.GetKind()) return false;
  switch (GetKind()) {
    case Kind::Null: return true;
    case Kind::Bool: return AsBool() == other.AsBool();
    case Kind::Number: return AsNumber() == other.AsNumber();
    case Kind::String: return IsRawText() == other.IsRawText() && StoredText() == other.StoredText();
    case Kind::Array: return *ArrayPtr() == *other.ArrayPtr();
    case Kind::Object: return *ObjectPtr() == *other.ObjectPtr();
  }
  return false;
}

}  // namespace engine::json
