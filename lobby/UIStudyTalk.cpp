/*
 * Runs the study talk board: it loads posts page by page, rolls the notices, sends texts and
 * pictures, and opens the popups for profile, reply and picture. SetData must come before Open, as
 * it creates the row pool. Open starts LoadData, which gets the profile and then
 * LoadCommunityData, or opens the profile editor when there is none yet. Rows in use are listed in
 * _outItems and go back to the pool when trimmed, replaced or closed. _curPage and _prevPage track
 * paging, and _loadList shows whether a page is on its way.
 */
#include "lobby/UIStudyTalk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "account/ButtonBinding.h"
#include "app/HardCode.h"
#include "app/LoadingHold.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UICommunityNoticeItem.h"
#include "lobby/UIPicturePopup.h"
#include "lobby/UIProfile.h"
#include "lobby/UIReply.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkGroup.h"
#include "lobby/UITalkItemMoreManager.h"
#include "lobby/UIVXBook.h"
#include "net/Ask.h"
#include "net/packets/JsonRead.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TMPOpenLink.h"
#include "ui/Utils.h"

using jsonread::ReplaceAll;

namespace {

constexpr engine::Vector2 kPortraitResolution{720, 1280};
constexpr engine::Vector2 kLandscapeResolution{1280, 720};

// A picture the picker handed over is sent only when it is a file that can be read.
bool ReadableFile(const std::string& path) {
  // symlink_status does not follow links, so a link is refused even when it points to a regular
  // file. The error code keeps a missing path from throwing. Opening the file then tests that it
  // may be read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return false;
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

// A post with neither text nor file has nothing to show, and both placing methods leave it out.
bool Empty(const StudyTalkData& d) { return d.contents.empty() && d.fileUrl.empty(); }

}  // namespace

void UIStudyTalk::DeclareFields(engine::FieldList<UIStudyTalk>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("scaler", &UIStudyTalk::scaler);
  f.Ref("goNew", &UIStudyTalk::goNew);
  f.Add("pfItem", &UIStudyTalk::pfItem);
  f.Add("pfNotice", &UIStudyTalk::pfNotice);
  f.Ref("noticeParent", &UIStudyTalk::noticeParent);
  f.Ref("itemParent", &UIStudyTalk::itemParent);
  f.Ref("viewportRect", &UIStudyTalk::viewportRect);
  f.Ref("itemTrash", &UIStudyTalk::itemTrash);
  f.Ref("uiPicture", &UIStudyTalk::uiPicture);
  f.Ref("inpMessage", &UIStudyTalk::inpMessage);
  f.Ref("lbTitle", &UIStudyTalk::lbTitle);
  f.Ref("lbToastMessage", &UIStudyTalk::lbToastMessage);
  f.Ref("toastGroup", &UIStudyTalk::toastGroup);
  f.Ref("uiMoreManager", &UIStudyTalk::uiMoreManager);
  f.Ref("uiProfile", &UIStudyTalk::uiProfile);
  f.Ref("imgProfile", &UIStudyTalk::imgProfile);
  f.Ref("scvTalk", &UIStudyTalk::scvTalk);
  f.Ref("uiReply", &UIStudyTalk::uiReply);
  f.Ref("listTouch", &UIStudyTalk::listTouch);
  f.Ref("btnOpenProfile", &UIStudyTalk::btnOpenProfile);
  f.Ref("btnUpdateCommunity", &UIStudyTalk::btnUpdateCommunity);
  f.Ref("btnCamera", &UIStudyTalk::btnCamera);
  f.Ref("btnGallery", &UIStudyTalk::btnGallery);
  f.Ref("btnSendMessage", &UIStudyTalk::btnSendMessage);
  f.Ref("btnClose", &UIStudyTalk::btnClose);
}

void UIStudyTalk::Awake() {
  UIPopup::Awake();
  BindButton(btnOpenProfile, this, &UIStudyTalk::OnButton_btnOpenProfile);
  BindButton(btnUpdateCommunity, this, &UIStudyTalk::OnButton_btnUpdateCommunity);
  BindButton(btnCamera, this, &UIStudyTalk::OnButton_btnCamera);
  BindButton(btnGallery, this, &UIStudyTalk::OnButton_btnGallery);
  BindButton(btnSendMessage, this, &UIStudyTalk::OnButton_btnSendMessage);
  BindButton(btnClose, this, &UIStudyTalk::Close);
  if (engine::PointerRelay* relay = listTouch.get()) {
    relay->onPointerDown.Remove(this, &UIStudyTalk::OnPointerDown);
    relay->onPointerDown.Add(this, &UIStudyTalk::OnPointerDown);
    relay->onPointerUp.Remove(this, &UIStudyTalk::OnPointerUp);
    relay->onPointerUp.Add(this, &UIStudyTalk::OnPointerUp);
  }
}

void UIStudyTalk::SetData(UIVXBook* book) {
  _uiBook = book;
  // LoadNotice puts the strip back to this height, so it has to be taken before the strip first
  // moves.
  if (noticeParent) _startNoticePosY = noticeParent->transform()->localPosition().y;
  // The board turns the canvas it is drawn on.
  if (!scaler)
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
      if (engine::Canvas* root = canvas->rootCanvas()) scaler = root->GetComponent<engine::CanvasScaler>();
  // The pool is made once and kept over later calls. Its factory holds the board weakly and yields
  // no row when the board is gone.
  if (!_itemPool) {
    engine::Ref<UIStudyTalk> self(this);
    _itemFactory = NCore::Factory<UIStudyTalkItem>([self]() -> UIStudyTalkItem* {
      if (!self) return nullptr;
      return SpawnObj<UIStudyTalkItem>(LoadTemplate(self->pfItem), self->itemParent.get());
    });
    _itemPool = std::make_unique<NCore::ObjPool<UIStudyTalkItem>>(_itemFactory);
  }
  if (UIPicturePopup* picture = uiPicture.get()) picture->SetData();
  if (UIProfile* profile = uiProfile.get()) profile->SetData(this);
  if (UIReply* reply = uiReply.get()) reply->SetData(this);
}

void UIStudyTalk::Open(int courseId) {
  UIPopup::Open();
  SetPortrait(true);
  _courseId = courseId;
  _curPage = 1;
  // A pull-down undone on an earlier opening must not carry over.
  _prevPage = 0;
  // Lets LoadCommunityData run again for this opening.
  _loaded = false;
  if (goNew) goNew->SetActive(_uiBook && _uiBook->isNewNotice());
  StopRoutine(_loadData);
  _loadData = StartRoutine(LoadData());
}

void UIStudyTalk::SetPortrait(bool portrait) {
  engine::Screen::SetOrientation(portrait ? engine::ScreenOrientation::Portrait
                                          : engine::ScreenOrientation::LandscapeLeft);
  if (engine::CanvasScaler* s = scaler.get())
    s->SetReferenceResolution(portrait ? kPortraitResolution : kLandscapeResolution);
}

// A failed request ends the opening here, with no profile or posts loaded. The record in
// _resPacket is shared with the editor, which changes it in place.
engine::Routine UIStudyTalk::LoadData() {
  std::shared_ptr<SC_GetProfile> reply = co_await Ask<SC_GetProfile>(std::make_shared<CS_GetProfile>());
  if (!reply) co_return;
  _resPacket = reply;
  if (reply->state == ProfileState::None) {
    // The editor's close loads the board, or closes it while there is still no profile.
    if (UIProfile* profile = uiProfile.get()) profile->Open(_resPacket);
    co_return;
  }
  SetProfile(reply);
  _community = StartRoutine(LoadCommunityData());
}

engine::Routine UIStudyTalk::LoadCommunityData() {
  // The profile editor calls this each time it closes with a profile present; after the first load
  // of an opening those calls do nothing.
  if (_loaded || _loadList.IsRunning()) co_return;
  _loadList = StartRoutine(LoadList(LoadPageSize));
  // Waits on the handle, not on the routine directly, so that _loadList also tells PullOlder and
  // the update button that a page is loading.
  co_await engine::While([this] { return _loadList.IsRunning(); });
  StartRoutine(LoadNotice());
  if (UIVXBook* book = _uiBook.get()) book->ActiveNewTalk(false);
  _loaded = true;
}

engine::Routine UIStudyTalk::LoadList(int loadCount) {
  _lastLoadOk = false;
  // Kept across the wait, so the answer is placed as the page that was asked for.
  const int page = _curPage;
  std::shared_ptr<SC_CommunityList> reply =
      co_await Ask<SC_CommunityList>(std::make_shared<CS_CommunityList>(page, _courseId, loadCount));
  if (!reply || !reply->datas) {
    // A failed older page is asked for again by the next pull-down, not skipped.
    if (page > 1) _curPage = _prevPage;
    co_return;
  }
  _lastLoadOk = true;
  if (lbTitle) lbTitle->SetText(reply->bookName);
  std::vector<StudyTalkData>& rows = *reply->datas;
  if (rows.empty()) {
    // An empty older page means the end was reached. After page 3, a pull asks for 4; if that is
    // empty the number returns to 3, and the next pull asks for 4 again.
    _curPage = _prevPage;
    co_return;
  }
  LoadingHold blocker(true);
  PlacePage(rows, page > 1);
}

void UIStudyTalk::PlacePage(std::vector<StudyTalkData>& rows, bool older) {
  if (older)
    PlaceOlderPage(rows);
  else
    PlaceFirstPage(rows);
}

// Looks through the rows in use and returns null when the post is not among them. The placing
// methods use it to keep a post from appearing twice.
UIStudyTalkItem* UIStudyTalk::FindRow(int boardSeq) const {
  for (const engine::Ref<UIStudyTalkItem>& row : _outItems)
    if (row && row->boardSeq() == boardSeq) return row.get();
  return nullptr;
}

// The caller must add the row to _outItems, as trimming and Close return only the rows listed
// there.
UIStudyTalkItem* UIStudyTalk::BarrowItem() {
  if (!_itemPool) throw newException("UIStudyTalk: no row pool; SetData first");
  return _itemPool->Barrow(itemParent ? itemParent->transform() : nullptr);
}

void UIStudyTalk::PlaceOlderPage(std::vector<StudyTalkData>& rows) {
  // Newest first, because each row is then put above the one before: 7, 6, 5 placed in turn read
  // 5, 6, 7 from top to bottom.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StudyTalkData& a, const StudyTalkData& b) { return a.boardSeq > b.boardSeq; });
  std::vector<const StudyTalkData*> placed;
  for (const StudyTalkData& d : rows) {
    if (FindRow(d.boardSeq) || Empty(d)) continue;
    // FindRow sees only rows already in the list, so duplicates within this page are caught here.
    if (std::any_of(placed.begin(), placed.end(), [&](const StudyTalkData* p) { return p->boardSeq == d.boardSeq; }))
      continue;
    placed.push_back(&d);
  }
  // The oldest row placed carries the jump, so the list ends at its top also when rows were
  // skipped.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    UIStudyTalkItem* row = BarrowItem();
    row->transform()->SetAsFirstSibling();
    // Inserted at the front to match the order on screen. The front of _outItems is what trimming
    // removes first. Older pages are not trimmed here, so pulling can take the list beyond
    // LoadPageSize.
    _outItems.insert(_outItems.begin(), engine::Ref<UIStudyTalkItem>(row));
    row->SetData(this, std::make_shared<StudyTalkData>(*placed[i]),
                 i + 1 == placed.size() ? LastMessageState::JumpToStart : LastMessageState::None);
  }
}

