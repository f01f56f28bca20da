#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/BookInfo.h"
#include "book/UIBook.h"

// A book page that tests hand their own book to, in place of the lobby's book-info reply.
class TestBookPage : public UIBook {
  ENGINE_COMPONENT(TestBookPage)
 public:
  void SetBook(std::shared_ptr<BookInfo> info) { _bookInfo = std::move(info); }
  // Hands the page a book of one unit with these entries (id and type); the unit, kept alive
  // by the book.
  std::shared_ptr<BookUnit> SetUnit(int courseId, int unitId, std::string name,
                                    const std::vector<std::pair<int, BookActiType>>& entries) {
    auto book = std::make_shared<BookInfo>();
    book->courseId = courseId;
    BookUnit unit;
    unit.bookId = courseId;
    unit.id = unitId;
    unit.name = std::move(name);
    for (auto [id, type] : entries) {
      BookActiInfo e;
      e.id = id;
      e.type = e.realType = type;
      unit.activitiList.push_back(e);
    }
    book->unitList.push_back(unit);
    SetBook(book);
    return std::shared_ptr<BookUnit>(book, &book->unitList[0]);
  }
};
