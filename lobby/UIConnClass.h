#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/ClassData.h"
#include "ui/UICInputField.h"
#include "ui/UIComponent.h"
#include "ui/UIPopup.h"

class UIAddClass;
class UIClassItem;
class UIClassList;
class UIConnClass;

enum class RegClassPage { classList = 0, addClass = 1, linkClass = 2 };

// The message page: a join confirmed, an unlink asked, an unlink confirmed.
class UILinkClass : public UIComponent {
  ENGINE_COMPONENT(UILinkClass)
 public:
  // "delete" is the declared name of delete_.
  enum class LinkType { none = 0, connect = 1, delete_ = 2, deleteComple = 3 };

  static void DeclareFields(engine::FieldList<UILinkClass>& f);

  engine::Ref<engine::Text> lbDesc;
  engine::Ref<engine::Button> btnOK;
  engine::Ref<engine::Button> btnCancel;

  void Awake() override;
  void SetData(UIConnClass* uiConnClass) { _uiConnClass = uiConnClass; }
  using UIComponent::SetActive;
  void SetActive(bool shown, LinkType type, std::shared_ptr<ClassData> data);
  void OnButton_btnOK();
  void OnButton_btnCancel();
  LinkType type() const { return _type; }

 private:
  engine::Routine OnCS_UnRegStudent();

  engine::Ref<UIConnClass> _uiConnClass;
  std::shared_ptr<ClassData> _data;
  LinkType _type = LinkType::none;
};

std::span<const engine::EnumName<UILinkClass::LinkType>> EnumNames(UILinkClass::LinkType);

// The class popup: the list of the learner's classes, the join page and the message page,
// one at a time.
class UIConnClass : public UIPopup {
  ENGINE_COMPONENT(UIConnClass)
 public:
  static void DeclareFields(engine::FieldList<UIConnClass>& f);

  engine::Ref<UIClassList> uiClassList;
  engine::Ref<UIAddClass> uiAddClass;
  engine::Ref<UILinkClass> uiLinkClass;
  engine::Ref<engine::Button> btnClose;

  // The homework panel should be shown (or hidden); the homework list should be reloaded.
  engine::Event<bool> OnHomeworkActive;
  engine::Event<> OnReloadHomework;

  void Awake() override;
  void SetData();
  UIPopup* Open() override;
  void OpenPage(RegClassPage page, UILinkClass::LinkType linkType = UILinkClass::LinkType::none,
                std::shared_ptr<ClassData> data = nullptr);
  void Close() override;
  void ResetUI();
  void AddClass(std::shared_ptr<ClassData> data);
  void DeleteClass();
  void UIHomeWorkActive(bool shown) { OnHomeworkActive.Invoke(shown); }
  void ReloadHomework() { OnReloadHomework.Invoke(); }

  RegClassPage curPage() const { return _curPage; }
  // The learner belongs to a class; a list never fetched counts as none.
  static bool HasClass();

 private:
  RegClassPage _curPage = RegClassPage::classList;
};

// The list page: one row per class.
class UIClassList : public UIComponent {
  ENGINE_COMPONENT(UIClassList)
 public:
  static void DeclareFields(engine::FieldList<UIClassList>& f);

  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<UIClassItem> uiClassItem;  // a hidden row copied for each class
  engine::Ref<engine::Button> btnAddClass;

  void Awake() override;
  void SetData(UIConnClass* uiConnClass) { _uiConnClass = uiConnClass; }
  void SpawnClassItems();
  void DestroyClassItems();
  void AddClass(std::shared_ptr<ClassData> data);
  void DeleteClass();
  void OpenDelPage(UIClassItem* item);
  void OnButton_btnAddClass();
  const std::vector<engine::Ref<UIClassItem>>& items() const { return _uiItemList; }

 private:
  UIClassItem* SpawnItem(std::shared_ptr<ClassData> data);

  engine::Ref<UIConnClass> _uiConnClass;
  engine::Ref<UIClassItem> _curItem;
  std::vector<engine::Ref<UIClassItem>> _uiItemList;
};

class UIClassItem : public UIComponent {
  ENGINE_COMPONENT(UIClassItem)
 public:
  static void DeclareFields(engine::FieldList<UIClassItem>& f);

  engine::Ref<engine::Text> lbName;
  engine::Ref<engine::Button> btnDeleteClass;

  void Awake() override;
  void SetData(UIClassList* list, std::shared_ptr<ClassData> data);
  void OnButton_btnDeleteClass();
  const std::shared_ptr<ClassData>& data() const { return _data; }

 private:
  engine::Ref<UIClassList> _uiClassList;
  std::shared_ptr<ClassData> _data;
};

// The join page: the class code and the privacy consent.
class UIAddClass : public UIComponent {
  ENGINE_COMPONENT(UIAddClass)
 public:
  static void DeclareFields(engine::FieldList<UIAddClass>& f);

  engine::Ref<UICInputField> inpCode;
  engine::Ref<engine::Toggle> tglTerms;
  engine::Ref<engine::Button> btnConnect;
  engine::Ref<engine::Button> btnPersonalTerms;

  void Awake() override;
  void SetData(UIConnClass* uiConnClass) { _uiConnClass = uiConnClass; }
  void SetActive(bool active) override;
  void OnButton_btnPersonalTerms();
  void OnButton_btnConnect();

 private:
  engine::Routine OnCS_RegStudent();

  engine::Ref<UIConnClass> _uiConnClass;
};