void UIStudyTalk::PlaceFirstPage(std::vector<StudyTalkData>& rows) {
  // Oldest first, as each row in turn becomes the last one on screen. Afterwards rows are dropped
  // from the front until at most LoadPageSize remain.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StudyTalkData& a, const StudyTalkData& b) { return a.boardSeq < b.boardSeq; });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StudyTalkData& d = rows[i];
    const bool last = i + 1 == rows.size();
    if (UIStudyTalkItem* existing = FindRow(d.boardSeq)) {
      // A row kept from before gets no new SetData to carry the jump, so the jump is started
      // directly.
      if (last) StartJumpToScroll(LastMessageState::JumpToEnd);
      // A post deleted or removed since it was placed is shown anew as its deleted line.
      if (!d.isHidden && !d.isDeclare) {
        existing->transform()->SetAsLastSibling();
        continue;
      }
      ReturnItem(existing);
    }
    if (Empty(d)) continue;
    UIStudyTalkItem* row = BarrowItem();
    row->transform()->SetAsLastSibling();
    _outItems.emplace_back(row);
    row->SetData(this, std::make_shared<StudyTalkData>(d), last ? LastMessageState::JumpToEnd : LastMessageState::None);
  }
  while (_outItems.size() > static_cast<std::size_t>(LoadPageSize)) ReturnItem(_outItems.front().get());
}

