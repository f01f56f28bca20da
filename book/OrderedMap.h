#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that keeps its entries in the order their keys first arrived; putting a value under a
// key already there replaces it in its old place. The progress text lists records this way.
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Puts the value under the key; returns the stored value.
  V& Put(const K& key, V value) {
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) return entries_.emplace_back(key, std::move(value)).second;
    return entries_[it->second].second = std::move(value);
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // The entry at a place in the order; null past the end.
  Entry* At(std::size_t position) { return position < entries_.size() ? &entries_[position] : nullptr; }
  bool Contains(const K& key) const { return index_.contains(key); }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
};
