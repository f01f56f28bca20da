#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace NCore {

// The slot of a key: its `ordinal`, the `enumVal` of a class-style enum value, or the number of
// a plain enum.
template <class K>
int OrdinalOf(const K& key) {
  if constexpr (std::is_enum_v<K>) {
    return static_cast<int>(key);
  } else if constexpr (requires { key.ordinal; }) {
    return static_cast<int>(key.ordinal);
  } else {
    return key.enumVal;
  }
}

// Values indexed by the ordinal of an enum key, with a count of the filled slots.
template <class K, class V>
class EnumMap {
 public:
  explicit EnumMap(std::size_t slots) : slots_(slots) {}

  std::size_t Count() const { return count_; }
  std::size_t Capacity() const { return slots_.size(); }

  // An empty value is refused.
  void Put(const K& key, std::optional<V> value) {
    if (!value) throw std::invalid_argument("EnumMap.Put: value is null");
    auto& slot = Slot(key);
    if (!slot) ++count_;
    slot = std::move(value);
  }

  void Remove(const K& key) {
    auto& slot = Slot(key);
    if (slot) {
      --count_;
      slot.reset();
    }
  }

  const std::optional<V>& Get(const K& key) const { return const_cast<EnumMap*>(this)->Slot(key); }
  // The indexer's setter: an empty value removes the entry.
  void Set(const K& key, std::optional<V> value) {
    if (value)
      Put(key, std::move(value));
    else
      Remove(key);
  }

  // Filled slots in ordinal order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) fn(static_cast<int>(i), *slots_[i]);
  }
  std::vector<V> Filled() const {
    std::vector<V> out;
    ForEach([&](int, const V& v) { out.push_back(v); });
    return out;
  }

 private:
  std::optional<V>& Slot(const K& key) {
    int i = OrdinalOf(key);
    if (i < 0 || static_cast<std::size_t>(i) >= slots_.size())
      throw std::out_of_range("EnumMap: ordinal " + std::to_string(i) + " outside the map");
    return slots_[static_cast<std::size_t>(i)];
  }

  std::vector<std::optional<V>> slots_;
  std::size_t count_ = 0;
};

}  // namespace NCore