engine::Routine UIStudyTalk::LoadNotice() {
  ClearNotices();
  // The strip goes back to its resting height before the request, since an earlier opening may
  // have left it in mid roll.
  engine::Transform* strip = noticeParent ? noticeParent->transform() : nullptr;
  if (strip) {
    engine::Vector3 p = strip->localPosition();
    strip->SetLocalPosition({p.x, _startNoticePosY, p.z});
  }
  std::shared_ptr<SC_CommunityNotice> reply =
      co_await Ask<SC_CommunityNotice>(std::make_shared<CS_CommunityNotice>(1, kNoticePageSize));
  if (!reply || !reply->datas || !strip) co_return;
  for (const StudyTalkData& d : *reply->datas) {
    auto* item = SpawnObj<UICommunityNoticeItem>(LoadTemplate(pfNotice), noticeParent.get());
    item->transform()->SetAsLastSibling();
    item->SetData(this, reply->noticeDomain, std::make_shared<StudyTalkData>(d));
    _noticeItems.emplace_back(item);
  }
  const int count = static_cast<int>(_noticeItems.size());
  // A single notice stays still, and with none there is nothing to roll.
  if (count < 2) co_return;
  const float start = strip->localPosition().y;
  int index = 0;
  co_await engine::Seconds(kNoticeWaitSeconds);
  // Has no end of its own; Close stops it with the board's other routines. With notices A, B, C it
  // shows A, B, C, then C moves to the top, the strip jumps back, and the next step shows A.
  while (true) {
    if (index < count - 1) {
      ++index;
    } else {
      // The last notice, which is showing, moves to the top and the strip back to its start:
      // the same notice stays in view, and the step goes on to the first.
      if (strip->childCount() > 0) strip->GetChild(strip->childCount() - 1)->SetAsFirstSibling();
      engine::Vector3 p = strip->localPosition();
      strip->SetLocalPosition({p.x, start, p.z});
      index = 1;
    }
    // The handle is kept so that ClearNotices can stop a move in progress.
    _noticeTween = engine::Tween::LocalMoveY(strip, strip->localPosition().y + 2 * NoticeItemSize, kNoticeMoveSeconds);
    co_await engine::Seconds(kNoticeMoveSeconds);
    co_await engine::Seconds(kNoticeWaitSeconds);
  }
}

