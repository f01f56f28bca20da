#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/HomeWork.h"
#include "ui/ReuseScroller.h"

class UIHomeworkPopup;
class UIHomeworkScroll;
class UILobbyMenu;

enum class ShowType { Today = 0, Past = 1, Next = 2 };

// One homework row: the book, "[name] title", how long it runs, and its start or done button.
class UIHomworkItem : public ReuseScroller::BaseCell<std::shared_ptr<HomeWork>> {
  ENGINE_COMPONENT(UIHomworkItem)
 public:
  static constexpr engine::Color kDoneLabel{0.0f, 118.0f / 255.0f, 1.0f, 1.0f};
  static constexpr engine::Color kStartButton{254.0f / 255.0f, 76.0f / 255.0f, 76.0f / 255.0f, 1.0f};

  static void DeclareFields(engine::FieldList<UIHomworkItem>& f);

  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbDesc;
  engine::Ref<engine::Text> lbDate;
  engine::Ref<engine::Button> btnView;
  engine::Ref<engine::Text> lbView;  // the button's label

  void Awake() override;
  void UpdateContent(const std::shared_ptr<HomeWork>& item) override;
  void UpdateState(const HomeWork& homework);
  void OnButton_btnView();
  void SetData(UIHomeworkScroll* parent) { _uiParent = parent; }
  const std::shared_ptr<HomeWork>& data() const { return _data; }

  // "HOMEWORK_REMAIN_TIME" with the whole days, hours and minutes from begin to expiry.
  static std::string SpanText(const HomeWork& homework);

 private:
  engine::Ref<UIHomeworkScroll> _uiParent;
  std::shared_ptr<HomeWork> _data;
};

// The lobby's homework panel: a recycling list of the homework of one tab (today, past, next).
class UIHomeworkScroll : public ReuseScroller::BaseController<std::shared_ptr<HomeWork>> {
  ENGINE_COMPONENT(UIHomeworkScroll)
 public:
  static void DeclareFields(engine::FieldList<UIHomeworkScroll>& f);

  engine::Ref<UIHomeworkPopup> uiHomeworkPopup;
  std::string pfHomeworkPopup;  // the page's template, made when the scene has none
  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<engine::GameObject> goParent;
  engine::Ref<engine::Toggle> tglToday, tglPast, tglNext;
  engine::Ref<engine::GameObject> goShowTop, goHideTop;

  void Awake() override;
  void SetData(UILobbyMenu* menu);
  engine::Routine OnCS_GetHomework(engine::Action<> done);
  // Takes a homework list (the reply's) and shows its current tab from the top.
  void SetHomeworkList(std::vector<std::shared_ptr<HomeWork>> list);
  void OnToggle_tglHomework(bool isOn);
  void SetHomework(bool savePos);
  void OnCellCreated(ReuseScroller::BaseCell<std::shared_ptr<HomeWork>>* cell);
  void OpenHomework(std::shared_ptr<HomeWork> homework);
  bool ParentActiveSelf() const { return goParent && goParent->activeSelf(); }
  void ParentSetActive(bool shown) {
    if (goParent) goParent->SetActive(shown);
  }

  // The homework of one tab, in list order, with today at midnight; a homework whose dates could
  // not be read is in none.
  static std::vector<std::shared_ptr<HomeWork>> Select(const std::vector<std::shared_ptr<HomeWork>>& list,
                                                       ShowType type, const engine::DateTime& today);

  ShowType curShowType() const { return _curShowType; }
  const std::vector<std::shared_ptr<HomeWork>>& homeworkList() const { return _homeworkList; }
  UILobbyMenu* lobbyMenu() const { return _uiLobbyMenu.get(); }

 private:
  ShowType _curShowType = ShowType::Today;
  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  std::vector<std::shared_ptr<HomeWork>> _homeworkList;
};
