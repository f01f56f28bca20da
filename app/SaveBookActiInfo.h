/*
 * Holds the book, unit and activity ids as one value that SaveData can store and compare.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/codec/Nrbf.h"

// The last activity the learner opened.
class SaveBookActiInfo {
 public:
  // Goes into the stored object and into the check on reading, so both sides must share it.
  static constexpr const char* kClassName = "SaveBookActiInfo";

  SaveBookActiInfo() = default;
  SaveBookActiInfo(int bookId, int unitId, int actiId) : bookId(bookId), unitId(unitId), actiId(actiId) {}

  int bookId = 0;
  int unitId = 0;
  int actiId = 0;

  engine::NrbfObject ToNrbf() const;
  static std::optional<SaveBookActiInfo> FromNrbf(const engine::NrbfObject& o, std::string& why);

  bool operator==(const SaveBookActiInfo&) const = default;
};
