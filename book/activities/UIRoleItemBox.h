#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/RPActor.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "ui/UICButton.h"
#include "ui/UIComponent.h"

class UIRoleItemBox;
class UIRolePlaying;

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

// One role of the role box's list, and the box's face.
class UIRoleSelectItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIRoleSelectItem)
 public:
  static void DeclareFields(engine::FieldList<UIRoleSelectItem>& f);

  engine::Ref<engine::GameObject> goCheck;
  engine::Ref<engine::Image> imgThumb;
  engine::Ref<engine::Text> lbName;
  engine::Ref<engine::Toggle> tglSelect;

  void Awake() override;
  // box is none for the face.
  void SetData(const RPActor& line, UIRoleItemBox* box);
  void OnToggle_tglSelect(bool isOn);
  void SetCheck(bool isOn);

  const RPActor& data() const { return _data; }
  bool isChecked() const { return _isCheck; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<UIRoleItemBox> _uiParent;
  RPActor _data;
  bool _isCheck = false;
  engine::RoutineHandle _load;
};

// The role drop-down: its face shows the learner's role, its list every role of the dialogue.
// Any choice restarts the dialogue with that role.
class UIRoleItemBox : public UIComponent {
  ENGINE_COMPONENT(UIRoleItemBox)
 public:
  static constexpr float SpaceSize = 54;
  static constexpr float ItemSize = 66.5f;

  static void DeclareFields(engine::FieldList<UIRoleItemBox>& f);

  std::string pfRoleItem;
  engine::Ref<engine::Transform> itemParent;
  engine::Ref<engine::Transform> itemTrash;
  engine::Ref<engine::RectTransform> templateRect;
  engine::Ref<UIRoleSelectItem> uiExample;
  engine::Ref<UICButton> btnOpenRoleBox;

  // The list frame's height for that many roles.
  static float FrameHeight(std::size_t roles) { return SpaceSize + ItemSize * static_cast<float>(roles); }

  void Awake() override;
  void OnDestroy() override;
  void SetData(UIRolePlaying* parent);
  void SetRoles(std::vector<RPActor> actors);
  void SetExample(const RPActor& line);
  void OnButton_btnOpenRoleBox();
  // With a line, the dialogue restarts with its role; then the list closes.
  void Close(const RPActor* line);

  const std::vector<RPActor>& actors() const { return _actors; }
  const std::vector<engine::Ref<UIRoleSelectItem>>& uiRoleItems() const { return _uiRoleItems; }
  bool isOpen() const;
  bool WantsUpdate() const override { return false; }

 private:
  void MakePool();

  engine::Ref<UIRolePlaying> _uiParent;
  std::vector<RPActor> _actors;
  std::unique_ptr<NCore::ObjPool<UIRoleSelectItem>> _itemPool;
  NCore::Factory<UIRoleSelectItem> _itemFactory;
  std::vector<engine::Ref<UIRoleSelectItem>> _uiRoleItems;
};

// The panel after each run: listen to the takes, play again, or change role.
class UIRolePlayingResult : public UIComponent {
  ENGINE_COMPONENT(UIRolePlayingResult)
 public:
  static void DeclareFields(engine::FieldList<UIRolePlayingResult>& f);

  engine::Ref<UICButton> btnListenRec;
  engine::Ref<UICButton> btnReplay;
  engine::Ref<UICButton> btnChangeRole;

  void Awake() override;
  void SetData(UIRolePlaying* parent);
  void Open();
  void Close();
  void OnButton_btnListenRec();
  void OnButton_btnReplay();
  void OnButton_btnChangeRole();
  bool isShown() const;
  bool WantsUpdate() const override { return false; }

  engine::Ref<UIRolePlaying> _uiRolePlaying;
};
