/*
 * Shows a notice title on a button and opens the notice's web page when it is tapped. SetData
 * supplies the board, the base address and the notice, and the tap handler builds the full address
 * from them with the user's id. The board is then told to check for new notices.
 */
#include "lobby/UICommunityNoticeItem.h"

#include "account/ButtonBinding.h"
#include "app/Model.h"
#include "engine/device/Application.h"
#include "lobby/UIStudyTalk.h"
#include "net/packets/UserInfo.h"
#include "ui/TMPOpenLink.h"

void UICommunityNoticeItem::DeclareFields(engine::FieldList<UICommunityNoticeItem>& f) {
  f.Ref("lbTitle", &UICommunityNoticeItem::lbTitle);
  f.Ref("btnNotice", &UICommunityNoticeItem::btnNotice);
}

void UICommunityNoticeItem::Awake() { BindButton(btnNotice, this, &UICommunityNoticeItem::OnButton_btnNotice); }

void UICommunityNoticeItem::SetData(UIStudyTalk* board, std::string url, std::shared_ptr<StudyTalkData> data) {
  _uiParent = board;
  _url = std::move(url);
  _data = std::move(data);
  if (lbTitle) lbTitle->SetText(_data ? _data->title : "");
}

std::string UICommunityNoticeItem::PageAddress(const std::string& domain, const StudyTalkData* data,
                                               const std::string& userNo) {
  if (!data) return domain;
  // For base B, notice 7 and user 42 this gives B?notice_id=7&user_no=42.
  return domain + "?notice_id=" + std::to_string(data->boardSeq) + "&user_no=" + userNo;
}

void UICommunityNoticeItem::OnButton_btnNotice() {
  // Without a base address the tap does nothing at all, not even the board's check.
  if (_url.empty()) return;
  Model* model = Model::instance();
  // With no model or user info the id is empty and the address ends in "user_no=".
  const std::string userNo = model && model->userInfo() ? model->userInfo()->uid : "";
  // Only a web page opens, whatever the server sent as its domain.
  const std::string page = TMPOpenLink::WebAddress(PageAddress(_url, _data.get(), userNo));
  if (!page.empty()) engine::Application::OpenURL(page);
  // Runs even when no page was opened.
  if (UIStudyTalk* board = _uiParent.get()) board->CheckNewNotice();
}
