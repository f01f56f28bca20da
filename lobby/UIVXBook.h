/*
 * Keeps one book's page state between Open and Close: the book, its cover, its progress and the
 * rows on loan from a pool. SetData(menu) has to come before Open, because it builds that pool,
 * and Open throws at the first unit if no row can be had. The pool outlives each opening, so rows
 * are reused from book to book.
 */
#pragma once

#include <memory>
#include <vector>

#include "book/BookInfo.h"
#include "book/UIBook.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/ScrollRect.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "lobby/QNBookCover.h"

class BookProgress;
#include "book/UIBookUnitItem.h"
class UILobbyMenu;

// The book page opened from the shelf: the book's units as rows, its title, a badge for news on
// its board, the board button, and a shortcut to the unit of the last activity opened.
class UIVXBook : public UIBook {
  ENGINE_COMPONENT(UIVXBook)
 public:
  // The distance from one row to the next in the list; the shortcut multiplies it by the unit's
  // index, so it must match the row template.
  static constexpr float UnitItemSize = 91;
  // Both the glide's length and the wait before the row is pressed.
  static constexpr float kShortCutSeconds = 1.0f;

  static void DeclareFields(engine::FieldList<UIVXBook>& f);

  engine::Ref<engine::GameObject> unitParent;
  engine::Ref<engine::GameObject> unitTrash;
  std::string pfUnit;  // the row template's resource path
  engine::Ref<engine::GameObject> goNew;
  engine::Ref<engine::GameObject> unitGroup;
  engine::Ref<engine::Button> btnStudyTalk;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::CanvasGroup> cgCommunityTip;
  engine::Ref<engine::ScrollRect> scrollUnit;

  void Awake() override;
  void OnDestroy() override;
  using UIBook::SetData;
  void SetData(UILobbyMenu* menu);
  using UIBook::Open;
  UIVXBook* Open(std::shared_ptr<BookInfo> bookInfo, const QNBookCover& cover);
  void Close() override;
  void ActiveNewIcon();
  void ActiveNewNotice(bool on);
  void ActiveNewTalk(bool on);
  void OnButton_btnStudyTalk();
  void SelectUnit(std::shared_ptr<BookUnit> unit);
  // Replaces the stored cover only; the board button keeps the visibility that Open gave it.
  void SetBookData(const QNBookCover& cover) { _bookCover = cover; }
  void OnValueTo_cgCommunityTip(float alpha);
  void OnComplete_cgCommunityTip();

  bool isNewNotice() const { return _isNewNotice; }
  const QNBookCover& bookCover() const { return _bookCover; }
  // Rows in unit order, empty after Close.
  const std::vector<engine::Ref<UIBookUnitItem>>& outUnits() const { return _outUnits; }
  const std::shared_ptr<BookProgress>& bookProgress() const { return _bookProgress; }
  bool isShortCutRunning() const { return _shortCut.IsRunning(); }

 private:
  engine::Routine UnitShortCut();
  void ReturnUnits();

  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  std::shared_ptr<BookProgress> _bookProgress;
  bool _isNewNotice = false;
  bool _isNewTalk = false;
  QNBookCover _bookCover;
  // Declared before the pool built from it, so it is destroyed after the pool.
  NCore::Factory<UIBookUnitItem> _unitFactory;
  std::unique_ptr<NCore::ObjPool<UIBookUnitItem>> _unitPool;
  std::vector<engine::Ref<UIBookUnitItem>> _outUnits;
  engine::RoutineHandle _shortCut;
  // Kept so that Close can kill a glide still under way.
  engine::Tween _scrollTween;
};
