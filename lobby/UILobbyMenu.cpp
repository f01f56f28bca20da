/*
 * Builds the lobby's main screen from a book-list reply and runs its start-up steps one after
 * another. SetData fills the shelf from a tile pool, makes the pages the scene lacks, introduces
 * the pages to each other and then queues the steps. StartAction raises _isWait, runs a step and
 * goes on only once that step, or something it started, calls EndWait, so a step that never gets
 * there holds up the rest of the queue. Later calls rebuild the shelf or pass a request on to a
 * page, and do nothing when that page is absent.
 */
#include "lobby/UILobbyMenu.h"

#include <algorithm>

#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tween.h"
#include "lobby/LobbyHooks.h"
#include "account/UIKakaoCalenderEvent.h"
#include "account/UISetting.h"
#include "lobby/UIBookSearch.h"
#include "lobby/UIDownBook.h"
#include "lobby/UIHomeworkScroll.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenuItem.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIVXBook.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/LibraryPackets.h"

// Entries added with Add that start with pf or end in Template are resource paths. The page or
// popup of the same name is made from them only when its Ref was left empty.
void UILobbyMenu::DeclareFields(engine::FieldList<UILobbyMenu>& f) {
  f.Add("pfBook", &UILobbyMenu::pfBook);
  f.Ref("uiBookParent", &UILobbyMenu::uiBookParent);
  f.Ref("uiBookTrash", &UILobbyMenu::uiBookTrash);
  f.Ref("uiHomework", &UILobbyMenu::uiHomework);
  f.Ref("uiSearch", &UILobbyMenu::uiSearch);
  f.Ref("uiSearchResult", &UILobbyMenu::uiSearchResult);
  f.Add("pfSearch", &UILobbyMenu::pfSearch);
  f.Add("pfSearchResult", &UILobbyMenu::pfSearchResult);
  f.Ref("uiLobbyItemList", &UILobbyMenu::uiLobbyItemList);
  f.Ref("uiDownBook", &UILobbyMenu::uiDownBook);
  f.Add("pfVXBook", &UILobbyMenu::pfVXBook);
  f.Ref("uiBook", &UILobbyMenu::uiBook);
  f.Add("pfStudyTalk", &UILobbyMenu::pfStudyTalk);
  f.Ref("uiStudyTalk", &UILobbyMenu::uiStudyTalk);
  f.Ref("goGuestTalkBox", &UILobbyMenu::goGuestTalkBox);
  f.Ref("imgGuestTalkBox", &UILobbyMenu::imgGuestTalkBox);
  f.Ref("lbGuestMessage", &UILobbyMenu::lbGuestMessage);
  f.Ref("uiTutorial", &UILobbyMenu::uiTutorial);
  f.Add("tutorialTemplate", &UILobbyMenu::tutorialTemplate);
  f.Ref("uiKakaoEvent", &UILobbyMenu::uiKakaoEvent);
  f.Add("kakaoEventTemplate", &UILobbyMenu::kakaoEventTemplate);
}

namespace {

// Without a model or save data the answer is false, so no guest step is queued.
bool IsGuest() {
  Model* model = Model::instance();
  return model && model->saveData() && model->saveData()->loginType == LoginType::Guest;
}

bool InKorea() {
  Model* model = Model::instance();
  return model && model->connLocale() == "KR";
}

}  // namespace

