#pragma once

#include <memory>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/packets/CommunityPackets.h"
#include "ui/UIComponent.h"

class UIStudyTalk;

// One operator notice in the board's strip; a tap opens its page in the browser.
class UICommunityNoticeItem : public UIComponent {
  ENGINE_COMPONENT(UICommunityNoticeItem)
 public:
  static void DeclareFields(engine::FieldList<UICommunityNoticeItem>& f);

  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Button> btnNotice;

  void Awake() override;
  void SetData(UIStudyTalk* board, std::string url, std::shared_ptr<StudyTalkData> data);
  void OnButton_btnNotice();
  // The notice's page: "{domain}?notice_id={seq}&user_no={uid}", or the bare domain without data.
  static std::string PageAddress(const std::string& domain, const StudyTalkData* data, const std::string& userNo);

  const std::shared_ptr<StudyTalkData>& data() const { return _data; }
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<UIStudyTalk> _uiParent;
  std::string _url;
  std::shared_ptr<StudyTalkData> _data;
};
