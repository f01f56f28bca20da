#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/ObjPool.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/KakaoSyncData.h"
#include "lobby/QNBookCover.h"
#include "lobby/UIQNBookCover.h"
#include "ui/UIComponent.h"

class SC_QNBookList;
class SC_QNBookSearch;
class UIDownBook;
class UIHomeworkScroll;
class UIBookSearch;
class UISearchResult;
class UILobby;
class UILobbyMenuItem;
class UIKakaoCalenderEvent;
class UIMainTutorial;
class UIVXBook;
class UIStudyTalk;

// The lobby's main screen: the shelf and the queue of start-up actions, run one at a time.
class UILobbyMenu : public UIComponent {
  ENGINE_COMPONENT(UILobbyMenu)
 public:
  static constexpr float kGuestFadeSeconds = 0.3f;
  static constexpr float kGuestShowSeconds = 1.3f;
  static constexpr float kGuestRepeatSeconds = 180.0f;

  static void DeclareFields(engine::FieldList<UILobbyMenu>& f);

  std::string pfBook;  // the tile template's resource path
  engine::Ref<engine::GameObject> uiBookParent;
  engine::Ref<engine::GameObject> uiBookTrash;
  engine::Ref<UIHomeworkScroll> uiHomework;
  engine::Ref<UIBookSearch> uiSearch;
  engine::Ref<UISearchResult> uiSearchResult;
  std::string pfSearch, pfSearchResult;  // their templates, made when the scene has none
  std::vector<engine::Ref<UILobbyMenuItem>> uiLobbyItemList;
  engine::Ref<UIDownBook> uiDownBook;
  // The book page: made from its template beside this screen when the lobby is built.
  std::string pfVXBook;
  engine::Ref<UIVXBook> uiBook;
  // The course board, made from its template over the lobby's pages when the lobby is built.
  std::string pfStudyTalk;
  engine::Ref<UIStudyTalk> uiStudyTalk;
  engine::Ref<engine::GameObject> goGuestTalkBox;
  engine::Ref<engine::Image> imgGuestTalkBox;
  engine::Ref<engine::Text> lbGuestMessage;
  // The first-run tutorial, made from its template beside the menu when the menu wakes.
  engine::Ref<UIMainTutorial> uiTutorial;
  std::string tutorialTemplate;
  // The Kakao event popup, made the same way.
  engine::Ref<UIKakaoCalenderEvent> uiKakaoEvent;
  std::string kakaoEventTemplate;

  void Awake() override;

  void SetData(UILobby* uiLobby, const SC_QNBookList& reply);
  void SpawnBookList(const std::vector<QNBookCover>& list);
  UIQNBookCover* SpawnBook(const QNBookCover& record, bool loadCover);
  void OpenBook(const QNBookCover& cover);
  // Fetches the book's units and opens the book page; on failure nothing opens.
  engine::Routine GetBookInfo(QNBookCover cover);
  engine::Routine RefreshBookList();
  UIQNBookCover* FindBook(int bookId) const;
  void OpenSearch();
  void OpenSearchResult(const std::string& keyword, std::shared_ptr<SC_QNBookSearch> reply);
  void OpenDownBookPage(UIQNBookCover* cover);
  void CloseDownBookPage();
  void DownBookOnProgress(float rate);
  void HomeworkParentActive(bool shown);
  bool HomeworkShown() const;
  void HomeworkReload();
  // Shows the homework list again at the place it was scrolled to.
  void SetHomework();
  void StopGuestEvent();
  void OpenRegister();
  void OpenCommunity(int courseId);
  void EndWait() { _isWait = false; }

  const std::vector<engine::Ref<UIQNBookCover>>& uiBookCoverList() const { return _uiBookCoverList; }
  bool isWait() const { return _isWait; }
  // Start-up actions still queued (the one running is not counted).
  std::size_t pendingActions() const { return _startActions.size(); }
  bool isRunningActions() const { return startAction_.IsRunning(); }
  bool isGuestEventRunning() const { return _stopGuestEvent.IsRunning(); }
  const KakaoSyncData& kakaoSyncData() const { return _kakaoSyncData; }

  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine StartAction();
  engine::Routine BookLoadImages();
  engine::Routine OnCS_GetRoomInfo();
  engine::Routine OpenKakaoEvent();
  engine::Routine GuestTalkBoxAnim();
  void StartBookLoadImage();
  void StartGetRoomInfo();
  void StartLoadHomework();
  void StartTutorial();
  void StartGuestEvent();
  template <class Page>
  void SpawnPage(const std::string& path, engine::Ref<Page>& slot);

  engine::Ref<UILobby> _uiLobby;
  std::deque<std::function<void()>> _startActions;
  std::vector<engine::Ref<UIQNBookCover>> _uiBookCoverList;
  NCore::Factory<UIQNBookCover> _uiBookFactory;
  std::unique_ptr<NCore::ObjPool<UIQNBookCover>> _uiBookPool;
  bool _isWait = false;
  engine::RoutineHandle _stopGuestEvent;
  engine::RoutineHandle startAction_;
  KakaoSyncData _kakaoSyncData;
};