void UIStudyTalk::ClearNotices() {
  // The move is ended before the notices go. Each notice is hidden first, so it is out of sight
  // whenever its destruction takes effect.
  _noticeTween.Kill();
  for (const engine::Ref<UICommunityNoticeItem>& item : _noticeItems)
    if (UICommunityNoticeItem* n = item.get()) {
      n->gameObject()->SetActive(false);
      engine::Destroy(n->gameObject());
    }
  _noticeItems.clear();
}

// Leaves out notices that have been destroyed since they were listed.
std::vector<engine::Ref<UICommunityNoticeItem>> UIStudyTalk::noticeItems() const {
  std::vector<engine::Ref<UICommunityNoticeItem>> out;
  for (const auto& item : _noticeItems)
    if (item) out.push_back(item);
  return out;
}

engine::Routine UIStudyTalk::UpdateEvent() {
  // A refresh starts paging over: the first page is merged into the rows and the list trimmed, so
  // older posts are pulled again from page 2.
  _curPage = 1;
  _loadList = StartRoutine(LoadList(LoadPageSize));
  co_await engine::While([this] { return _loadList.IsRunning(); });
  // A failed refresh has had its alert from the transport; the toast would say otherwise.
  if (_lastLoadOk) OpenToast(Lt::text("UPDATE_STUDY_TALK"));
}

