#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book/BookInfo.h"
#include "app/HBBehaviour.h"
#include "book/UIBook.h"
#include "engine/runtime/GameObject.h"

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

// Hands the page a book of one unit ("Unit <unitId>") whose entries have the given ids and
// types; gives that unit, kept alive by the book.
inline std::shared_ptr<BookUnit> SetOneUnitBook(TestBookPage* page, int courseId, int unitId,
                                                const std::vector<std::pair<int, BookActiType>>& entries) {
  return page->SetUnit(courseId, unitId, "Unit " + std::to_string(unitId), entries);
}

// An activity screen from its template under parent, hidden until a test opens it.
template <class Screen>
Screen* SpawnHiddenScreen(const char* path, engine::GameObject* parent) {
  auto* screen = HBBehaviour::SpawnObj<Screen>(HBBehaviour::LoadTemplate(path), parent, true);
  screen->gameObject()->SetActive(false);
  return screen;
}

// The unit's entry of that id (null when there is none), kept alive by the unit's book.
inline std::shared_ptr<BookActiInfo> EntryById(const std::shared_ptr<BookUnit>& unit, int id) {
  for (BookActiInfo& e : unit->activitiList)
    if (e.id == id) return std::shared_ptr<BookActiInfo>(unit, &e);
  return nullptr;
}

// Entry i of the unit, kept alive by the unit's book.
inline std::shared_ptr<BookActiInfo> EntryOf(const std::shared_ptr<BookUnit>& unit, int i) {
  return std::shared_ptr<BookActiInfo>(unit, &unit->activitiList[static_cast<std::size_t>(i)]);
}
