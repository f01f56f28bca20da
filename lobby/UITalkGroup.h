#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/packets/CommunityPackets.h"
#include "ui/TMPOpenLink.h"
#include "ui/UIComponent.h"

class UIStudyTalkItem;
class UITalkMoreTab;

// What the more menu does to a bubble.
enum class StudyTalkItemState { DeleteMode = 0, CancelDelte = 1, SuccessDeclare = 2, ShowMoreTab = 3 };

// One post's speech bubble: text with tappable links, a picture, the like count, for an answer
// the quoted post, and the more button that opens the menu tab above or below it.
class UITalkGroup : public UIComponent {
  ENGINE_COMPONENT(UITalkGroup)
 public:
  static constexpr float DefProfileSize = 64;
  static constexpr float DefaultSize = 150;
  // Bubbles up to this wide take the menu tab at their edge, with the tail offset.
  static constexpr float kEdgeTabWidth = 111;
  static constexpr int kEmpathyPadding = 50;
  static constexpr const char* kLinkColor = "#338EFC";

  static void DeclareFields(engine::FieldList<UITalkGroup>& f);

  engine::Ref<engine::GameObject> goEmpathy;
  engine::Ref<engine::GameObject> goLine;
  engine::Ref<engine::LayoutElement> goLineLayout;
  engine::Ref<engine::Transform> topEdgeTransform;
  engine::Ref<engine::Transform> topMidTransform;
  engine::Ref<engine::Transform> bottomEdgeTransform;
  engine::Ref<engine::Transform> bottomMidTransform;
  engine::Ref<UITalkMoreTab> uiTopMore;
  engine::Ref<UITalkMoreTab> uiBottomMore;
  engine::Ref<engine::Text> lbTargetName;
  engine::Ref<engine::Text> lbTargetMsg;
  engine::Ref<engine::Text> lbReply;
  engine::Ref<engine::Text> lbMsg;
  engine::Ref<engine::Text> lbTime;
  engine::Ref<engine::Text> lbEmpathy;
  engine::Ref<engine::Image> imgPicture;
  engine::Ref<engine::LayoutElement> imgLayElement;
  engine::Ref<engine::RectTransform> expander;
  engine::Ref<engine::Button> btnMore;
  engine::Ref<TMPOpenLink> tmpLink;
  engine::Ref<engine::Text> lbName;
  engine::Ref<engine::Image> imgProfile;
  engine::Ref<engine::Button> btnOpenPicture;
  engine::Ref<engine::Button> btnReadAll;

  void Awake() override;
  void SetData(UIStudyTalkItem* row);
  void SetEmpathy(int count, bool isEmpathy);
  void ChangeState(StudyTalkItemState state);
  void ShowMoreTab(bool show);
  void WriteText(const std::string& msg);
  engine::Routine SetReplyData();

  void OnButton_btnOpenPicture();
  void OnButton_btnReply();
  void OnButton_btnDeclare();
  void OnButton_btnDelete();
  void OnButton_btnMore();
  void OnButton_btnReadAll();

  // The label text of a post: what was typed, shown as typed, with its links coloured and
  // tappable.
  static std::string PostMarkup(std::string_view text, const std::vector<std::string>& urls);
  // A quote that wraps, cut to one line: the first line less three characters and "...", or a
  // first line too short to cut kept whole with "...".
  static std::string CutQuote(std::string_view text, int firstLineCharacters);
  // Which tab and anchor a bubble uses: above it in the lower half of the screen, below it in
  // the upper half; the middle anchor once it is wider than kEdgeTabWidth.
  struct TabPlace {
    bool top = false;
    bool mid = false;
    bool operator==(const TabPlace&) const = default;
  };
  static TabPlace PlaceMoreTab(float screenY, float screenHeight, float width);
  // A picture sized so that its shorter side is `side`, keeping its aspect; one without a size
  // (not loaded) gets side x side.
  static engine::Vector2 ShortSideFit(engine::Vector2 sprite, float side);
  // Whether the answered post may be shown in a quote.
  static bool QuoteOpen(const StudyTalkData& data);

  UIStudyTalkItem* row() const { return _uiParent.get(); }
  UITalkMoreTab* curMore() const { return _curMore.get(); }
  const std::string& localPath() const { return _localPath; }
  bool isQuoteRunning() const { return _reply.IsRunning(); }

 private:
  static engine::Routine LoadPicture(engine::Ref<UITalkGroup> self, std::string uri, bool isLocal);
  // The yes/no question, then the action for one's own post (ownPost) or another's.
  void ConfirmAction(const char* questionKey, bool ownPost, engine::Routine (*action)(engine::Ref<UITalkGroup>, int));
  // Run on the board: deleting hides this bubble, which would stop its own routines.
  static engine::Routine Declare(engine::Ref<UITalkGroup> self, int seq);
  static engine::Routine Delete(engine::Ref<UITalkGroup> self, int seq);
  void SizePicture();
  void Jump();
  bool isMineBubble() const;

  engine::Ref<UIStudyTalkItem> _uiParent;
  engine::Ref<UITalkMoreTab> _curMore;
  std::string _localPath;
  engine::RoutineHandle _reply;
};