// Static, with the board as a weak handle, because UIReply runs it on the app model, where it can
// outlast the board. The arguments are taken by value, so they live as long as the routine.
engine::Routine UIStudyTalk::CoSendMessage(engine::Ref<UIStudyTalk> board, std::shared_ptr<StudyTalkData> replyTo,
                                           std::string text) {
  if (!board || text.empty()) co_return;
  // The limit counts code points. A text over it is not cut but refused with an alert, and nothing
  // is sent.
  if (engine::Utf8::CountCodePoints(text) > static_cast<std::size_t>(MaxTextLength)) {
    Alert::Show(Lt::text("NOTICE"), Lt::text("NOTICE_CHARACTER", MaxTextLength), AlertType::Yes, "im_alert");
    co_return;
  }
  std::vector<std::string> urls = Utils::ExtraLinks(text);
  // Zero marks a post that answers no other.
  const int replySeq = replyTo ? replyTo->boardSeq : 0;
  // Sent as typed: the request's field encoder form-encodes it once.
  std::shared_ptr<SC_CommunityWrite> reply =
      co_await Ask<SC_CommunityWrite>(std::make_shared<CS_CommunityWrite>(board->_courseId, text, "", replySeq));
  UIStudyTalk* b = board.get();
  // A board closed meanwhile shows nothing more; the next opening lists the post.
  if (!reply || !b || !b->gameObject()->activeSelf()) co_return;
  // The row is built from what was typed, without asking for the list again. The boardSeq from the
  // answer lets a later first page recognise the row instead of adding it twice.
  auto data = std::make_shared<StudyTalkData>();
  data->isMine = true;
  data->sendText = text;
  data->contents = text;
  data->regDate = engine::DateTime::Now();
  data->boardSeq = reply->boardSeq;
  data->urls = std::move(urls);
  if (replyTo) {
    data->isReply = true;
    data->replySeq = replyTo->boardSeq;
    data->replyUserName = replyTo->userName;
    data->replyContents = replyTo->contents;
    data->replyFileUrl = replyTo->fileUrl;
    data->userName = b->_resPacket ? b->_resPacket->nick : "";
  }
  b->AppendOwnRow(data);
  if (UICInputField* input = b->inpMessage.get()) input->SetText("");
  b->StartJumpToScroll(LastMessageState::JumpToEnd);
}

// Runs on the board itself, so closing the board stops it. The row keeps the local path in
// imagePath and leaves fileUrl empty.
engine::Routine UIStudyTalk::SendImage(std::string path) {
  std::shared_ptr<SC_CommunityWrite> reply =
      co_await Ask<SC_CommunityWrite>(std::make_shared<CS_CommunityWrite>(_courseId, "", path, 0));
  if (!reply) co_return;
  auto data = std::make_shared<StudyTalkData>();
  data->isMine = true;
  data->imagePath = path;
  data->regDate = engine::DateTime::Now();
  data->boardSeq = reply->boardSeq;
  AppendOwnRow(data);
}

