/*
 * Holds reading-service content as nested values: a grade owns its levels and a level owns its
 * covers, so copying a grade copies everything under it. Covers, levels and grades can be built
 * empty or from JSON. Saved shortcuts are kept apart, in a map from an integer key to grade, level
 * and video numbers.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/VideoData.h"
#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// The content rows of the sibling reading service. Nothing on this app's screens shows them.

class FNBookCover {
 public:
  std::int32_t seq = 0;
  std::int32_t courseId = 0;
  std::int32_t unitId = 0;
  std::string name;
  // Stays YOUTUBE when the row has no type key, or when its value yields no ContentType.
  ContentType videoType = ContentType::YOUTUBE;
  std::int32_t playTime = 0;
  std::string videoId;
  std::string videoUri;
  std::string imgUri;
  std::string resUri;
  engine::DateTime resDate = engine::DateTime::MinValue;
  std::int32_t totalTime = 0;  // never set by the server

  FNBookCover() = default;
  explicit FNBookCover(const JSONObject& json);
};

class FNBookLevel {
 public:
  std::int32_t id = 0;
  std::string name;
  std::int32_t order = 0;
  std::vector<FNBookCover> bookList;  // not filled by the rows that carry a level

  FNBookLevel() = default;
  explicit FNBookLevel(const JSONObject& json);
};

class FNGrade {
 public:
  std::int32_t id = 0;
  std::string name;
  std::int32_t order = 0;
  std::string lexileLv;
  std::string arLv;
  std::string color;
  std::string modDate;
  std::vector<FNBookLevel> levelList;

  FNGrade() = default;
  FNGrade(const JSONObject& json, std::vector<FNBookLevel> levels);
};

struct FNMenu {
  std::int32_t id = 0;
  std::string type;
  std::string name;
  std::string text;
  std::string imgUri;
};

struct BookShortCut {
  std::int32_t grade = 0;
  std::int32_t level = 0;
  std::int32_t videoId = 0;
};

class FNSaveData {
 public:
  std::map<std::int32_t, BookShortCut> contents;

  std::optional<BookShortCut> Find(std::int32_t key) const;
  // Replaces an existing entry: after adding key 5 twice, Find(5) gives the second shortcut.
  void Add(std::int32_t key, BookShortCut value) { contents[key] = value; }
};
