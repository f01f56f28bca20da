#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/DTable.h"

// A table of rows by key where one key may hold many rows, filled from a JSON data file: every
// row is kept, under its key, in the order it was loaded. Keys keep the order of their first row.
template <class TKey, class TRow>
class DTableMultikey {
 public:
  using Maker = DLoad<TRow, TKey>;
  using Rows = std::vector<std::shared_ptr<TRow>>;

  void load(const JSONArray& array, const Maker& maker) {
    dtable_detail::ForEachNode<TRow>(array, [&](const JSONObject& node) { load(node, maker); });
  }

  void load(const JSONObject& node, const Maker& maker) {
    std::shared_ptr<TRow> row = maker(node);
    if (!row) return;
    TKey key = row->key();
    auto it = index_.find(key);
    if (it == index_.end()) {
      it = index_.emplace(key, _values.size()).first;
      _values.emplace_back(std::move(key), Rows{});
    }
    _values[it->second].second.push_back(std::move(row));
  }

  // The rows of the key; none, with a warning, when the key has no row.
  const Rows& Get(const TKey& key) const {
    static const Rows none;
    auto it = index_.find(key);
    if (it == index_.end()) {
      engine::Debug::LogWarning("not found xml. xType:" + dtable_detail::RowTypeName<TRow>() +
                                ", key:" + dtable_detail::KeyText(key));
      return none;
    }
    return _values[it->second].second;
  }

  // The rows of a key that must be there; a missing one is a programming fault.
  const Rows& operator[](const TKey& key) const {
    auto it = index_.find(key);
    if (it == index_.end())
      throw std::out_of_range("DTableMultikey<" + dtable_detail::RowTypeName<TRow>() + ">: no key " +
                              dtable_detail::KeyText(key));
    return _values[it->second].second;
  }

  bool ContainsKey(const TKey& key) const { return index_.count(key) > 0; }
  // Keys, not rows.
  std::size_t Count() const { return _values.size(); }

  std::vector<TKey> keys() const {
    std::vector<TKey> out;
    out.reserve(_values.size());
    for (const auto& entry : _values) out.push_back(entry.first);
    return out;
  }
  // Every row, key by key.
  Rows values() const {
    Rows out;
    for (const auto& entry : _values) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
  }

  void clear() {
    _values.clear();
    index_.clear();
  }

 private:
  std::vector<std::pair<TKey, Rows>> _values;
  std::unordered_map<TKey, std::size_t> index_;
};
