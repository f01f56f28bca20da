#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace devserver {

// The files the backend hands out: the server constants table, the language table and the
// static files of the content folder (terms pages, pictures, packages).
//
// Content folder layout:
//   upload/api/json/orrinvale_const.json  the constants table (a JSON array of rows)
//   cdn/language.json                     the language table (a JSON object with "ver")
//   cdn/...                               files under both content-delivery roots
//   web/...                               web pages
class ContentStore {
 public:
  // The content folder of the source tree (devserver/content).
  static std::filesystem::path DefaultFolder();

  // Reads the two tables. Throws std::runtime_error naming the file when one is missing or
  // not of its form.
  void Load(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }

  // The constants table as served: "{{origin}}" in a value becomes origin.
  std::string ConstantsJson(std::string_view origin) const;
  // Replaces the row of that id, or adds one. type: "STR", "FLOAT" or "LIST".
  void SetConstant(std::string_view id, std::string_view type, std::string_view value);

  std::string LanguageJson() const;
  // The table's "ver", which the server check reports as the language version.
  std::string LanguageVersion() const;
  void SetLanguageVersion(std::string_view version);

  struct StaticFile {
    std::filesystem::path path;
    std::string contentType;
  };
  // The file of a content path ("cdn/a/b.png", "web/terms/play.html"); none when the name is
  // refused by the safe-path rules or no regular file is there.
  std::optional<StaticFile> Find(std::string_view relative) const;

  // Back to the tables as loaded.
  void Reset();

 private:
  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  engine::json::Value loadedConstants_, constants_;
  engine::json::Value loadedLanguage_, language_;
};

}  // namespace devserver