// The order matters: the pool must exist before the shelf borrows from it, the pages before they
// are wired, and both before the steps that use them. It can run again: the pool and the pages
// already made are kept, while the shelf and the queue are built anew.
void UILobbyMenu::SetData(UILobby* uiLobby, const SC_QNBookList& reply) {
  _uiLobby = uiLobby;
  _kakaoSyncData = reply.kakaoSync;

  if (!_uiBookPool) {
    // The factory is kept after this call returns, so it holds a checked reference and makes
    // nothing once the menu is gone.
    engine::Ref<UILobbyMenu> self(this);
    _uiBookFactory = NCore::Factory<UIQNBookCover>([self]() -> UIQNBookCover* {
      if (!self) return nullptr;
      return SpawnObj<UIQNBookCover>(LoadTemplate(self->pfBook), self->uiBookParent.get());
    });
    _uiBookPool = std::make_unique<NCore::ObjPool<UIQNBookCover>>(_uiBookFactory);
  }
  SpawnBookList(reply.bookCovers);
  // A book page placed in the scene wins over the template, and a second SetData finds the slot
  // filled and makes no other.
  if (!uiBook && !pfVXBook.empty()) {
    engine::GameObject* root = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    if (engine::GameObject* go = SpawnObj(LoadTemplate(pfVXBook), root, true)) {
      // Above the shelf, below the download page.
      if (uiDownBook) go->transform()->SetSiblingIndex(uiDownBook->transform()->GetSiblingIndex());
      go->SetActive(false);
      uiBook = go->GetComponent<UIVXBook>();
    }
  }
  // The search pages lie over the shelf and under the book page they open.
  SpawnPage(pfSearchResult, uiSearchResult);
  SpawnPage(pfSearch, uiSearch);
  if (!uiStudyTalk && !pfStudyTalk.empty()) {
    engine::GameObject* root = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    // Over every page of the lobby: it is opened from the book page and turns the screen.
    if (engine::GameObject* go = SpawnObj(LoadTemplate(pfStudyTalk), root, true)) {
      go->transform()->SetAsLastSibling();
      go->SetActive(false);
      uiStudyTalk = go->GetComponent<UIStudyTalk>();
    }
  }
  // Wiring comes after all the pages are made, so those from the scene and those from templates
  // are treated alike. The study board is given the book page, which is null if there was neither
  // a page nor a template.
  if (UIVXBook* book = uiBook.get()) book->SetData(this);
  if (UIStudyTalk* board = uiStudyTalk.get()) board->SetData(uiBook.get());
  if (UIHomeworkScroll* homework = uiHomework.get()) homework->SetData(this);
  if (UIBookSearch* search = uiSearch.get()) search->SetData(this);
  if (UISearchResult* result = uiSearchResult.get()) result->SetData(this);
  if (UIKakaoCalenderEvent* event = uiKakaoEvent.get()) event->SetData(uiLobby ? uiLobby->uiSetting.get() : nullptr);

  _startActions.clear();
  _startActions.push_back([this] { StartBookLoadImage(); });
  _startActions.push_back([this] { StartGetRoomInfo(); });
  _startActions.push_back([this] { StartLoadHomework(); });
  _startActions.push_back([this] { StartTutorial(); });
  // Korea and guest mode are judged here, when queuing, not when the step's turn comes. A guest in
  // Korea gets six steps, a registered learner elsewhere four.
  if (InKorea()) _startActions.push_back([this] { StartRoutine(OpenKakaoEvent()); });
  if (IsGuest()) _startActions.push_back([this] { StartGuestEvent(); });
  // The runner of an earlier SetData is stopped first, or two runners would take steps from the
  // same queue and share one _isWait.
  StopRoutine(startAction_);
  startAction_ = StartRoutine(StartAction());
}

engine::Routine UILobbyMenu::StartAction() {
  while (!_startActions.empty()) {
    // Raised before the step runs, because a step may end inside its own call, as StartTutorial
    // does when the tutorial was already seen. Raised afterwards, it would wipe out that EndWait
    // and the wait would not finish.
    _isWait = true;
    // The step is moved out and popped before it is called, so clearing the queue meanwhile does
    // not destroy the function being run, and pendingActions no longer counts it.
    std::function<void()> action = std::move(_startActions.front());
    _startActions.pop_front();
    action();
    co_await engine::While([this] { return _isWait; });
  }
}

// Replaces the whole shelf: the old tiles go back to the pool and one tile is borrowed for each
// record, in the order of the list.
void UILobbyMenu::SpawnBookList(const std::vector<QNBookCover>& list) {
  for (const engine::Ref<UIQNBookCover>& cover : _uiBookCoverList) {
    UIQNBookCover* c = cover.get();
    if (!c) continue;
    // A returned tile can be lent again for another book, so its routines and this menu's handlers
    // are taken off before it goes back.
    c->StopAllRoutines();
    c->OnOpenBook.Remove(this, &UILobbyMenu::OpenBook);
    c->OnUpdateDownPrg.Remove(this, &UILobbyMenu::DownBookOnProgress);
    _uiBookPool->Return(c, uiBookTrash ? uiBookTrash->transform() : nullptr);
  }
  _uiBookCoverList.clear();
  for (const QNBookCover& record : list) SpawnBook(record, true);
}

