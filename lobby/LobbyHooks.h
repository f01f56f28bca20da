#pragma once

#include <functional>
#include <memory>
#include <string>

#include "book/BookInfo.h"
#include "engine/runtime/Event.h"
#include "lobby/QNBookCover.h"

// Where the lobby reaches the screens that are built on their own: the book page. Each screen
// sets its entry when it is made; an entry left empty means the screen is not there, and the
// lobby goes on without it.
struct LobbyHooks {
  // The book page with the book's units, where the lobby has none of its own. The page keeps
  // the record: its rows and screens refer into it.
  static inline std::function<void(std::shared_ptr<BookInfo>, const QNBookCover&)> openBookPage;

  static void Clear() { openBookPage = nullptr; }
};
