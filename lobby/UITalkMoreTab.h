#pragma once

#include "engine/gui/Button.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICToggle.h"
#include "ui/UIComponent.h"

class UITalkGroup;

// What a bubble's menu tab is told when it shows.
struct TalkMoreTabData {
  int seq = 0;
  bool isEmpathy = false;
  bool isCenter = false;  // the bubble is wider than the edge anchor allows
  bool isMine = false;
  engine::Vector3 pos;    // world position of the anchor point
};

// The small menu beside a bubble: a like toggle and the reply, report and delete actions (delete
// on the learner's own posts, report on others').
class UITalkMoreTab : public UIComponent {
  ENGINE_COMPONENT(UITalkMoreTab)
 public:
  static constexpr float kTailOffset = 36.5f;
  static constexpr int kSortingOrder = 20;

  static void DeclareFields(engine::FieldList<UITalkMoreTab>& f);

  engine::Ref<UICToggle> tglEmpathy;
  engine::Ref<engine::RectTransform> tail;
  engine::Ref<engine::Button> btnReply;
  engine::Ref<engine::Button> btnDeclare;
  engine::Ref<engine::Button> btnDelete;

  void Awake() override;
  void SetData(UITalkGroup* group);
  void SetState(bool isShow, const TalkMoreTabData& data);
  void OnToggle_tglEmpathy(bool isOn);
  // The tail's local x: centred, or towards the bubble's own side.
  static float TailX(const TalkMoreTabData& data);

  const TalkMoreTabData& data() const { return _data; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine AddEmpathy(bool isOn);
  void OnReply();
  void OnDeclare();
  void OnDelete();

  engine::Ref<UITalkGroup> _uiParent;
  TalkMoreTabData _data;
};
