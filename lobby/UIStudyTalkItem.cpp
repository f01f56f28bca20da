/*
 * Fills a pooled row with one post and picks what it shows: the learner's own bubble, another's
 * bubble, or the centred line for a removed post. SetData turns all three off before it turns one
 * on, so nothing stays from the row's last post. The bubble then reads the post and the scroll
 * state back through the row, which is why both are stored first.
 */
#include "lobby/UIStudyTalkItem.h"

#include "engine/runtime/GameObject.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UITalkGroup.h"
#include "ui/Lt.h"

void UIStudyTalkItem::DeclareFields(engine::FieldList<UIStudyTalkItem>& f) {
  f.Ref("goDelMessage", &UIStudyTalkItem::goDelMessage);
  f.Ref("lbDeleteMsg", &UIStudyTalkItem::lbDeleteMsg);
  f.Ref("uiMine", &UIStudyTalkItem::uiMine);
  f.Ref("uiOther", &UIStudyTalkItem::uiOther);
  f.Ref("verticalLayoutGroup", &UIStudyTalkItem::verticalLayoutGroup);
}

void UIStudyTalkItem::SetData(UIStudyTalk* board, std::shared_ptr<StudyTalkData> data, LastMessageState state) {
  _uiParent = board;
  _data = std::move(data);
  _state = state;
  _curGroup = nullptr;
  if (uiMine) uiMine->gameObject()->SetActive(false);
  if (uiOther) uiOther->gameObject()->SetActive(false);
  if (goDelMessage) goDelMessage->SetActive(false);
  SetBottomPadding(0);
  if (!_data) return;
  // A reported post is tested before a hidden one, so with both flags set the ADMIN text wins.
  if (_data->isDeclare) {
    ActiveDelteMessage(_data->fileUrl.empty() ? "ADMIN_DELETE" : "ADMIN_IMG_DELETE");
  } else if (_data->isHidden) {
    ActiveDelteMessage("HIDDEN_STUDY_TALK");
  } else {
    _curGroup = _data->isMine ? uiMine : uiOther;
    SetAlignment(_data->isMine ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft);
    if (UITalkGroup* group = _curGroup.get()) group->SetData(this);
  }
}

void UIStudyTalkItem::ActiveDelteMessage(const std::string& key) {
  SetAlignment(engine::TextAnchor::UpperCenter);
  // The like badge went with the bubble, and so does its room.
  SetBottomPadding(0);
  if (lbDeleteMsg) lbDeleteMsg->SetText(Lt::text(key));
  if (goDelMessage) goDelMessage->SetActive(true);
  if (UIStudyTalk* board = _uiParent.get()) board->StartJumpToScroll(_state);
}

void UIStudyTalkItem::SetAlignment(engine::TextAnchor anchor) {
  if (engine::VerticalLayoutGroup* layout = verticalLayoutGroup.get()) layout->SetChildAlignment(anchor);
}

void UIStudyTalkItem::SetBottomPadding(int padding) {
  engine::VerticalLayoutGroup* layout = verticalLayoutGroup.get();
  if (!layout) return;
  engine::RectOffset p = layout->padding();
  // Equal padding returns early, so a refill that changes nothing does not write the layout again.
  if (p.bottom == padding) return;
  p.bottom = padding;
  layout->SetPadding(p);
}

void UIStudyTalkItem::Return() {
  // A row given back while its menu is open takes the menu down with it.
  for (UITalkGroup* group : {uiMine.get(), uiOther.get()})
    if (group) {
      // Closing the menu also switches the list's scrolling back on. Stopping the routines keeps a
      // waiting SetReplyData from writing into the row's next post.
      group->ShowMoreTab(false);
      group->StopAllRoutines();
    }
  NCore::ObjPoolItem::Return();
}
