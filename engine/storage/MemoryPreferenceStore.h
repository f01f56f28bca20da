#pragma once

#include "engine/storage/PreferenceStore.h"

namespace engine {

// Preferences that last as long as the object: tests and runs that must leave no trace.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  explicit MemoryPreferenceStore(PreferenceMap values) : values_(std::move(values)) {}

  std::optional<PreferenceValue> Get(std::string_view key) const override;
  void Set(std::string_view key, PreferenceValue value) override;
  bool Has(std::string_view key) const override;
  void Delete(std::string_view key) override;
  void Clear() override;
  bool Save() override;

  // How many times Save was called, so tests can see that a caller flushed.
  int saveCount() const { return saveCount_; }
  const PreferenceMap& values() const { return values_; }

 private:
  PreferenceMap values_;
  int saveCount_ = 0;
};

}  // namespace engine
