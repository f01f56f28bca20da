/*
 * Plays lecture videos in a popup and reports how long they ran. HBVimeoPlayer works the hosted
 * player and its controls; HBVideoPlayer is the popup around it and listens to its events, which
 * SetData connects. Play opens the popup and starts a routine that waits for the sign-in and then
 * hands over the video number. Start, pause, resume and end drive one stopwatch, and Close sends
 * its time. _isPlay tells the two ways of closing apart: still true means a cancel, while VideoEnd
 * clears it first.
 */
#include "book/HBVideoPlayer.h"

#include <charconv>
#include <cstdio>

#include "account/ButtonBinding.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace {

// A whole number of the text, or none.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  // The number has to fill the text: "123" gives 123, while "12a", " 12", an empty text or a value
  // beyond 64 bits gives none.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// 0.5, 0.75, 1, 1.25, 1.5: the shortest form, as a number is shown.
std::string SpeedText(float speed) {
  // At six significant digits the longest text for a float has 12 characters, so 16 bytes are
  // enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(speed));
  return buf;
}

}  // namespace

void HBVimeoPlayer::DeclareFields(engine::FieldList<HBVimeoPlayer>& f) {
  f.Add("AutoHideControllerTime", &HBVimeoPlayer::AutoHideControllerTime);
  f.Ref("tglResolution", &HBVimeoPlayer::tglResolution);
  f.Ref("tglSpeed", &HBVimeoPlayer::tglSpeed);
  f.Ref("tglPlay", &HBVimeoPlayer::tglPlay);
  f.Ref("tglMute", &HBVimeoPlayer::tglMute);
  f.Ref("videoLoading", &HBVimeoPlayer::videoLoading);
  f.Ref("goController", &HBVimeoPlayer::goController);
  f.Ref("imgVideo", &HBVimeoPlayer::imgVideo);
  f.Ref("btnClose", &HBVimeoPlayer::btnClose);
  f.Ref("tglResolutions", &HBVimeoPlayer::tglResolutions);
  f.Ref("tglSpeeds", &HBVimeoPlayer::tglSpeeds);
}

void HBVimeoPlayer::Awake() {
  // An address set beforehand wins over the setting.
  if (apiBase.empty()) apiBase = Settings::Get("host.video.api");
  BindToggle(tglPlay, this, &HBVimeoPlayer::OnToggle_tglPlay);
  BindToggle(tglMute, this, &HBVimeoPlayer::OnToggle_tglMute);
  // The choices of a list share one handler, which learns from UICToggle::current which of them
  // was pressed.
  for (const auto& choice : tglResolutions) BindToggle(choice, this, &HBVimeoPlayer::OnToggle_tglResolution);
  for (const auto& choice : tglSpeeds) BindToggle(choice, this, &HBVimeoPlayer::OnToggle_tglSpeed);
  BindButton(btnClose, this, &HBVimeoPlayer::OnButton_btnClose);
}

void HBVimeoPlayer::Start() { VideoHostPlayer::Start(); }

bool HBVimeoPlayer::SetupVideoController() {
  // _endWired keeps a later setup from adding VideoEnd to the controller a second time.
  if (VideoHostPlayer::SetupVideoController() && !_endWired) {
    platform::VideoHostController* c = Controller();
    if (imgVideo) c->videoPlayer()->SetTargetRawImage(imgVideo.get());
    c->videoEnded.Add(this, &HBVimeoPlayer::VideoEnd);
    _endWired = true;
  }
  return false;
}

void HBVimeoPlayer::ShowLoading(bool show) {
  if (VideoLoading* l = videoLoading.get()) l->SetActive(show);
}

// The loading sign goes up before the base class begins to load, and VideoStarted takes it down.
void HBVimeoPlayer::LoadAndPlayVideo() {
  ShowLoading(true);
  VideoHostPlayer::LoadAndPlayVideo();
}

void HBVimeoPlayer::VideoStarted(platform::VideoHostController* c) {
  ShowLoading(false);
  VideoHostPlayer::VideoStarted(c);
}

