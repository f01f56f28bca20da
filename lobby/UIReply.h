/*
 * Declares the popup for answering a post, which holds its board by handle and the quoted post by
 * shared ownership between Open and Close.
 */
#pragma once

#include <memory>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/packets/CommunityPackets.h"
#include "ui/UICInputField.h"
#include "ui/UIPopup.h"

class UIStudyTalk;

// The answer to a post: the post quoted on top, the answer's text below.
class UIReply : public UIPopup {
  ENGINE_COMPONENT(UIReply)
 public:
  static void DeclareFields(engine::FieldList<UIReply>& f);

  engine::Ref<engine::Text> lbTargetName;
  engine::Ref<engine::Text> lbTargetMessage;
  engine::Ref<UICInputField> inpMessage;
  engine::Ref<engine::Button> btnReply;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  // Needed before Open for the learner's own nickname to be found, and before a reply can be sent,
  // as CoSendMessage ends at once without a board.
  void SetData(UIStudyTalk* board) { _uiParent = board; }
  using UIPopup::Open;
  void Open(std::shared_ptr<StudyTalkData> post);
  void Close() override;
  void OnButton_Reply();

  // Null while no post is being answered.
  const std::shared_ptr<StudyTalkData>& post() const { return _data; }

 private:
  engine::Ref<UIStudyTalk> _uiParent;
  std::shared_ptr<StudyTalkData> _data;
};
