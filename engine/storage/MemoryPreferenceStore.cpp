/*
 * Keeps the preferences in a map and nowhere else. Save writes nothing: it counts the call and
 * reports success, so callers follow the same path as with a store that has a file.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

std::optional<PreferenceValue> MemoryPreferenceStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
  // The key is copied into a std::string only when it is new.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

bool MemoryPreferenceStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::Clear() { values_.clear(); }

bool MemoryPreferenceStore::Save() {
  ++saveCount_;
  return true;
}

}  // namespace engine
