#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/BookInfo.h"
#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// One activity of a homework.
class HomeWorkItem {
 public:
  std::int32_t actiId = 0;
  BookActiType type = BookActiType::VXLSN;      // folded, as the book's entries are
  BookActiType realType = BookActiType::VXLSN;  // as sent
  std::string name;
  std::string status;  // "S0" not done, "S2" done
  std::int32_t gold = 0;
  std::int32_t score = 0;

  HomeWorkItem() = default;
  explicit HomeWorkItem(const JSONObject& json);
  bool isDone() const { return status != "S0"; }
};

// A homework assignment as the homework list delivers it.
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
  std::vector<HomeWorkItem> itemList;

  HomeWork() = default;
  explicit HomeWork(const JSONObject& json);

  // No item is left undone.
  bool isClear() const;
  // Marks the first item of that activity done.
  void UpdateState(std::int32_t actiId);
  // The first item of that folded type; null when the homework has none.
  HomeWorkItem* ItemOfType(BookActiType type);
};
