#pragma once

#include <string>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// Preferences kept in one file (PreferenceFile format, mode 0600). The file is read once when
// the store is made and rewritten whole, atomically, by Save and by the destructor when there
// are unsaved changes. A file that is damaged or torn is logged as a warning, moved aside to
// "<path>.corrupt-<UTC time>" for later inspection, and the store starts empty.
class FilePreferenceStore final : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::string path);
  ~FilePreferenceStore() override;
  FilePreferenceStore(const FilePreferenceStore&) = delete;
  FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

  std::optional<PreferenceValue> Get(std::string_view key) const override;
  void Set(std::string_view key, PreferenceValue value) override;
  bool Has(std::string_view key) const override;
  void Delete(std::string_view key) override;
  void Clear() override;
  bool Save() override;

  const std::string& path() const { return path_; }
  // Where a damaged file found at load was moved; empty when there was none.
  const std::string& setAsidePath() const { return setAsidePath_; }
  bool dirty() const { return dirty_; }

 private:
  void Load();
  void SetAside(const std::string& why);

  std::string path_;
  std::string setAsidePath_;
  PreferenceMap values_;
  bool dirty_ = false;
};

}  // namespace engine
