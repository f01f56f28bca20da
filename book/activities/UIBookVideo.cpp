/*
 * Shows a unit's videos and reports how long they were watched. Open starts a lone video directly
 * or spawns an entry for each of several, whose tap calls PlayVideo; that may first ask whether to
 * resume, then hands _curVideo to the player. The player's events, subscribed in SetData, come
 * back through OnStartVideo, which seeks, and OnVideoEnd or OnVideoCancel, which lead to the
 * result. _curVideo, _isJumpVideo and _resumed describe the current playback and are set afresh by
 * each PlayVideo, while Close clears the list and its entries.
 */
#include "book/activities/UIBookVideo.h"

#include <cstdio>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/Settings.h"
#include "book/UIBook.h"
#include "engine/runtime/Debug.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "net/GSConn.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TextFormat.h"

namespace {

// A path segment: unreserved characters stay, every other byte is "%XX".
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned so that bytes above 127 stay positive and the shift gives a table index from
  // 0 to 15: the byte 0xC3 gives 12 and 3, written "%C3".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

engine::AudioSystem* Audio() {
  // Gives null when there is no engine, so callers test the result before touching the event.
  engine::Engine* e = engine::Engine::Find();
  return e ? &e->audio() : nullptr;
}

}  // namespace

void UIBookVideoItem::DeclareFields(engine::FieldList<UIBookVideoItem>& f) {
  f.Ref("imgThumnail", &UIBookVideoItem::imgThumnail);
  f.Ref("imgProgress", &UIBookVideoItem::imgProgress);
  f.Ref("lbTime", &UIBookVideoItem::lbTime);
  f.Ref("goComplete", &UIBookVideoItem::goComplete);
  f.Ref("btnPlay", &UIBookVideoItem::btnPlay);
}

void UIBookVideoItem::Awake() { BindButton(btnPlay, this, &UIBookVideoItem::OnButton_btnPlay); }

std::string UIBookVideoItem::StillAddress(const BookVideo& video) {
  if (video.type == ContentType::YOUTUBE)
    return TextFormat::Format(Settings::Get("video.still.youtube"), {PercentEncode(video.videoId)});
  return TextFormat::Format(Settings::Get("video.still.vimeo"), {std::to_string(video.id)});
}

std::string UIBookVideoItem::LengthText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[16];
  // Whole hours are dropped: 3725 seconds are 62 minutes and 5 seconds, shown as "02:05". Both
  // numbers stay below 60, so the buffer is ample.
  std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
  return buf;
}

void UIBookVideoItem::SetData(UIBookVideo* parent, const BookVideo& video) {
  _uiParent = parent;
  _data = video;
  if (imgThumnail) DownloadImage(StillAddress(video), imgThumnail, false, "", false);
  if (lbTime) lbTime->SetText(LengthText(video.length));
  if (goComplete) goComplete->SetActive(video.isComple());
  // A video of unknown or zero length shows no progress instead of dividing by zero; the casts
  // keep the share from being cut to a whole number.
  if (imgProgress)
    imgProgress->SetFillAmount(video.length > 0 ? static_cast<float>(video.playTime) / static_cast<float>(video.length) : 0.0f);
}

void UIBookVideoItem::OnButton_btnPlay() {
  if (UIBookVideo* parent = _uiParent.get()) parent->PlayVideo(_data, true);
}

void UIBookVideo::DeclareFields(engine::FieldList<UIBookVideo>& f) {
  UIBookActivity::DeclareFields(f);
  f.Add("pfVideoPlayer", &UIBookVideo::pfVideoPlayer);
  f.Ref("videoPlayer", &UIBookVideo::videoPlayer);
  f.Ref("videoParent", &UIBookVideo::videoParent);
  f.Add("pfVideo", &UIBookVideo::pfVideo);
  f.Ref("canvasGroup", &UIBookVideo::canvasGroup);
  f.Ref("btnClose", &UIBookVideo::btnClose);
}

void UIBookVideo::Awake() {
  UIBookActivity::Awake();
  BindButton(btnClose, this, &UIBookVideo::OnButton_btnClose);
}

void UIBookVideo::OnDestroy() {
  // Needed besides the removal in Close, since the screen can be destroyed without being closed
  // and the event would keep a listener that no longer exists.
  if (engine::AudioSystem* audio = Audio()) audio->OnAudioConfigurationChanged.Remove(this, &UIBookVideo::AudioChangedListener);
  UIBookActivity::OnDestroy();
}

