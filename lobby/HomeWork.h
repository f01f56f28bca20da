#pragma once

#include <cstdint>
#include <string>

#include "book/BookInfo.h"
#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// A homework assignment as the homework list delivers it. Its activity items belong to the
// homework screen and are kept here as the reply sent them ("quest").
class HomeWork {
 public:
  std::int32_t chwId = 0;
  std::int32_t hwId = 0;
  std::int32_t unitId = 0;
  std::int32_t bookId = 0;
  std::string bookName;
  std::string name;
  std::string title;
  std::int32_t order = 0;
  BookType type = BookType::VX;
  engine::DateTime beginDate;
  engine::DateTime expriedDate;
  JSONArray quest;

  HomeWork() = default;
  explicit HomeWork(const JSONObject& json);
};
