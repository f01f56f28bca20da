#pragma once

#include "book/UIBookActivity.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// A screen for the test only: it scores the pages it is told to and finishes, as every activity
// screen does at its end.
class BookPageTestScreen : public UIBookActivity {
  ENGINE_COMPONENT(BookPageTestScreen)
 public:
  static void DeclareFields(engine::FieldList<BookPageTestScreen>& f) { UIBookActivity::DeclareFields(f); }
  BookActiType type() const override { return BookActiType::VXWM; }
};

inline constexpr const char* kTestScreen = R"({"template": {
  "name": "BookPageTestScreen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Image", "color": "#FFFFFF"},
                 {"type": "BookPageTestScreen", "lbTitle": "lbTitle", "goInfo": "goInfo", "lbInfo": "goInfo/lbInfo"}],
  "children": [
    {"name": "lbTitle", "rect": {"sizeDelta": [600, 40]}, "components": [{"type": "Text", "text": ""}]},
    {"name": "goInfo", "active": false, "rect": {"sizeDelta": [600, 60]},
     "components": [{"type": "Image", "color": "#1F243000"}],
     "children": [{"name": "lbInfo", "rect": {"sizeDelta": [600, 60]}, "components": [{"type": "Text", "text": ""}]}]}
  ]}})";

