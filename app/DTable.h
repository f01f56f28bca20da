#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/Debug.h"
#include "ui/JSONObject.h"

// Makes a row from one JSON node of a data file, or nothing when the node holds no row.
template <class TRow, class TKey>
using DLoad = std::function<std::shared_ptr<TRow>(const JSONObject& node)>;

namespace dtable_detail {

template <class TRow>
std::string RowTypeName() {
  if constexpr (requires { TRow::kTypeName; })
    return TRow::kTypeName;
  else
    return typeid(TRow).name();
}

template <class TKey>
std::string KeyText(const TKey& key) {
  if constexpr (std::is_convertible_v<const TKey&, std::string>)
    return std::string(key);
  else if constexpr (std::is_enum_v<TKey>)
    return std::to_string(static_cast<std::underlying_type_t<TKey>>(key));
  else
    return std::to_string(key);
}

// Calls loadNode for every element of a data file's array that is an object, in order; the
// others are skipped with a warning.
template <class TRow, class F>
void ForEachNode(const JSONArray& array, const F& loadNode) {
  for (std::size_t i = 0; i < array.Length(); ++i) {
    const JSONValue element = array[i];
    std::optional<JSONObject> node = element.Obj();
    if (!node) {
      engine::Debug::LogWarning("DTable<" + RowTypeName<TRow>() + ">: element " + std::to_string(i) +
                                " is no object: " + element.ToString());
      continue;
    }
    loadNode(*node);
  }
}

}  // namespace dtable_detail

// A table of rows by key, filled from a JSON data file. The first row of a key wins; rows keep
// the order they were loaded in.
template <class TKey, class TRow>
class DTable {
 public:
  using Maker = DLoad<TRow, TKey>;

  void load(const JSONArray& array, const Maker& maker) {
    dtable_detail::ForEachNode<TRow>(array, [&](const JSONObject& node) { load(node, maker); });
  }

  void load(const JSONObject& node, const Maker& maker) {
    std::shared_ptr<TRow> row = maker(node);
    if (!row) return;
    TKey key = row->key();
    if (index_.count(key)) {
      engine::Debug::Log("<color=#ff0000>aleady has a key. key:" + KeyText(key) + ", node: " + node.ToString() +
                         "</color>");
      return;
    }
    index_.emplace(key, _values.size());
    _values.emplace_back(std::move(key), std::move(row));
  }

  // The row of the key; null, with a warning, when there is none.
  const TRow* Get(const TKey& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) {
      engine::Debug::LogWarning("not found xml. xType:" + RowTypeName() + ", key:" + KeyText(key));
      return nullptr;
    }
    return _values[it->second].second.get();
  }

  // The row of a key that must be there; a missing one is a programming fault.
  const TRow& operator[](const TKey& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("DTable<" + RowTypeName() + ">: no key " + KeyText(key));
    return *_values[it->second].second;
  }

  bool ContainsKey(const TKey& key) const { return index_.count(key) > 0; }
  std::size_t Count() const { return _values.size(); }

  std::vector<std::shared_ptr<TRow>> values() const {
    std::vector<std::shared_ptr<TRow>> out;
    out.reserve(_values.size());
    for (const auto& entry : _values) out.push_back(entry.second);
    return out;
  }
  std::vector<TKey> keys() const {
    std::vector<TKey> out;
    out.reserve(_values.size());
    for (const auto& entry : _values) out.push_back(entry.first);
    return out;
  }

  void clear() {
    _values.clear();
    index_.clear();
  }

  static std::string RowTypeName() { return dtable_detail::RowTypeName<TRow>(); }

 private:
  static std::string KeyText(const TKey& key) { return dtable_detail::KeyText(key); }

  std::vector<std::pair<TKey, std::shared_ptr<TRow>>> _values;
  std::unordered_map<TKey, std::size_t> index_;
};
