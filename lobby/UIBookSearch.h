/*
 * Declares the two popups of the book search, the input and the result list. They do not know each
 * other: each holds a reference to the lobby menu, and the menu is what leads from one to the
 * other. Each also keeps a handle to its running routine, which guards against a second search in
 * the one and lets cover loading be stopped in the other.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/QNBookCover.h"
#include "ui/UICInputField.h"
#include "ui/UIPopup.h"

class SC_QNBookSearch;
class UILobbyMenu;
class UIQNBookCover;

// The search input: a non-blank text is sent as typed; the done key or the search button sends.
class UIBookSearch : public UIPopup {
  ENGINE_COMPONENT(UIBookSearch)
 public:
  static void DeclareFields(engine::FieldList<UIBookSearch>& f);

  engine::Ref<UICInputField> inpSearch;
  engine::Ref<engine::Button> btnSearch;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  // Call it before the first search; it also connects the done key.
  void SetData(UILobbyMenu* menu);
  UIPopup* Open() override;
  void Close() override;
  void OnButton_btnSearch();
  bool isSearching() const { return _search.IsRunning(); }

 private:
  void OnSubmit(const std::string& text);
  engine::Routine OnCS_BookSearch();

  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  // Tells whether a request is under way; a new one is refused until it ends.
  engine::RoutineHandle _search;
};

// The search results as shelf tiles, which download, delete and open books as on the shelf.
class UISearchResult : public UIPopup {
  ENGINE_COMPONENT(UISearchResult)
 public:
  static void DeclareFields(engine::FieldList<UISearchResult>& f);

  engine::Ref<engine::Text> lbTitle;
  // The tile's template by name, passed to LoadTemplate, unlike the object references around it.
  std::string pfBook;
  engine::Ref<engine::GameObject> menuParent;
  engine::Ref<engine::Button> btnSearch;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  void SetData(UILobbyMenu* menu) { _uiLobbyMenu = menu; }
  using UIPopup::Open;
  void Open(const std::string& keyword, const SC_QNBookSearch& reply);
  void Close() override;
  // Stops cover loading and destroys the tiles; both Open and Close rely on it.
  void ListReset();
  void OnButton_btnSearch();
  void OpenBook(const QNBookCover& cover);
  // Refers to the live list, which ListReset empties, so copy it before any wait.
  const std::vector<engine::Ref<UIQNBookCover>>& bookList() const { return _uiBookList; }
  bool isLoadingCovers() const { return _loadCovers.IsRunning(); }

 private:
  engine::Routine LoadBookCover();
  engine::Routine GetBookInfo(QNBookCover cover);

  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  std::vector<engine::Ref<UIQNBookCover>> _uiBookList;
  engine::RoutineHandle _loadCovers;
};
