#pragma once

#include <memory>
#include <string>

#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/packets/CommunityPackets.h"
#include "ui/UICButton.h"
#include "ui/UICInputField.h"
#include "ui/UICToggle.h"
#include "ui/UIPopup.h"

// What the profile editor asks of the board it belongs to. The board is a component that also
// implements this; the editor holds it by a weak handle.
class StudyTalkBoard {
 public:
  virtual ~StudyTalkBoard() = default;
  // Keeps the learner's profile (the editor's own record, changed in place) and shows its picture.
  virtual void SetProfile(std::shared_ptr<SC_GetProfile> profile) = 0;
  // Loads the first page and the notices unless the board has done so since it opened.
  virtual engine::Routine LoadCommunityData() = 0;
  // Closes the whole board.
  virtual void Close() = 0;
};

// The board profile editor: a nickname and one of two default pictures or a gallery picture,
// sent with the set-profile request.
class UIProfile : public UIPopup {
  ENGINE_COMPONENT(UIProfile)
 public:
  static constexpr float DefProfileSize = 138;
  static constexpr int MaxTextLength = 16;

  static void DeclareFields(engine::FieldList<UIProfile>& f);

  engine::Ref<engine::GameObject> goAlready;
  engine::Ref<engine::Image> imgProfile;
  engine::Ref<UICInputField> inpNick;
  engine::Ref<UICToggle> tglDefMan;
  engine::Ref<UICToggle> tglDefWoman;
  engine::Ref<UICToggle> tglCustom;
  engine::Ref<engine::RectTransform> enterBtnRect;
  engine::Ref<engine::Text> lbNickLength;
  engine::Ref<UICButton> btnEnter;
  engine::Ref<UICButton> btnChangeProfile;
  engine::Ref<UICButton> btnClose;

  void Awake() override;

  // board must be a component; the editor keeps it by a weak handle.
  void SetData(StudyTalkBoard* board);
  using UIPopup::Open;
  void Open(std::shared_ptr<SC_GetProfile> profile);
  void Close() override;

  void OnToggle_tglProfile(bool isOn);
  void OnButton_btnChangeProfile();
  void OnInputField_inpOnChanged(const std::string& text);
  void OnButton_btnEnter();
  // Puts the confirm button above a keyboard of that height.
  void ChangeBtnY(float height);

  // The picture size for a sprite of that size: the shorter side 138, the other in proportion;
  // 138 x 138 when a side is zero.
  static engine::Vector2 FitProfileSize(engine::Vector2 sprite);

 private:
  engine::Routine CoEnter();
  engine::Routine LoadPicked(std::string path);
  void OnPicked(const std::string& path);
  void OnProfileLoaded(bool loaded);
  void ResizeProfile();
  void LoadFail();
  StudyTalkBoard* board() const;
  ProfileState ProfileOrDefault() const;
  void SetNickLength(const std::string& text);

  engine::Ref<engine::Component> _uiParent;
  std::shared_ptr<SC_GetProfile> _data;
  std::string _prevNick;
  ProfileState _state = ProfileState::None;
  std::string _file;
  std::string _strMaxLength;
  engine::RoutineHandle _pictureLoad;
  engine::RoutineHandle _entering;
};