void UIBookVideo::SetData() {
  // Spawned under this screen's own parent, making the player a sibling that doesn't depend on
  // this object being active. A player already set is kept.
  if (!videoPlayer && !pfVideoPlayer.empty()) {
    engine::GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    if (engine::GameObject* go = HBBehaviour::SpawnObj(HBBehaviour::LoadTemplate(pfVideoPlayer), parent, true)) {
      go->SetActive(false);
      videoPlayer = go->GetComponent<HBVideoPlayer>();
    }
  }
  HBVideoPlayer* player = videoPlayer.get();
  if (!player) return;
  player->SetData();
  // Each handler is removed before it is added, so calling SetData again leaves one subscription
  // and an event isn't handled twice.
  player->OnVideoStart.Remove(this, &UIBookVideo::OnStartVideo);
  player->OnVideoStart.Add(this, &UIBookVideo::OnStartVideo);
  player->OnVideoEnd.Remove(this, &UIBookVideo::OnVideoEnd);
  player->OnVideoEnd.Add(this, &UIBookVideo::OnVideoEnd);
  player->OnCancel.Remove(this, &UIBookVideo::OnVideoCancel);
  player->OnCancel.Add(this, &UIBookVideo::OnVideoCancel);
  // Closing the player popup closes this screen too.
  player->UIPopup::OnClose.Remove(this, &UIBookVideo::Close);
  player->UIPopup::OnClose.Add(this, &UIBookVideo::Close);
}

void UIBookVideo::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_BookVideoInfo> reply) {
  if (engine::AudioSystem* audio = Audio()) {
    audio->OnAudioConfigurationChanged.Remove(this, &UIBookVideo::AudioChangedListener);
    audio->OnAudioConfigurationChanged.Add(this, &UIBookVideo::AudioChangedListener);
  }
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (CloseWhenEmpty(!reply || !reply->videoList || reply->videoList->empty())) return;
  _videoList = *reply->videoList;
  _videoCnt = static_cast<int>(_videoList.size());
  _anyUnplayed = false;
  // Noted from the reply when the list opens; OnVideoEnd uses it to choose between staying on the
  // list and going to the result popup.
  for (const BookVideo& v : _videoList) _anyUnplayed = _anyUnplayed || v.playTime == 0;
  if (_videoCnt == 1) {
    // Alpha 0 hides the screen without deactivating its object; Close sets it back to 1.
    if (canvasGroup) canvasGroup->SetAlpha(0);
    PlayVideo(_videoList.front(), true);
    return;
  }
  for (const BookVideo& v : _videoList) {
    engine::GameObject* parent = videoParent ? videoParent->gameObject() : gameObject();
    engine::GameObject* go = pfVideo.empty() ? nullptr
                                             : HBBehaviour::SpawnObj(HBBehaviour::LoadTemplate(pfVideo), parent, true);
    UIBookVideoItem* item = go ? go->GetComponent<UIBookVideoItem>() : nullptr;
    // An empty template name, a failed spawn and a template without the component all end here.
    if (!item) throw HBBehaviour::newException("UIBookVideoItem is Null!!");
    item->SetData(this, v);
    _outList.emplace_back(item);
  }
}

// Plays the first video only: no entries are built and the base Open isn't run, so _uiBook and
// _actiInfo stay as they were.
void UIBookVideo::Open(std::shared_ptr<SC_BookVideoInfo> reply) {
  if (!reply || !reply->videoList || reply->videoList->empty()) return;
  _videoList = *reply->videoList;
  _videoCnt = static_cast<int>(_videoList.size());
  PlayVideo(_videoList.front(), true);
}

bool UIBookVideo::AsksToContinue(const BookVideo& video) {
  // The length is tested first because it is the divisor. Of 100 seconds, a stop at 94 asks, since
  // 0.94 is below 0.95, while a stop at 96 counts as near enough to the end and starts over.
  return video.length > 0 && video.lastPlayTime > 0 && video.lastPlayTime < video.length &&
         static_cast<float>(video.lastPlayTime) / static_cast<float>(video.length) < SAVE_VIDEOTIME_PER;
}

void UIBookVideo::PlayVideo(const BookVideo& video, bool isAct) {
  if (!gameObject()->activeSelf()) UIPopup::Open();
  // Copied because the argument may be an element of _videoList, which Close clears, while the
  // player's events read the video later.
  _curVideo = video;
  _isActiVideo = isAct;
  _isJumpVideo = false;
  // Cleared for each video, so that an earlier resume doesn't add its stop point to this one's
  // watching time.
  _resumed = false;
  _realViewTime = 0;
  if (AsksToContinue(video)) {
    // The answer arrives after this method has returned, so the callback holds a Ref and checks
    // that the screen still exists. Both answers play the video; yes also sets the jump flag.
    engine::Ref<UIBookVideo> self(this);
    Alert::Show(_actiInfo ? _actiInfo->name : std::string(), Lt::text("CONTINUE_VIDEO"), Lt::text("POPUP_BTN_YES"),
                Lt::text("POPUP_BTN_NO"),
                [self](bool yes) {
                  if (!self) return;
                  self->_isJumpVideo = yes;
                  self->Play();
                },
                AlertType::YesNo);
    return;
  }
  Play();
}

