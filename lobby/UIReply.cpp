/*
 * Quotes a post and sends the learner's answer to it. Open keeps the post and fills the labels,
 * OnButton_Reply passes post and text to the board's CoSendMessage, and Close lets the post go.
 */
#include "lobby/UIReply.h"

#include "account/ButtonBinding.h"
#include "app/Model.h"
#include "lobby/UIStudyTalk.h"
#include "ui/Lt.h"

void UIReply::DeclareFields(engine::FieldList<UIReply>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("lbTargetName", &UIReply::lbTargetName);
  f.Ref("lbTargetMessage", &UIReply::lbTargetMessage);
  f.Ref("inpMessage", &UIReply::inpMessage);
  f.Ref("btnReply", &UIReply::btnReply);
  f.Ref("btnClose", &UIReply::btnClose);
}

void UIReply::Awake() {
  UIPopup::Awake();
  BindButton(btnReply, this, &UIReply::OnButton_Reply);
  BindButton(btnClose, this, &UIReply::Close);
}

void UIReply::Open(std::shared_ptr<StudyTalkData> post) {
  if (!post) return;
  UIPopup::Open();
  _data = std::move(post);
  const UIStudyTalk* board = _uiParent.get();
  // The learner's own posts may carry no userName, since CoSendMessage and SendImage add rows
  // without one, so the nickname comes from the board's profile.
  const std::string name =
      _data->isMine && board && board->getProfile() ? board->getProfile()->nick : _data->userName;
  if (lbTargetName) lbTargetName->SetText(Lt::text("REPLY_TO_USER", name));
  if (lbTargetMessage) lbTargetMessage->SetText(_data->isImage() ? Lt::text("REPLY_IMAGE") : _data->contents);
  if (inpMessage) inpMessage->SetText("");
}

void UIReply::OnButton_Reply() {
  // Creating the routine copies the handle, the post and the text into it, so Close can clear
  // _data right after.
  if (!inpMessage || inpMessage->text().empty() || !_data) return;
  // Sent from the app model: the answer outlives this popup.
  engine::Routine send = UIStudyTalk::CoSendMessage(_uiParent, _data, inpMessage->text());
  if (Model* model = Model::instance())
    model->StartRoutine(std::move(send));
  else if (UIStudyTalk* board = _uiParent.get())
    board->StartRoutine(std::move(send));
  Close();
}

void UIReply::Close() {
  _data = nullptr;
  UIPopup::Close();
}