void UIStudyTalk::AppendOwnRow(std::shared_ptr<StudyTalkData> data) {
  UIStudyTalkItem* row = BarrowItem();
  row->transform()->SetAsLastSibling();
  _outItems.emplace_back(row);
  row->SetData(this, std::move(data), LastMessageState::JumpToEnd);
  // One row is added, so at most one is taken off the front to make up for it.
  if (_outItems.size() > static_cast<std::size_t>(LoadPageSize)) ReturnItem(_outItems.front().get());
}

// Called when the profile arrives and again by the editor after a change. A null profile is
// ignored and the present one stays.
void UIStudyTalk::SetProfile(std::shared_ptr<SC_GetProfile> profile) {
  if (!profile) return;
  _resPacket = std::move(profile);
  engine::Image* img = imgProfile.get();
  if (!img) return;
  // A custom picture may have stretched the image, so it returns to the square default before the
  // new one is chosen.
  img->rectTransform()->SetSizeDelta({DefProfileSize, DefProfileSize});
  switch (_resPacket->state) {
    case ProfileState::Custom: {
      if (_resPacket->imgPath.empty()) {
        engine::Debug::Log("path is null!!!!");
        break;
      }
      engine::Ref<UIStudyTalk> self(this);
      // The download ends later, perhaps after the board is gone, hence the weak handle.
      DownloadImage(ReplaceAll(_resPacket->imgPath, "\\/", "/"), imgProfile, false, "", true, [self](bool ok) {
        if (self) self->ResizeProfile(ok);
      });
      break;
    }
    case ProfileState::Def_woman: img->SetSprite(GetSprite("ic_w")); break;
    case ProfileState::Def_man: img->SetSprite(GetSprite("ic_m")); break;
    default: break;
  }
}

// The load result is not used: the size follows whatever sprite the image holds, or zero by zero
// when it holds none.
void UIStudyTalk::ResizeProfile(bool) {
  engine::Image* img = imgProfile.get();
  if (!img) return;
  const auto& sprite = img->sprite();
  const engine::Vector2 size = sprite ? engine::Vector2{sprite->rect().width, sprite->rect().height} : engine::Vector2{};
  img->rectTransform()->SetSizeDelta(UITalkGroup::ShortSideFit(size, DefProfileSize));
}

void UIStudyTalk::CheckNewNotice() {
  if (goNew) goNew->SetActive(false);
  // The book keeps the mark that Open reads, so hiding the icon alone would bring it back at the
  // next opening.
  if (UIVXBook* book = _uiBook.get()) book->ActiveNewNotice(false);
}

void UIStudyTalk::SuccessDecalre() {
  if (UITalkItemMoreManager* more = uiMoreManager.get()) more->SucceseDecalre();
}

// Takes the row out of the list first, so that _outItems does not refer to a row waiting in the
// pool for its next post.
void UIStudyTalk::ReturnItem(UIStudyTalkItem* item) {
  if (!item) return;
  auto it = std::find_if(_outItems.begin(), _outItems.end(),
                         [item](const engine::Ref<UIStudyTalkItem>& r) { return r.get() == item; });
  if (it != _outItems.end()) _outItems.erase(it);
  if (_itemPool) _itemPool->Return(item, itemTrash ? itemTrash->transform() : nullptr);
}

void UIStudyTalk::StartJumpToScroll(LastMessageState state) {
  // A jump without a state, or on a board that is not showing, starts no routine.
  if (state == LastMessageState::None || !gameObject()->activeInHierarchy()) return;
  StartRoutine(JumpToScroll(state));
}