void UIBookVideo::Play() {
  if (HBVideoPlayer* player = videoPlayer.get()) player->Play(_curVideo);
}

void UIBookVideo::OnStartVideo() {
  if (!_isJumpVideo) return;
  // Cleared before seeking, so a further start event of the same video doesn't jump again.
  _isJumpVideo = false;
  if (_curVideo.length <= 0) return;
  if (HBVideoPlayer* player = videoPlayer.get(); player && player->vimeoPlayer) {
    // Seek is given a share of the length, not seconds: a stop at 150 of 600 gives 0.25. _resumed
    // is set only here, where the jump is really made.
    player->vimeoPlayer->Seek(static_cast<float>(_curVideo.lastPlayTime) / static_cast<float>(_curVideo.length));
    _resumed = true;
  }
}

// With 300 seconds reported after a resume at 150, the watching time is 450; without the resume it
// is 300. The rest picks one of three ways out: close without a result, send the result and stay
// on the list, or go to the result popup.
void UIBookVideo::OnVideoEnd(int seconds) {
  // The stop point counts only when the video went on from there.
  _realViewTime = _resumed && _curVideo.lastPlayTime >= 0 ? seconds + _curVideo.lastPlayTime : seconds;
  if (!_isActiVideo) {
    // Runs on the book, not on this screen, and WaitAndClose tests its own Ref in case the screen
    // goes away during the wait.
    if (UIBook* book = _uiBook.get()) book->StartRoutine(WaitAndClose());
    return;
  }
  // With several videos of which some were unplayed at opening, the result is sent without the
  // popup and the list stays open for the next one.
  if (_videoCnt > 1 && _anyUnplayed) {
    _isProgress = false;
    if (GSConn* conn = GSConn::instance()) conn->Send(MakePacket(false));
    return;
  }
  if (UIBook* book = _uiBook.get()) book->StartRoutine(WaitForResultPopup(true));
}

engine::Routine UIBookVideo::WaitAndClose() {
  engine::Ref<UIBookVideo> self(this);
  // Ends when the screen is gone, or when the player is missing or hidden and _isProgress has been
  // cleared.
  co_await engine::Until([self] {
    return !self || ((!self->videoPlayer || !self->videoPlayer->gameObject()->activeSelf()) && !self->_isProgress);
  });
  if (self) self->Close();
}

void UIBookVideo::OnVideoCancel() {
  _isProgress = false;
  std::shared_ptr<CS_BookActiResult> packet = MakePacket(false);
  const int position = videoPlayer ? static_cast<int>(videoPlayer->playTime()) : 0;
  // A cancelled video reports the player's position in whole seconds, or 0 without a player,
  // instead of the score set by MakePacket. The position is read before Close.
  packet->score = position;
  engine::Debug::Log("Book video: cancelled at " + std::to_string(position) + " s");
  if (GSConn* conn = GSConn::instance()) conn->Send(packet);
  Close();
}

std::shared_ptr<CS_BookActiResult> UIBookVideo::MakePacket(bool) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(false);
  // A YOUKU video counts its full length however long it ran; the others count the time OnVideoEnd
  // worked out, which is 0 until then.
  packet->score = _curVideo.type == ContentType::YOUKU ? _curVideo.length : _realViewTime;
  // Writes to the shared activity info, so other holders of it see the length as well.
  if (_actiInfo) _actiInfo->videoLength = _curVideo.length;
  return packet;
}

void UIBookVideo::AudioChangedListener(bool deviceChanged) {
  if (!deviceChanged) return;
  HBVideoPlayer* player = videoPlayer.get();
  if (player && player->vimeoPlayer && player->vimeoPlayer->tglPlay) player->vimeoPlayer->tglPlay->SetIsOn(true);
}

// Reached from the close button, a cancel, the player's OnClose event and WaitAndClose, so it may
// run more than once for one visit; a later pass finds both lists already empty.
void UIBookVideo::Close() {
  if (engine::AudioSystem* audio = Audio()) audio->OnAudioConfigurationChanged.Remove(this, &UIBookVideo::AudioChangedListener);
  _videoCnt = 0;
  _videoList.clear();
  _isActiVideo = false;
  _isJumpVideo = false;
  for (const auto& item : _outList) {
    if (!item) continue;
    // Out of the list at once: a list opened again within the delay lays out only its own entries.
    item->gameObject()->SetActive(false);
    engine::Destroy(item->gameObject(), kEntryDestroySeconds);
  }
  _outList.clear();
  if (canvasGroup) canvasGroup->SetAlpha(1);
  UIBookActivity::Close();
}

void UIBookVideo::OnButton_btnClose() { Close(); }
