#pragma once

#include <functional>
#include <memory>
#include <string>

#include "book/BookInfo.h"
#include "engine/runtime/Event.h"
#include "lobby/QNBookCover.h"

class SC_QNBookSearch;

// Where the lobby reaches the screens that are built on their own: the book page, the search,
// homework, classes and registration. Each screen sets its entry when it is made; an entry left
// empty means the screen is not there, and the lobby goes on without it.
struct LobbyHooks {
  // The book page with the book's units, where the lobby has none of its own. The page keeps
  // the record: its rows and screens refer into it.
  static inline std::function<void(std::shared_ptr<BookInfo>, const QNBookCover&)> openBookPage;
  static inline std::function<void()> openSearch;
  static inline std::function<void(const std::string& keyword, std::shared_ptr<SC_QNBookSearch>)> openSearchResult;
  // Whether the homework panel is shown; loads the homework list and calls done when it is in
  // (or failed).
  static inline std::function<bool()> homeworkShown;
  static inline std::function<void(bool shown)> setHomeworkShown;
  static inline std::function<void(engine::Action<> done)> loadHomework;
  static inline std::function<void()> openClassConn;
  static inline std::function<void()> openRegister;
  static inline std::function<void()> closeRegister;
  static inline std::function<void(int courseId)> openCommunity;

  static void Clear() {
    openBookPage = nullptr;
    openSearch = nullptr;
    openSearchResult = nullptr;
    homeworkShown = nullptr;
    setHomeworkShown = nullptr;
    loadHomework = nullptr;
    openClassConn = nullptr;
    openRegister = nullptr;
    closeRegister = nullptr;
    openCommunity = nullptr;
  }
};
