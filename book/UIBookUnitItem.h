/*
 * Declares a row that is either closed, showing a unit's name and progress, or open, with its
 * activity buttons below. All rows share the static Current, through which opening one closes the
 * one before. The row shares ownership of its unit with the buttons it lends entries to, and only
 * refers to the book page.
 */
#pragma once

#include <memory>

#include "book/BookInfo.h"
#include "book/UIActiBtnPoolBase.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

class SC_BookActiResult;
class UIBook;

// A unit of the book page: its name, progress, and, when open, one button per activity.
class UIBookUnitItem : public UIActiBtnPoolBase {
  ENGINE_COMPONENT(UIBookUnitItem)
 public:
  // Opening the row makes it 245 - 81 = 164 taller, while goActivityList is shown.
  static constexpr float ACTIVATE_HEIGHT = 245;
  static constexpr float DEACTIVATE_HEIGHT = 81;
  static constexpr engine::Color kOpenColor{195 / 255.0f, 221 / 255.0f, 252 / 255.0f, 1.0f};
  static constexpr engine::Color kClosedColor{242 / 255.0f, 247 / 255.0f, 253 / 255.0f, 1.0f};

  // The row last opened or closed; none while the book page is closed.
  static inline engine::Ref<UIBookUnitItem> Current;

  static void DeclareFields(engine::FieldList<UIBookUnitItem>& f);

  engine::Ref<engine::Button> btnUnit;
  engine::Ref<engine::Text> lbUnit;
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbPrgValue;
  engine::Ref<engine::Slider> prgUnit;
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::GameObject> goActivityList;

  void Awake() override;
  void SetData(UIBook* uiBook, std::shared_ptr<BookUnit> unit);
  void SetUnitState();
  void OnButton_btnUnit();
  void SetState(bool open);
  void UpdateUnit(const SC_BookActiResult& reply);
  void Return() override;

  // Gives 0 until SetData has supplied a unit.
  int unitId() const { return _unit ? _unit->id : 0; }
  const std::shared_ptr<BookUnit>& unit() const { return _unit; }
  bool isActivate() const { return _isActivate; }

 private:
  engine::Ref<UIBook> _uiBook;
  std::shared_ptr<BookUnit> _unit;
  // Written only by SetState, and inverted by a tap to choose the next state.
  bool _isActivate = false;
};
