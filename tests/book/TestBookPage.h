#pragma once

#include <memory>
#include <utility>

#include "book/BookInfo.h"
#include "book/UIBook.h"

// A book page that tests hand their own book to, in place of the lobby's book-info reply.
class TestBookPage : public UIBook {
  ENGINE_COMPONENT(TestBookPage)
 public:
  void SetBook(std::shared_ptr<BookInfo> info) { _bookInfo = std::move(info); }
};
