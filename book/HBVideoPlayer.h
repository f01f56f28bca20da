#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/VideoData.h"
#include "book/VideoLoading.h"
#include "engine/gui/RawImage.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Stopwatch.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "platform/VideoHostPlayer.h"
#include "ui/UICButton.h"
#include "ui/UICToggle.h"
#include "ui/UIPopup.h"

// The host player's controller as the popup uses it.
class HBVimeoVideoController : public platform::VideoHostController {
  ENGINE_COMPONENT(HBVimeoVideoController)
 public:
  static void DeclareFields(engine::FieldList<HBVimeoVideoController>&) {}
};

// The host player with the app's controls: play/pause, mute, resolution, speed, a control bar
// that hides after a while without input, and the loading label.
class HBVimeoPlayer : public platform::VideoHostPlayer {
  ENGINE_COMPONENT(HBVimeoPlayer)
 public:
  static void DeclareFields(engine::FieldList<HBVimeoPlayer>& f);

  float AutoHideControllerTime = 3;
  engine::Ref<UICToggle> tglResolution;
  engine::Ref<UICToggle> tglSpeed;
  engine::Ref<UICToggle> tglPlay;
  engine::Ref<UICToggle> tglMute;
  // The choices that tglResolution and tglSpeed open; each one's toggleValue is a height, or a
  // speed step from 0 (0.5x) to 4 (1.5x).
  std::vector<engine::Ref<UICToggle>> tglResolutions;
  std::vector<engine::Ref<UICToggle>> tglSpeeds;
  engine::Ref<VideoLoading> videoLoading;
  engine::Ref<engine::GameObject> goController;
  engine::Ref<engine::RawImage> imgVideo;
  engine::Ref<UICButton> btnClose;

  engine::Event<> OnVideoEnd;
  engine::Event<> OnClose;
  engine::Event<> OnPaused;
  engine::Event<> OnResume;

  void Awake() override;
  void Update() override;

  void OnToggle_tglPlay(bool isOn);
  void OnToggle_tglMute(bool isOn);
  void OnToggle_tglResolution(bool isOn);
  void OnToggle_tglSpeed(bool isOn);
  void OnButton_btnClose();
  void ResetVimeo() { ClearCurrentVideo(); }

  float hideContollerTime() const { return _hideContollerTime; }
  platform::VideoHostController* controllerOf() { return Controller(); }

 protected:
  void Start() override;
  bool SetupVideoController() override;
  void LoadAndPlayVideo() override;
  void VideoStarted(platform::VideoHostController* controller) override;

 private:
  void VideoEnd();
  engine::Routine ChangeResolution(float progress);
  // The pressed choice goes off again, ready for the next press, and its menu closes.
  static void Chosen(UICToggle* pressed, UICToggle* menu);
  void ShowLoading(bool show);

  float _hideContollerTime = 0;
  bool _endWired = false;
};

// The popup that plays one video: it picks the way to play by the video's kind, measures the
// real watching time, tells its owner of start, end and cancel, and logs the watching time when
// it closes.
class HBVideoPlayer : public UIPopup {
  ENGINE_COMPONENT(HBVideoPlayer)
 public:
  static void DeclareFields(engine::FieldList<HBVideoPlayer>& f);

  static inline engine::Ref<HBVideoPlayer> Current;
  engine::Ref<HBVimeoPlayer> vimeoPlayer;

  engine::Event<> OnVideoStart;
  engine::Event<int> OnVideoEnd;
  engine::Event<> OnCancel;

  void SetData();
  UIPopup* Open() override;
  void Close() override;
  void Play(const VideoData& videoData);
  void Play(ContentType type, const std::string& videoId);
  void ChangeQuality(int frame);
  void Stop() { _isPlay = false; }
  void PlayYoutube(const std::string& address);
  void PlayVideo();

  void VideoStart();
  void VideoPause();
  void VideoResume();
  void VideoEnd();
  void VideoClose() { Close(); }

  // Callbacks of a native YouTube player, by method name.
  void YoutubeLoaded() { VideoStart(); }
  void YoutubePause() { VideoPause(); }
  void YoutubeResume() { VideoResume(); }
  void YoutubeStop() {}
  void YoutubeEnd(const std::string& seekPos);

  // The playback position in seconds; 0 while no frame rate is known.
  float playTime();
  bool isPlay() const { return _isPlay; }
  const std::optional<engine::Stopwatch>& timer() const { return _timer; }
  const std::optional<VideoData>& videoData() const { return _videoData; }

 private:
  engine::Routine PlayVideo(ContentType type, std::string id);
  engine::Routine Nothing() { co_return; }
  void SendVideoEndPacket();

  std::optional<VideoData> _videoData;
  ContentType _curVideoType = ContentType::VIMEO;
  std::optional<engine::Stopwatch> _timer;
  bool _isPlay = false;
  int _playFrame = 0;
  bool _wired = false;
};