// Needs the pool made in SetData. The tile is appended without checking whether the course is
// already on the shelf.
UIQNBookCover* UILobbyMenu::SpawnBook(const QNBookCover& record, bool loadCover) {
  UIQNBookCover* cover = _uiBookPool->Barrow(uiBookParent ? uiBookParent->transform() : nullptr);
  // Tiles keep shelf order: a tile taken from the trash goes to the end.
  cover->transform()->SetAsLastSibling();
  cover->SetData(this, record, loadCover);
  // Removing before adding leaves one handler on the tile even if it was still bound; with two, a
  // single tap would open the book twice.
  cover->OnOpenBook.Remove(this, &UILobbyMenu::OpenBook);
  cover->OnOpenBook.Add(this, &UILobbyMenu::OpenBook);
  cover->OnUpdateDownPrg.Remove(this, &UILobbyMenu::DownBookOnProgress);
  cover->OnUpdateDownPrg.Add(this, &UILobbyMenu::DownBookOnProgress);
  _uiBookCoverList.emplace_back(cover);
  return cover;
}

void UILobbyMenu::OpenBook(const QNBookCover& cover) { StartRoutine(GetBookInfo(cover)); }

// The record is taken by value because the routine outlasts the call that started it, and the
// caller's reference may be gone when the reply arrives.
engine::Routine UILobbyMenu::GetBookInfo(QNBookCover cover) {
  std::shared_ptr<SC_QNBookInfo> reply = co_await Ask<SC_QNBookInfo>(std::make_shared<CS_QNBookInfo>(cover.courseId));
  if (!reply || !reply->bookInfo) co_return;
  auto bookInfo = std::make_shared<BookInfo>(std::move(*reply->bookInfo));
  // The book page comes first, then the hook if one is set; with neither, the request is only
  // logged.
  if (UIVXBook* book = uiBook.get())
    book->Open(std::move(bookInfo), cover);
  else if (LobbyHooks::openBookPage)
    LobbyHooks::openBookPage(std::move(bookInfo), cover);
  else
    engine::Debug::Log("Lobby: no book page to open course " + std::to_string(cover.courseId));
}

// When the request fails, the shelf and the lobby's Kakao state stay as they were.
engine::Routine UILobbyMenu::RefreshBookList() {
  std::shared_ptr<SC_QNBookList> reply = co_await Ask<SC_QNBookList>(std::make_shared<CS_QNBookList>());
  if (!reply) co_return;
  SpawnBookList(reply->bookCovers);
  if (UILobby* lobby = _uiLobby.get()) lobby->SetStateKakaoSync(reply->kakaoSync.syncType);
}

// The id is compared with the record's courseId. The first matching tile is returned, or null when
// the course is not on the shelf.
UIQNBookCover* UILobbyMenu::FindBook(int bookId) const {
  for (const engine::Ref<UIQNBookCover>& cover : _uiBookCoverList)
    if (cover && cover->bookCover().courseId == bookId) return cover.get();
  return nullptr;
}

void UILobbyMenu::OpenSearch() {
  if (UIBookSearch* search = uiSearch.get()) search->Open();
}

void UILobbyMenu::OpenSearchResult(const std::string& keyword, std::shared_ptr<SC_QNBookSearch> reply) {
  if (UISearchResult* result = uiSearchResult.get(); result && reply) result->Open(keyword, *reply);
}

// Does nothing when the slot is filled or the path is empty, so it can be called on every SetData.
// The new page goes under the menu's parent, beside the menu, and stays hidden until it is opened.
template <class Page>
void UILobbyMenu::SpawnPage(const std::string& path, engine::Ref<Page>& slot) {
  if (slot || path.empty()) return;
  engine::GameObject* root = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  engine::GameObject* go = SpawnObj(LoadTemplate(path), root, true);
  if (!go) return;
  if (uiDownBook) go->transform()->SetSiblingIndex(uiDownBook->transform()->GetSiblingIndex());
  go->SetActive(false);
  slot = go->GetComponent<Page>();
}

void UILobbyMenu::OpenDownBookPage(UIQNBookCover* cover) {
  if (uiDownBook) uiDownBook->Open(cover);
}

void UILobbyMenu::CloseDownBookPage() {
  if (uiDownBook) uiDownBook->CloseFinished();
}

void UILobbyMenu::DownBookOnProgress(float rate) {
  if (uiDownBook) uiDownBook->OnProgress(rate);
}

// Called with the room-info result and also as the tutorial's OnHomeworkActive handler, so both
// drive the same panel.
void UILobbyMenu::HomeworkParentActive(bool shown) {
  if (UIHomeworkScroll* homework = uiHomework.get()) homework->ParentSetActive(shown);
}

bool UILobbyMenu::HomeworkShown() const {
  const UIHomeworkScroll* homework = uiHomework.get();
  return homework && homework->ParentActiveSelf();
}

// No end callback is passed, since no start-up step waits for this reload; StartLoadHomework
// passes one.
void UILobbyMenu::HomeworkReload() {
  if (UIHomeworkScroll* homework = uiHomework.get()) homework->StartRoutine(homework->OnCS_GetHomework(nullptr));
}