void HBVimeoPlayer::Update() {
  VideoHostPlayer::Update();
  // A time of zero or less turns hiding off, and the controls are left as they are.
  if (AutoHideControllerTime <= 0) return;
  if (Utils::UserInteract()) {
    _hideContollerTime = 0;
    if (goController) goController->SetActive(true);
    return;
  }
  // Already hidden: nothing more happens until the next interaction sets the time back to 0. With
  // a limit of 3 and frames of 0.5 s, the sixth quiet frame hides the controls.
  if (_hideContollerTime >= AutoHideControllerTime) return;
  _hideContollerTime += static_cast<float>(engine::Time::deltaTime());
  if (_hideContollerTime >= AutoHideControllerTime) {
    _hideContollerTime = AutoHideControllerTime;
    if (goController) goController->SetActive(false);
  }
}

// The toggle being on stands for paused, so switching it on pauses and switching it off plays.
void HBVimeoPlayer::OnToggle_tglPlay(bool isOn) {
  if (isOn) {
    Pause();
    OnPaused.Invoke();
  } else {
    Play();
    OnResume.Invoke();
  }
}

// Unmuting goes to full volume; an earlier level is not kept.
void HBVimeoPlayer::OnToggle_tglMute(bool isOn) {
  if (platform::VideoHostController* c = Controller()) c->SetVolume(isOn ? 0.0f : 1.0f);
}

void HBVimeoPlayer::OnToggle_tglResolution(bool isOn) {
  if (!isOn) return;
  // The choice pressed names the height; a change from code names none.
  UICToggle* pressed = UICToggle::current;
  if (!pressed) return;
  const int value = pressed->toggleValue;
  Pause();
  ShowLoading(true);
  selectedResolution = value;
  if (tglResolution) tglResolution->SetText(TextFormat::Format("{0}p", {std::to_string(value)}));
  Chosen(pressed, tglResolution.get());
  // The progress is read here, before the routine loads the video again, so it is still the place
  // in the running one.
  StartRoutine(ChangeResolution(GetProgress()));
}

// Loads the video again and returns to the given progress. The seek has to wait until the player
// is prepared, and the loading sign stays up until then.
engine::Routine HBVimeoPlayer::ChangeResolution(float progress) {
  co_await PlayVideoThroughController();
  platform::VideoHostController* c = Controller();
  // Without a frame's wait when it is ready already: the place is taken back at once.
  if (!c->videoPlayer()->isPrepared()) co_await engine::Until([c] { return c->videoPlayer()->isPrepared(); });
  Seek(progress);
  ShowLoading(false);
}

void HBVimeoPlayer::OnToggle_tglSpeed(bool isOn) {
  if (!isOn) return;
  UICToggle* pressed = UICToggle::current;
  if (!pressed) return;
  // Values count steps of a quarter from 0.5: a toggleValue of 3 gives 1.25, shown as 1.25x.
  const float speed = static_cast<float>(pressed->toggleValue) * 0.25f + 0.5f;
  if (tglSpeed) tglSpeed->SetText(TextFormat::Format("{0}x", {SpeedText(speed)}));
  Chosen(pressed, tglSpeed.get());
  if (platform::VideoHostController* c = Controller()) c->videoPlayer()->SetPlaybackSpeed(speed);
}

void HBVimeoPlayer::Chosen(UICToggle* pressed, UICToggle* menu) {
  // The choice goes back to off, so that pressing it again switches it on and reaches the handler
  // once more. Without notice, as nothing was chosen by this.
  if (pressed) pressed->SetIsOnWithoutNotify(false);
  // With its notice, so that its list of choices goes.
  if (menu) menu->SetIsOn(false);
}

void HBVimeoPlayer::VideoEnd() { OnVideoEnd.Invoke(); }

void HBVimeoPlayer::OnButton_btnClose() { OnClose.Invoke(); }

