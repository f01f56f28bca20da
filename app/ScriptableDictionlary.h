#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/DTable.h"
#include "engine/runtime/Debug.h"
#include "engine/scene/FieldList.h"

// A dictionary that stores itself as two parallel lists, "keys" and "values", so that a template
// or an asset file can hold it as a field. Reading or copying the lists marks the lookup index
// stale; it is rebuilt at the next lookup. In stored lists the first entry of a key wins and a
// surplus in either list is dropped, each with a warning.
template <class TKey, class TValue>
class ScriptableDictionlary {
 public:
  static void DeclareFields(engine::FieldList<ScriptableDictionlary>& f) {
    f.Custom(
        "keys",
        [](ScriptableDictionlary& d, const engine::json::Value& v, engine::FieldReadContext& ctx) {
          engine::FieldCodec<std::vector<TKey>>::Read(v, d._keys, ctx);
          d.stale_ = true;
        },
        [](const ScriptableDictionlary& src, ScriptableDictionlary& dst, const engine::CloneMap& map) {
          engine::FieldCodec<std::vector<TKey>>::Copy(src._keys, dst._keys, map);
          dst.stale_ = true;
        });
    f.Custom(
        "values",
        [](ScriptableDictionlary& d, const engine::json::Value& v, engine::FieldReadContext& ctx) {
          engine::FieldCodec<std::vector<TValue>>::Read(v, d._values, ctx);
          d.stale_ = true;
        },
        [](const ScriptableDictionlary& src, ScriptableDictionlary& dst, const engine::CloneMap& map) {
          engine::FieldCodec<std::vector<TValue>>::Copy(src._values, dst._values, map);
          dst.stale_ = true;
        });
  }

  std::size_t Count() const { return Index().size(); }
  bool ContainsKey(const TKey& key) const { return Index().count(key) > 0; }

  // The value of the key; none when it has none.
  std::optional<TValue> TryGetValue(const TKey& key) const {
    const auto& index = Index();
    auto it = index.find(key);
    if (it == index.end()) return std::nullopt;
    return _values[it->second];
  }
  // The value of a key that must be there; a missing one is a programming fault.
  const TValue& operator[](const TKey& key) const {
    const auto& index = Index();
    auto it = index.find(key);
    if (it == index.end()) throw std::out_of_range("ScriptableDictionlary: no key " + dtable_detail::KeyText(key));
    return _values[it->second];
  }

  // Adds the entry, or replaces the value of a key it has.
  void Set(const TKey& key, TValue value) {
    auto& index = Index();
    if (auto it = index.find(key); it != index.end()) {
      _values[it->second] = std::move(value);
      return;
    }
    index.emplace(key, _keys.size());
    _keys.push_back(key);
    _values.push_back(std::move(value));
  }
  // Adds an entry of a new key; a key it has already is a programming fault.
  void Add(const TKey& key, TValue value) {
    if (ContainsKey(key)) throw std::invalid_argument("ScriptableDictionlary: key " + dtable_detail::KeyText(key) + " already added");
    Set(key, std::move(value));
  }
  bool Remove(const TKey& key) {
    auto& index = Index();
    auto it = index.find(key);
    if (it == index.end()) return false;
    const std::size_t at = it->second;
    _keys.erase(_keys.begin() + static_cast<std::ptrdiff_t>(at));
    _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(at));
    stale_ = true;
    return true;
  }
  void Clear() {
    _keys.clear();
    _values.clear();
    stale_ = true;
  }

  // The stored lists, in order.
  const std::vector<TKey>& keys() const {
    Index();
    return _keys;
  }
  const std::vector<TValue>& values() const {
    Index();
    return _values;
  }

 private:
  std::unordered_map<TKey, std::size_t>& Index() const {
    if (stale_) Rebuild();
    return index_;
  }

  // What the stored lists say, made consistent.
  void Rebuild() const {
    stale_ = false;
    index_.clear();
    if (_keys.size() != _values.size()) {
      engine::Debug::LogWarning("ScriptableDictionlary: " + std::to_string(_keys.size()) + " keys and " +
                                std::to_string(_values.size()) + " values; the surplus is dropped");
      const std::size_t n = std::min(_keys.size(), _values.size());
      _keys.resize(n);
      _values.resize(n);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _keys.size(); ++i) {
      if (index_.count(_keys[i])) {
        engine::Debug::LogWarning("ScriptableDictionlary: key " + dtable_detail::KeyText(_keys[i]) +
                                  " stored twice; the first entry wins");
        continue;
      }
      index_.emplace(_keys[i], kept);
      if (kept != i) {
        _keys[kept] = std::move(_keys[i]);
        _values[kept] = std::move(_values[i]);
      }
      ++kept;
    }
    _keys.resize(kept);
    _values.resize(kept);
  }

  // The stored form; mutable because a lookup may tidy it.
  mutable std::vector<TKey> _keys;
  mutable std::vector<TValue> _values;
  mutable std::unordered_map<TKey, std::size_t> index_;
  mutable bool stale_ = false;
};