void UILobbyMenu::SetHomework() {
  if (UIHomeworkScroll* homework = uiHomework.get()) homework->SetHomework(true);
}

void UILobbyMenu::OpenRegister() {
  if (UILobby* lobby = _uiLobby.get()) lobby->OnButton_btnRegister();
}

void UILobbyMenu::OpenCommunity(int courseId) {
  if (UIStudyTalk* board = uiStudyTalk.get()) board->Open(courseId);
}

// --- Start-up actions. Each clears _isWait when it is done, failed or not, so that one failed
// request does not hold back the rest.

void UILobbyMenu::StartBookLoadImage() { StartRoutine(BookLoadImages()); }

engine::Routine UILobbyMenu::BookLoadImages() {
  // A copy, because RefreshBookList can rebuild the member list while this routine is waiting,
  // which would break a loop running over it.
  const std::vector<engine::Ref<UIQNBookCover>> covers = _uiBookCoverList;
  for (const engine::Ref<UIQNBookCover>& cover : covers) {
    if (!cover) continue;
    // Tiles are waited for in turn, so the step lasts as long as the slowest one. A tile that is
    // gone counts as finished, and an empty shelf ends the step at once.
    co_await engine::Until([cover] { return !cover || cover->isDownImage; });
  }
  EndWait();
}

void UILobbyMenu::StartGetRoomInfo() { StartRoutine(OnCS_GetRoomInfo()); }

// Queued ahead of the homework step because its reply decides whether the homework panel is shown.
// Without a reply the buttons and the panel keep their state.
engine::Routine UILobbyMenu::OnCS_GetRoomInfo() {
  std::shared_ptr<SC_GetRoomInfo> reply = co_await Ask<SC_GetRoomInfo>(std::make_shared<CS_GetRoomInfo>());
  if (reply) {
    for (const engine::Ref<UILobbyMenuItem>& item : uiLobbyItemList) {
      if (!item) continue;
      // The first row of the item's type is used. If the reply lists only a Homework row, the
      // homework item gets it and items of other types get an empty value, which hides them.
      std::optional<LobbyMenu> match;
      for (const LobbyMenu& menu : reply->lobbyMenuList)
        if (menu.type == item->type) {
          match = menu;
          break;
        }
      item->SetData(match);
    }
    // The panel is there for learners whose lobby lists a homework row.
    HomeworkParentActive(std::any_of(reply->lobbyMenuList.begin(), reply->lobbyMenuList.end(),
                                     [](const LobbyMenu& menu) { return menu.type == LobbyMenuType::Homework; }));
  }
  EndWait();
}

void UILobbyMenu::StartLoadHomework() {
  UIHomeworkScroll* homework = uiHomework.get();
  // A hidden or absent panel has nothing to load, so the step ends here instead of waiting for a
  // callback.
  if (!HomeworkShown() || !homework) {
    EndWait();
    return;
  }
  // The reply may come after the menu is gone, so the callback checks a reference rather than
  // using this directly.
  engine::Ref<UILobbyMenu> self(this);
  homework->StartRoutine(homework->OnCS_GetHomework([self] {
    if (self) self->EndWait();
  }));
}

// Makes the two popups hidden, so that the start-up steps only have to open them. They go under
// the menu's parent, or under the menu itself when it has none.
void UILobbyMenu::Awake() {
  engine::GameObject* parent = gameObject()->parent() ? gameObject()->parent() : gameObject();
  if (!uiTutorial && !tutorialTemplate.empty()) {
    uiTutorial = SpawnObj<UIMainTutorial>(LoadTemplate(tutorialTemplate), parent);
    if (uiTutorial) uiTutorial->gameObject()->SetActive(false);
  }
  if (!uiKakaoEvent && !kakaoEventTemplate.empty()) {
    uiKakaoEvent = SpawnObj<UIKakaoCalenderEvent>(LoadTemplate(kakaoEventTemplate), parent);
    if (uiKakaoEvent) uiKakaoEvent->gameObject()->SetActive(false);
  }
}