void HBVideoPlayer::DeclareFields(engine::FieldList<HBVideoPlayer>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("vimeoPlayer", &HBVideoPlayer::vimeoPlayer);
}

void HBVideoPlayer::SetData() {
  Current = this;
  HBVimeoPlayer* host = vimeoPlayer.get();
  // The listeners are added once, however often SetData runs. Without a host _wired stays false,
  // so a later call can still connect them.
  if (!host || _wired) return;
  _wired = true;
  // A player that is not shown yet signs in when it first plays.
  if (host->gameObject()->activeInHierarchy()) host->SignIn(_viemoToken);
  host->OnVideoStart.Add(this, &HBVideoPlayer::VideoStart);
  host->OnVideoEnd.Add(this, &HBVideoPlayer::VideoEnd);
  host->OnClose.Add(this, &HBVideoPlayer::VideoClose);
  host->OnPaused.Add(this, &HBVideoPlayer::VideoPause);
  host->OnResume.Add(this, &HBVideoPlayer::VideoResume);
}

UIPopup* HBVideoPlayer::Open() {
  UIPopup* popup = UIPopup::Open();
  // Close resumes the music, so each way out of the popup has to go through it.
  SoundManager::PauseBGM();
  return popup;
}

void HBVideoPlayer::Play(const VideoData& videoData) {
  Open();
  _videoData = videoData;
  // Set from the start, so that closing before the video ends, even during the sign-in, counts as
  // a cancel.
  _isPlay = true;
  _playFrame = 0;
  if (videoData.type == ContentType::YOUKU) {
    // This video plays outside the popup, so the popup ends at once. That clears _videoData, which
    // is why the address is read from the parameter.
    VideoEnd();
    // Only web addresses leave the app.
    const std::string& uri = videoData.videoUri;
    if (uri.rfind("https://", 0) == 0 || uri.rfind("http://", 0) == 0)
      engine::Application::OpenURL(uri);
    else
      engine::Debug::LogWarning("Video player: the address of a YOUKU video is not a web address");
    return;
  }
  StartRoutine(PlayVideo(videoData.type, videoData.videoId));
}

// Leaves _videoData alone; when that is empty, the time watched is dropped at the close instead of
// being sent.
void HBVideoPlayer::Play(ContentType type, const std::string& videoId) {
  Open();
  _isPlay = true;
  StartRoutine(PlayVideo(type, videoId));
}

// The id is taken by value because the routine can go on after its caller has returned, when a
// reference might point to a string that is gone.
engine::Routine HBVideoPlayer::PlayVideo(ContentType type, std::string id) {
  _curVideoType = type;
  if (type == ContentType::VIMEO || type == ContentType::EBOOK) {
    HBVimeoPlayer* host = vimeoPlayer.get();
    if (!host) co_return;
    const std::optional<std::int64_t> number = WholeNumber(id);
    if (!number) {
      // Nothing plays; a close counts as a cancel.
      engine::Debug::LogWarning("Video player: the video id is not a number: " + id);
      co_return;
    }
    // Close switches the host's object off, so each play has to switch it on again.
    host->gameObject()->SetActive(true);
    if (host->api().empty()) host->SignIn(_viemoToken);
    co_await engine::Until([host] { return !host->api().empty(); });
    host->PlayVideo(*number);
  }
  // YOUTUBE goes to the platform's own player, which this platform does not have; MP4 plays
  // nowhere.
}

void HBVideoPlayer::PlayVideo() { StartRoutine(Nothing()); }

void HBVideoPlayer::PlayYoutube(const std::string&) { SoundManager::PauseBGM(); }

void HBVideoPlayer::ChangeQuality(int frame) {
  if (_curVideoType != ContentType::YOUTUBE || !_videoData) return;
  if (_timer) _timer->Stop();
  _playFrame = frame;
  StartRoutine(PlayVideo(_curVideoType, _videoData->videoId));
  if (_timer) _timer->Start();
}

