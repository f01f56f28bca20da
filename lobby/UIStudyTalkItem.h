#pragma once

#include <memory>
#include <string>

#include "core/ObjPoolItem.h"
#include "engine/gui/Text.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/packets/CommunityPackets.h"

class UIStudyTalk;
class UITalkGroup;

// What a row makes the list do once it is laid out.
enum class LastMessageState { None = 0, JumpToStart = 1, JumpToEnd = 2 };

// One row of the board: the learner's own bubble on the right, another's on the left, or the
// line that stands for a deleted or removed post.
class UIStudyTalkItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIStudyTalkItem)
 public:
  static void DeclareFields(engine::FieldList<UIStudyTalkItem>& f);

  engine::Ref<engine::GameObject> goDelMessage;
  engine::Ref<engine::Text> lbDeleteMsg;
  engine::Ref<UITalkGroup> uiMine;
  engine::Ref<UITalkGroup> uiOther;
  engine::Ref<engine::VerticalLayoutGroup> verticalLayoutGroup;

  void SetData(UIStudyTalk* board, std::shared_ptr<StudyTalkData> data, LastMessageState state);
  void ActiveDelteMessage(const std::string& key);
  // The room under the bubble that its like badge takes.
  void SetBottomPadding(int padding);
  void Return() override;

  UIStudyTalk* uiRoot() const { return _uiParent.get(); }
  UITalkGroup* curGroup() const { return _curGroup.get(); }
  const std::shared_ptr<StudyTalkData>& data() const { return _data; }
  LastMessageState state() const { return _state; }
  int boardSeq() const { return _data ? _data->boardSeq : 0; }

  bool WantsUpdate() const override { return false; }

 private:
  void SetAlignment(engine::TextAnchor anchor);

  engine::Ref<UIStudyTalk> _uiParent;
  engine::Ref<UITalkGroup> _curGroup;
  std::shared_ptr<StudyTalkData> _data;
  LastMessageState _state = LastMessageState::None;
};