void UILobbyMenu::StartTutorial() {
  Model* model = Model::instance();
  // With no model or save data the tutorial counts as not seen and is opened.
  const bool seen = model && model->saveData() && model->saveData()->tutorialData.GetBool("Main");
  UIMainTutorial* tutorial = uiTutorial.get();
  if (seen || !tutorial) {
    EndWait();
    return;
  }
  // The tutorial gets the tiles now on the shelf, since it hides and shows those very objects.
  tutorial->_uiQNBookList = _uiBookCoverList;
  tutorial->OnHomeworkActive.Remove(this, &UILobbyMenu::HomeworkParentActive);
  tutorial->OnHomeworkActive.Add(this, &UILobbyMenu::HomeworkParentActive);
  engine::Ref<UILobbyMenu> self(this);
  // The step lasts until the learner closes the tutorial, so the Kakao and guest steps wait behind
  // it.
  tutorial->OnTutorialClose.Add([self] {
    if (self) self->EndWait();
  });
  // The panel's state is read before Open hides the panel, which lets the tutorial restore it on
  // closing.
  tutorial->Open(HomeworkShown());
}

engine::Routine UILobbyMenu::OpenKakaoEvent() {
  std::shared_ptr<SC_GetUserFirstLogin> reply =
      co_await Ask<SC_GetUserFirstLogin>(std::make_shared<CS_GetUserFirstLogin>());
  Model* model = Model::instance();
  const bool period = model && model->isKakaoEventPeriod();
  // Looked up after the wait, since the popup may have gone while the request was under way.
  UIKakaoCalenderEvent* popup = uiKakaoEvent.get();
  if (!reply || !period || !popup) {
    EndWait();
    co_return;
  }
  // There are two ways in: a first login with Kakao, or sync type Y. A first login without Kakao
  // but with type Y opens the popup with false; with another type the step just ends.
  const bool firstAndKakao = reply->isFirst && reply->isKakao;
  if (!(firstAndKakao || _kakaoSyncData.syncType == KakaoSyncType::Y)) {
    EndWait();
    co_return;
  }
  popup->SetData(_uiLobby ? _uiLobby->uiSetting.get() : nullptr);
  // When the popup declines to open, this step ends here and no close handler is added.
  if (!popup->Open(firstAndKakao)) {
    EndWait();
    co_return;
  }
  // The handler ends this start-up step once and is dropped.
  auto token = std::make_shared<engine::Event<>::Token>(0);
  // The token is shared because the handler is built before Add returns the value it needs to
  // remove itself.
  engine::Ref<UILobbyMenu> self(this);
  engine::Ref<UIKakaoCalenderEvent> closing(popup);
  *token = popup->OnClose.Add([self, closing, token] {
    if (closing) closing->OnClose.Remove(*token);
    if (self) self->EndWait();
  });
}

// The talk box repeats until it is stopped, so the step ends at once instead of waiting for it.
// The handle is kept for StopGuestEvent.
void UILobbyMenu::StartGuestEvent() {
  StopRoutine(_stopGuestEvent);
  _stopGuestEvent = StartRoutine(GuestTalkBoxAnim());
  EndWait();
}

// One round fades in over 0.3 s within a 1.3 s wait, leaving about 1 s at full strength, then
// fades out within a 180 s wait. A new round thus starts about every 181.3 s.
engine::Routine UILobbyMenu::GuestTalkBoxAnim() {
  if (goGuestTalkBox) goGuestTalkBox->SetActive(true);
  while (true) {
    if (imgGuestTalkBox) engine::Tween::Fade(imgGuestTalkBox.get(), 1.0f, kGuestFadeSeconds);
    if (lbGuestMessage) engine::Tween::Fade(lbGuestMessage.get(), 1.0f, kGuestFadeSeconds);
    co_await engine::Seconds(kGuestShowSeconds);
    if (imgGuestTalkBox) engine::Tween::Fade(imgGuestTalkBox.get(), 0.0f, kGuestFadeSeconds);
    if (lbGuestMessage) engine::Tween::Fade(lbGuestMessage.get(), 0.0f, kGuestFadeSeconds);
    co_await engine::Seconds(kGuestRepeatSeconds);
  }
}

void UILobbyMenu::StopGuestEvent() {
  // The routine is stopped before the tweens are killed, so it cannot start another fade after
  // them.
  StopRoutine(_stopGuestEvent);
  _stopGuestEvent = {};
  if (imgGuestTalkBox) engine::Tween::KillTweensOf(imgGuestTalkBox.get());
  if (lbGuestMessage) engine::Tween::KillTweensOf(lbGuestMessage.get());
  if (goGuestTalkBox) goGuestTalkBox->SetActive(false);
  // The shelf on show was loaded before guest mode ended, so the list is asked for again.
  StartRoutine(RefreshBookList());
}

// The pool exists only once SetData has run.
void UILobbyMenu::OnDestroy() {
  if (_uiBookPool) _uiBookPool->Destroy();
}
