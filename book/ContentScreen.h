#pragma once

#include <memory>

#include "book/BookInfo.h"

class SC_WordCheck;
class UIBook;

// What the book page's launcher calls on an activity screen once its content has arrived. Each
// screen takes the reply of its own content request.
template <class Reply>
class ContentScreen {
 public:
  virtual ~ContentScreen() = default;
  virtual void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                    std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<Reply> reply) = 0;
};

// The word check takes the same things in its own order.
template <>
class ContentScreen<SC_WordCheck> {
 public:
  virtual ~ContentScreen() = default;
  virtual void Open(UIBook* uiBook, std::shared_ptr<SC_WordCheck> reply, std::shared_ptr<BookUnit> unit,
                    std::shared_ptr<BookActiInfo> actiInfo, int courseId) = 0;
};
