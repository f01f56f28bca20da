#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/ObjPool.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Image.h"
#include "engine/gui/PointerRelay.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "lobby/UIProfile.h"
#include "lobby/UIStudyTalkItem.h"
#include "net/packets/CommunityPackets.h"
#include "ui/UICInputField.h"
#include "ui/UIPopup.h"

class UICommunityNoticeItem;
class UIPicturePopup;
class UIReply;
class UITalkItemMoreManager;
class UIVXBook;

// A course's board: posts paged in from the newest backwards into a bounded list of rows, a
// strip of rotating notices, text and picture posts shown at once as the learner's own rows.
// The screen turns to portrait while it is open.
class UIStudyTalk : public UIPopup, public StudyTalkBoard {
  ENGINE_COMPONENT(UIStudyTalk)
 public:
  static constexpr float DefProfileSize = 58;
  static constexpr int MaxTextLength = 350;
  static constexpr int LoadPageSize = 10;
  static constexpr float NoticeItemSize = 32;
  static constexpr float kNoticeWaitSeconds = 2.0f;
  static constexpr float kNoticeMoveSeconds = 0.5f;
  static constexpr float kToastFadeSeconds = 0.3f;
  static constexpr float kToastShowSeconds = 2.0f;
  static constexpr int kNoticePageSize = 3;

  static void DeclareFields(engine::FieldList<UIStudyTalk>& f);

  engine::Ref<engine::CanvasScaler> scaler;  // none in the template: the canvas the board is on
  engine::Ref<engine::GameObject> goNew;
  std::string pfItem;
  std::string pfNotice;
  engine::Ref<engine::GameObject> noticeParent;
  engine::Ref<engine::GameObject> itemParent;
  engine::Ref<engine::RectTransform> viewportRect;
  engine::Ref<engine::GameObject> itemTrash;
  engine::Ref<UIPicturePopup> uiPicture;
  engine::Ref<UICInputField> inpMessage;
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbToastMessage;
  engine::Ref<engine::CanvasGroup> toastGroup;
  engine::Ref<UITalkItemMoreManager> uiMoreManager;
  engine::Ref<UIProfile> uiProfile;
  engine::Ref<engine::Image> imgProfile;
  engine::Ref<engine::ScrollRect> scvTalk;
  engine::Ref<UIReply> uiReply;
  engine::Ref<engine::PointerRelay> listTouch;
  engine::Ref<engine::Button> btnOpenProfile;
  engine::Ref<engine::Button> btnUpdateCommunity;
  engine::Ref<engine::Button> btnCamera;
  engine::Ref<engine::Button> btnGallery;
  engine::Ref<engine::Button> btnSendMessage;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  void OnDestroy() override;

  void SetData(UIVXBook* book);
  using UIPopup::Open;
  void Open(int courseId);
  void Close() override;

  engine::Routine LoadData();
  // Loads the first page and the notices once per opening.
  engine::Routine LoadCommunityData() override;
  engine::Routine LoadList(int loadCount);
  engine::Routine LoadNotice();
  engine::Routine UpdateEvent();
  // A new post from the input (replyTo none), or an answer to replyTo with the reply popup's
  // text. Static: an answer is sent from the app model and may outlive the board.
  static engine::Routine CoSendMessage(engine::Ref<UIStudyTalk> board, std::shared_ptr<StudyTalkData> replyTo,
                                       std::string text);
  engine::Routine SendImage(std::string path);

  void SetProfile(std::shared_ptr<SC_GetProfile> profile) override;
  void SetProfile(const SC_GetProfile& profile) { SetProfile(std::make_shared<SC_GetProfile>(profile)); }
  void CheckNewNotice();

  void SuccessDecalre();
  void ReturnItem(UIStudyTalkItem* item);
  engine::Routine JumpToScroll(LastMessageState state);
  void StartJumpToScroll(LastMessageState state);
  void OpenToast(const std::string& text);
  const std::shared_ptr<SC_GetProfile>& getProfile() const { return _resPacket; }

  void OpenPicturePopup(int seq, const std::string& path, bool isLocal);
  void OpenDeletePopup(UIStudyTalkItem* item);
  void OpenReplyPopup(std::shared_ptr<StudyTalkData> data);

  // The rows of one page reply onto the board: an older page at the top, a first page (also a
  // refresh) at the end, trimmed to the newest LoadPageSize rows.
  void PlacePage(std::vector<StudyTalkData>& rows, bool older);
  // What a pull-down asks for: the page after the one asked for last.
  void PullOlder();

  void OnPointerDown(engine::PointerEventData& eventData);
  void OnPointerUp(engine::PointerEventData& eventData);
  void OnButton_btnOpenProfile();
  void OnButton_btnUpdateCommunity();
  void OnButton_btnCamera();
  void OnButton_btnGallery();
  void OnButton_btnSendMessage();
  void OnCompleLoadImage(std::string path);

  // The rows on the board in list order; the display order may differ (see LoadList).
  const std::vector<engine::Ref<UIStudyTalkItem>>& outItems() const { return _outItems; }
  std::vector<engine::Ref<UICommunityNoticeItem>> noticeItems() const;
  int courseId() const { return _courseId; }
  int curPage() const { return _curPage; }
  int prevPage() const { return _prevPage; }
  bool loaded() const { return _loaded; }
  UIVXBook* uiBook() const { return _uiBook.get(); }
  // Whether any of the board's own loads or sends is under way.
  bool isBusy() const;

 private:
  void PickPicture(bool camera);
  UIStudyTalkItem* BarrowItem();
  void AppendOwnRow(std::shared_ptr<StudyTalkData> data);
  void PlaceOlderPage(std::vector<StudyTalkData>& rows);
  void PlaceFirstPage(std::vector<StudyTalkData>& rows);
  UIStudyTalkItem* FindRow(int boardSeq) const;
  void ResizeProfile(bool loaded);
  void ClearNotices();
  engine::Routine ToastRoutine();
  void SetPortrait(bool portrait);

  engine::Ref<UIVXBook> _uiBook;
  int _courseId = 0;
  int _curPage = 1;
  int _prevPage = 0;
  bool _loaded = false;
  bool _lastLoadOk = false;  // the last page request had a good reply
  float _startTouchPosY = 0;
  float _startNoticePosY = 0;
  NCore::Factory<UIStudyTalkItem> _itemFactory;
  std::unique_ptr<NCore::ObjPool<UIStudyTalkItem>> _itemPool;
  std::vector<engine::Ref<UIStudyTalkItem>> _outItems;
  std::shared_ptr<SC_GetProfile> _resPacket;
  std::vector<engine::Ref<UICommunityNoticeItem>> _noticeItems;
  engine::Tween _noticeTween;
  engine::Tween _toastIn;
  engine::Tween _toastOut;
  engine::RoutineHandle _toast;
  engine::RoutineHandle _loadData;
  engine::RoutineHandle _loadList;
  engine::RoutineHandle _community;
  engine::RoutineHandle _update;
  engine::RoutineHandle _send;
};
