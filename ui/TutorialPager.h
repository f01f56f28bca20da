#pragma once

#include <string>

#include "engine/runtime/Event.h"
#include "ui/UIPopup.h"

// What the activity screens need of a pager of help pages: opening it for a tutorial key marks
// that key seen in the save record; closing it raises OnTutorialClose once and drops its
// handlers, so a caller adds its handler every time it opens the pager.
class TutorialPager : public UIPopup {
 public:
  engine::Event<> OnTutorialClose;
  virtual void Open(const std::string& key) = 0;
  using UIPopup::Open;
};
