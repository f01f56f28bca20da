#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "net/packets/ActivityPackets.h"

namespace booktest {

// A screen of the chosen type that only records how it was opened.
class ProbeActivity : public UIBookActivity {
  ENGINE_COMPONENT(ProbeActivity)
 public:
  BookActiType screenType = BookActiType::VXITR;
  BookActiType type() const override { return screenType; }

  int contentOpens = 0;
  int openedCourse = 0;
  std::shared_ptr<BookUnit> openedUnit;
  std::shared_ptr<BookActiInfo> openedEntry;
  bool replyArrived = false;

 protected:
  void Record(int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> entry, bool reply) {
    ++contentOpens;
    openedCourse = courseId;
    openedUnit = std::move(unit);
    openedEntry = std::move(entry);
    replyArrived = reply;
  }
};

template <class Reply>
class ContentProbe : public ProbeActivity, public ContentScreen<Reply> {
 public:
  using UIBookActivity::Open;
  // Declaring Open here would hide the base class's overloads, hence the using line. Of the reply,
  // just its presence is kept.
  void Open(UIBook*, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> entry,
            std::shared_ptr<Reply> reply) override {
    Record(courseId, std::move(unit), std::move(entry), reply != nullptr);
  }
};

class WordCheckProbe : public ProbeActivity, public ContentScreen<SC_WordCheck> {
 public:
  using UIBookActivity::Open;
  // This screen's interface takes the reply first and the course last; Record puts them back in
  // the common order.
  void Open(UIBook*, std::shared_ptr<SC_WordCheck> reply, std::shared_ptr<BookUnit> unit,
            std::shared_ptr<BookActiInfo> entry, int courseId) override {
    Record(courseId, std::move(unit), std::move(entry), reply != nullptr);
  }
};

}  // namespace booktest