engine::Routine UIStudyTalk::JumpToScroll(LastMessageState state) {
  // Waits a frame and then forces a layout, so that the height read below includes the rows just
  // added.
  co_await engine::NextFrame();
  if (state == LastMessageState::None || !itemParent) co_return;
  engine::Canvas::ForceUpdateCanvases();
  auto* content = itemParent->GetComponent<engine::RectTransform>();
  if (!content) co_return;
  // Ends any scrolling still under way, which would otherwise carry the list off the new position.
  if (engine::ScrollRect* scroll = scvTalk.get()) scroll->StopMovement();
  float y = 0;
  if (state == LastMessageState::JumpToEnd) {
    const float view = viewportRect ? viewportRect->rect().height : 0;
    // A list shorter than its view rests at the top.
    y = std::max(0.0f, content->rect().height - view);
  }
  engine::Vector3 p = content->localPosition();
  content->SetLocalPosition({p.x, y, p.z});
}

void UIStudyTalk::OpenToast(const std::string& text) {
  if (lbToastMessage) lbToastMessage->SetText(text);
  // An earlier toast still counting down would hide the new one too soon.
  StopRoutine(_toast);
  _toast = StartRoutine(ToastRoutine());
}

engine::Routine UIStudyTalk::ToastRoutine() {
  engine::CanvasGroup* group = toastGroup.get();
  if (!group) co_return;
  // Stopping the routine does not end a fade it started, so both are ended before the alpha is
  // set.
  _toastIn.Kill();
  _toastOut.Kill();
  group->gameObject()->SetActive(true);
  group->SetAlpha(0);
  _toastIn = engine::Tween::Fade(group, 1.0f, kToastFadeSeconds);
  // Counted from the start of the fade in, so the time at full strength is shorter by that fade.
  co_await engine::Seconds(kToastShowSeconds);
  _toastOut = engine::Tween::Fade(group, 0.0f, kToastFadeSeconds);
  co_await engine::Seconds(kToastFadeSeconds);
  group->gameObject()->SetActive(false);
}

void UIStudyTalk::OpenPicturePopup(int seq, const std::string& path, bool isLocal) {
  if (UIPicturePopup* picture = uiPicture.get()) picture->Open(seq, path, isLocal);
}

void UIStudyTalk::OpenDeletePopup(UIStudyTalkItem* item) {
  if (UITalkItemMoreManager* more = uiMoreManager.get()) more->Open(item);
}

void UIStudyTalk::OpenReplyPopup(std::shared_ptr<StudyTalkData> data) {
  if (UIReply* reply = uiReply.get()) reply->Open(std::move(data));
}

void UIStudyTalk::OnPointerDown(engine::PointerEventData& eventData) { _startTouchPosY = eventData.position.y; }

void UIStudyTalk::OnPointerUp(engine::PointerEventData& eventData) {
  if (eventData.eligibleForClick) {
    // The list's relay holds every press that no control takes, so a tap on a post's link
    // would never reach the link: it is handed on here.
    if (engine::GameObject* hit = eventData.pointerCurrentRaycast.gameObject.get())
      if (TMPOpenLink* link = hit->GetComponent<TMPOpenLink>()) link->OnPointerClick(eventData);
    return;
  }
  engine::ScrollRect* scroll = scvTalk.get();
  if (!scroll || !scroll->enabled() || !itemParent) return;
  // Only a downward drag longer than SWIPE_DIS counts. From 900 to 600 the distance is 300; an
  // upward drag gives a negative value and stops here.
  if (_startTouchPosY - eventData.position.y <= HardCode::SWIPE_DIS) return;
  // Above zero the list is scrolled away from its top, and the drag was ordinary scrolling.
  if (itemParent->transform()->localPosition().y > 0) return;
  PullOlder();
}

