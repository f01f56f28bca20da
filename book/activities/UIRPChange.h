/*
 * Declares the entries and popups through which a role name reaches the role play. The two entries
 * report in different ways: the selector's raises an event that carries the entry itself, while
 * the change popup's calls SelectRole on its popup. The selector reuses its entries through a
 * pool, whereas the change popup destroys them in ResetUI.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/RPActor.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "engine/runtime/Event.h"
#include "ui/UICButton.h"
#include "ui/UIComponent.h"
#include "ui/UIPopup.h"

class UIRolePlaying;
class UIRoleActorSelector;
class UIRPChange;

namespace engine {
class Image;
class Text;
}  // namespace engine

// Two role popups of the role play that nothing fills or opens; they stand ready, hidden in the
// screen. While one is open, game time stops.

// One role of the actor selector.
class UIRoleActorItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIRoleActorItem)
 public:
  static void DeclareFields(engine::FieldList<UIRoleActorItem>& f);

  engine::Ref<engine::Image> imgActor;
  engine::Ref<engine::Image> imgSelect;
  engine::Ref<engine::Text> lbActor;
  engine::Ref<UICButton> btnActor;
  // Raised with the pressed entry, so that one handler can serve the whole list.
  engine::Event<UIRoleActorItem*> OnActorSelect;

  void Awake() override;
  void SetData(const RPActor& actor);
  void SetState(bool isEnabled);
  void OnButton_btnActor();
  const RPActor& actor() const { return _actor; }
  // The entry reacts only to calls and presses, so it needs no work per frame.
  bool WantsUpdate() const override { return false; }

 private:
  RPActor _actor;
};

// Choosing takes two steps: a press on an entry only marks it, and btnSelect then restarts the
// dialogue with that role. Close drops the mark, so each opening needs its own SetData to begin
// with a role marked.
class UIRoleActorSelector : public UIPopup {
  ENGINE_COMPONENT(UIRoleActorSelector)
 public:
  static void DeclareFields(engine::FieldList<UIRoleActorSelector>& f);

  // Read once, when the pool is built; a later change does not reach the factory.
  std::string pfActor;
  engine::Ref<engine::Transform> actorParent;
  engine::Ref<UIRoleActorItem> templateActor;  // the template's own entry, pooled at first use
  engine::Ref<UICButton> btnSelect;

  void Awake() override;
  void OnDestroy() override;
  void SetData(UIRolePlaying* parent, const std::vector<RPActor>& lines);
  UIPopup* Open() override;
  void Close() override;
  void OnButton_btnSelect();
  void OnActorSelect(UIRoleActorItem* item);
  // Null before the first SetData, after an empty list and after Close.
  UIRoleActorItem* curActor() const { return _curActor.get(); }
  const std::vector<engine::Ref<UIRoleActorItem>>& outActorItems() const { return _outActorItems; }

 private:
  engine::Ref<UIRolePlaying> _uiParent;
  engine::Ref<UIRoleActorItem> _curActor;
  std::vector<RPActor> _actorList;
  std::unique_ptr<NCore::ObjPool<UIRoleActorItem>> _actorPool;
  NCore::Factory<UIRoleActorItem> _actorFactory;
  // The entries now on loan, in the order of the lines; the next SetData returns them.
  std::vector<engine::Ref<UIRoleActorItem>> _outActorItems;
};

// One role of the role-change popup.
class UIRPChangeItem : public UIComponent {
  ENGINE_COMPONENT(UIRPChangeItem)
 public:
  static void DeclareFields(engine::FieldList<UIRPChangeItem>& f);

  engine::Ref<engine::Image> imgPicture;
  engine::Ref<engine::Text> lbName;
  engine::Ref<UICButton> btnSelect;

  void Awake() override;
  void SetData(UIRPChange* parent, const RPActor& data);
  // The role's picture from the book when it has one, else the given sprite at its size.
  void LoadThumbnail(const std::string& sprite);
  void OnButton_btnSelect();
  const std::string& actorName() const { return _data.actorName; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<UIRPChange> _uiRPChange;
  RPActor _data;
};

// One press both chooses the role and closes the popup.
class UIRPChange : public UIPopup {
  ENGINE_COMPONENT(UIRPChange)
 public:
  static void DeclareFields(engine::FieldList<UIRPChange>& f);

  std::string pfItem;
  engine::Ref<engine::Transform> itemParent;

  void SetData(UIRolePlaying* parent, const std::vector<RPActor>& lines);
  // Takes the name of the role to be set apart in the list.
  void Open(const std::string& actorName);
  using UIPopup::Open;
  void Close() override;
  void ResetUI();
  void SelectRole(const std::string& name);
  UIRolePlaying* uiRolePlaying() const { return _uiRolePlaying.get(); }
  const std::vector<engine::Ref<UIRPChangeItem>>& itemList() const { return _itemList; }

 private:
  engine::Ref<UIRolePlaying> _uiRolePlaying;
  std::vector<engine::Ref<UIRPChangeItem>> _itemList;
};
