#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/BookVideo.h"
#include "book/ContentScreen.h"
#include "book/HBVideoPlayer.h"
#include "book/UIBookActivity.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "net/packets/ActivityPackets.h"
#include "ui/UICButton.h"
#include "ui/UIComponent.h"

class UIBookVideo;

// One entry of the unit's video list: the host's still, the length, the watched share and the
// done mark; a tap plays it.
class UIBookVideoItem : public UIComponent {
  ENGINE_COMPONENT(UIBookVideoItem)
 public:
  static void DeclareFields(engine::FieldList<UIBookVideoItem>& f);

  engine::Ref<engine::Image> imgThumnail;
  engine::Ref<engine::Image> imgProgress;
  engine::Ref<engine::Text> lbTime;
  engine::Ref<engine::GameObject> goComplete;
  engine::Ref<UICButton> btnPlay;

  void Awake() override;
  void SetData(UIBookVideo* parent, const BookVideo& video);
  void OnButton_btnPlay();
  const BookVideo& data() const { return _data; }

  // The host's still of the video: YOUTUBE's by its id (percent-encoded), the others' by the
  // content number.
  static std::string StillAddress(const BookVideo& video);
  // "{0:D2}:{1:D2}", the minutes within the hour and the seconds.
  static std::string LengthText(int seconds);

  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<UIBookVideo> _uiParent;
  BookVideo _data;
};

// The unit's lecture videos: one plays at once behind an invisible screen, several are listed.
// Each plays in the video popup; the result is the watching time in seconds.
class UIBookVideo : public UIBookActivity, public ContentScreen<SC_BookVideoInfo> {
  ENGINE_COMPONENT(UIBookVideo)
 public:
  static constexpr float SAVE_VIDEOTIME_PER = 0.95f;
  static constexpr float kEntryDestroySeconds = 0.1f;

  static void DeclareFields(engine::FieldList<UIBookVideo>& f);

  // The player popup's template, spawned once beside this screen.
  std::string pfVideoPlayer;
  engine::Ref<HBVideoPlayer> videoPlayer;
  engine::Ref<engine::RectTransform> videoParent;
  std::string pfVideo;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> btnClose;

  BookActiType type() const override { return BookActiType::VXUV; }

  void Awake() override;
  void OnDestroy() override;
  void SetData() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_BookVideoInfo> reply) override;
  void Open(std::shared_ptr<SC_BookVideoInfo> reply);
  void PlayVideo(const BookVideo& video, bool isAct);
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void Close() override;
  void OnButton_btnClose();

  // Whether a video stopped at lastPlayTime asks to go on from there.
  static bool AsksToContinue(const BookVideo& video);

  const std::vector<engine::Ref<UIBookVideoItem>>& outList() const { return _outList; }
  int realViewTime() const { return _realViewTime; }
  const BookVideo& curVideo() const { return _curVideo; }

 private:
  void OnStartVideo();
  void OnVideoEnd(int seconds);
  void OnVideoCancel();
  void AudioChangedListener(bool deviceChanged);
  void Play();
  engine::Routine WaitAndClose();

  std::vector<BookVideo> _videoList;
  int _videoCnt = 0;
  BookVideo _curVideo;
  int _realViewTime = 0;
  bool _isActiVideo = true;
  bool _isJumpVideo = false;
  // The video started where it stopped last time, so that time counts as watched.
  bool _resumed = false;
  bool _anyUnplayed = false;
  std::vector<engine::Ref<UIBookVideoItem>> _outList;
};