void HBVideoPlayer::VideoStart() {
  // The clock starts when the host reports the start and not in Play, so signing in is not counted
  // as watching.
  _timer = engine::Stopwatch::StartNew();
  OnVideoStart.Invoke();
}

void HBVideoPlayer::VideoPause() {
  // Time spent paused is not counted; VideoResume lets the same stopwatch run on.
  if (_timer) _timer->Stop();
}

void HBVideoPlayer::VideoResume() {
  if (_timer) _timer->Start();
}

void HBVideoPlayer::VideoEnd() {
  int seconds = 0;
  if (_timer) {
    _timer->Stop();
    seconds = static_cast<int>(_timer->Elapsed().TotalSeconds());
  }
  // Listeners hear of the end while _videoData and the stopwatch are still there. _isPlay must be
  // false before Close, or the end would also be announced as a cancel.
  OnVideoEnd.Invoke(seconds);
  _isPlay = false;
  Close();
}

void HBVideoPlayer::YoutubeEnd(const std::string& seekPos) {
  _isPlay = false;
  engine::Debug::Log("Video player: YouTube ended at " + seekPos);
  // Text that is not a whole number counts as position 0 and so leads to a cancel.
  const double ms = WholeNumber(seekPos).value_or(0);
  const int duration = _videoData ? _videoData->duration : 0;
  // Without a length the share watched is unknown: a cancel.
  if (duration <= 0 || ms / 1000.0 / duration < 0.8) {
    // Makes Close announce a cancel. With a duration of 100 s, a position of 80000 ms is a share
    // of 0.8 and ends normally, while 79999 comes here.
    _isPlay = true;
    Close();
    return;
  }
  VideoEnd();
}

float HBVideoPlayer::playTime() {
  HBVimeoPlayer* host = vimeoPlayer.get();
  platform::VideoHostController* c = host ? host->controllerOf() : nullptr;
  if (!c) return 0;
  const double rate = c->videoPlayer()->frameRate();
  // Written this way round, the test also turns away a rate that is not a number. Frame 90 at 30
  // frames a second gives 3 seconds.
  if (!(rate > 0)) return 0;
  return static_cast<float>(static_cast<double>(c->videoPlayer()->frame()) / rate);
}

void HBVideoPlayer::Close() {
  HBVimeoPlayer* host = vimeoPlayer.get();
  if (host) host->ClearCurrentVideo();
  if (_timer) _timer->Stop();
  if (_isPlay) {
    // Cleared before the listeners run, so that one of them calling Close again does not cause a
    // second cancel.
    _isPlay = false;
    OnCancel.Invoke();
  }
  SoundManager::ResumeBGM();
  if (host) {
    if (host->currentVideoId() > 0) host->Pause();
    host->gameObject()->SetActive(false);
  }
  // Has to come before _videoData is cleared, since the packets carry its id.
  SendVideoEndPacket();
  _videoData.reset();
  UIPopup::Close();
}

void HBVideoPlayer::SendVideoEndPacket() {
  // No stopwatch means the video never started or its time was already handled, so there is
  // nothing to send.
  if (!_timer) return;
  _timer->Stop();
  GSConn* conn = GSConn::instance();
  // Two logs go out for one viewing, the first in milliseconds and the second in whole seconds:
  // 12.7 s is sent as 12700 and as 12. Without video data or a connection the time is dropped.
  if (_videoData && conn) {
    const std::string id = std::to_string(_videoData->id);
    auto content = std::make_shared<CS_SendLog>();
    content->type = SendLogType::VIEWCONTENT;
    content->value01 = id;
    content->value02 = std::to_string(_timer->ElapsedMilliseconds());
    conn->Send(content);
    auto real = std::make_shared<CS_SendLog>();
    real->type = SendLogType::VIEWCONREAL;
    real->value01 = id;
    real->value02 = std::to_string(static_cast<std::int64_t>(_timer->Elapsed().TotalSeconds()));
    conn->Send(real);
  }
  // The time belongs to this video only: a later end or close must not report it again.
  _timer.reset();
}