void UIStudyTalk::PullOlder() {
  if (_loadList.IsRunning()) return;
  // Remembered so that LoadList can go back when the page fails or is empty. The check before
  // keeps a second pull from raising the number while a page is loading.
  _prevPage = _curPage;
  ++_curPage;
  _loadList = StartRoutine(LoadList(LoadPageSize));
}

void UIStudyTalk::OnButton_btnOpenProfile() {
  // Before the profile has arrived there is nothing to edit, and the button does nothing.
  if (UIProfile* profile = uiProfile.get(); profile && _resPacket) profile->Open(_resPacket);
}

void UIStudyTalk::OnButton_btnUpdateCommunity() {
  // Checks both handles, since a page load started by a pull or by the opening would compete for
  // the same page numbers.
  if (_loadList.IsRunning() || _update.IsRunning()) return;
  _update = StartRoutine(UpdateEvent());
}

void UIStudyTalk::OnButton_btnCamera() { PickPicture(true); }

void UIStudyTalk::OnButton_btnGallery() { PickPicture(false); }

void UIStudyTalk::PickPicture(bool camera) {
  MobileManager* mobile = Model::instance() ? Model::instance()->mobileManager() : nullptr;
  if (!mobile) return;
  engine::Ref<UIStudyTalk> self(this);
  // The camera or gallery answers later; the weak handle drops a picture for a board that no
  // longer exists.
  auto picked = [self](std::string path) {
    if (self) self->OnCompleLoadImage(std::move(path));
  };
  if (camera)
    mobile->TakePicture(picked);
  else
    mobile->LoadPicture(picked);
}

void UIStudyTalk::OnButton_btnSendMessage() {
  // A second press while a message is being sent is ignored, so the same text is not posted twice.
  if (_send.IsRunning()) return;
  _send = StartRoutine(CoSendMessage(engine::Ref<UIStudyTalk>(this), nullptr, inpMessage ? inpMessage->text() : ""));
}

void UIStudyTalk::OnCompleLoadImage(std::string path) {
  if (path.empty()) return;
  path = ReplaceAll(std::move(path), "\\/", "/");
  if (!ReadableFile(path)) {
    engine::Debug::LogWarning("StudyTalk: the picked picture is not a readable file: " + path);
    return;
  }
  // The picture can arrive after the board was closed; it is then dropped and not posted.
  if (!gameObject()->activeInHierarchy()) return;
  _send = StartRoutine(SendImage(std::move(path)));
}

// The toast and the notices are left out. The notice routine rolls for as long as the board is
// open, so counting it would keep the board busy without end.
bool UIStudyTalk::isBusy() const {
  return _loadData.IsRunning() || _community.IsRunning() || _loadList.IsRunning() || _update.IsRunning() ||
         _send.IsRunning();
}

void UIStudyTalk::Close() {
  // Routines are stopped before the rows go back, so none of them can place or move rows during
  // the clean-up. Replies sent through the app model are not among them and finish on their own.
  StopAllRoutines();
  _loadData = {};
  _loadList = {};
  _community = {};
  _update = {};
  _send = {};
  _toast = {};
  _toastIn.Kill();
  _toastOut.Kill();
  if (toastGroup) toastGroup->gameObject()->SetActive(false);
  ClearNotices();
  // Goes over a copy, so a change to _outItems during a return cannot upset the loop. The list is
  // emptied in one go afterwards.
  for (const engine::Ref<UIStudyTalkItem>& row : std::vector<engine::Ref<UIStudyTalkItem>>(_outItems))
    if (row && _itemPool) _itemPool->Return(row.get(), itemTrash ? itemTrash->transform() : nullptr);
  _outItems.clear();
  SetPortrait(false);
  UIPopup::Close();
}

void UIStudyTalk::OnDestroy() {
  // Destroys the pool along with the board.
  if (_itemPool) _itemPool->Destroy();
  // A board that goes with its scene while open leaves the app in landscape, as its close does.
  if (gameObject()->activeSelf()) SetPortrait(false);
}
