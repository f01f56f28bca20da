/*
 * Declares the timed matching activity: a countdown routine, a clock routine and the stopwatch
 * they lead to, with the board itself kept in a separate component.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "book/activities/UIWordBoard.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Stopwatch.h"
#include "net/packets/ActivityPackets.h"

// Word match: a timed board of picture and word cards; the result is the whole seconds it took.
class UIWordMatch : public UIBookActivity, public ContentScreen<SC_WordMatchInfo> {
  ENGINE_COMPONENT(UIWordMatch)
 public:
  // Distance below its resting place, on the y axis, at which the board begins the countdown.
  static constexpr float kBoardDrop = 750;
  // Seconds from the start of the countdown, not from its end: the counts take three, so the slide
  // begins about one second after "Start!".
  static constexpr float kBoardDelay = 4;
  static constexpr float kBoardSlide = 0.5f;
  // Each count appears at this scale and shrinks to 1 within kCountSeconds.
  static constexpr float kCountScale = 1.3f;
  static constexpr float kCountSeconds = 0.5f;
  static constexpr float kCardDestroyDelay = 0.1f;

  static void DeclareFields(engine::FieldList<UIWordMatch>& f);

  engine::Ref<UIWordBoard> uiBoard;
  engine::Ref<engine::GameObject> goGameBoard;
  engine::Ref<engine::Text> lbCount;
  engine::Ref<engine::Text> lbTimer;

  BookActiType type() const override { return BookActiType::VXWM; }
  void Awake() override;

  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_WordMatchInfo> reply) override;
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void Close() override;

  bool isPlaying() const { return _isPlaying; }
  // Zero from opening until the board is cleared; during play the running time is in stopwatch().
  engine::TimeSpan playTime() const { return _playTime; }
  const engine::Stopwatch& stopwatch() const { return _stopwatch; }
  static std::string ClockText(engine::TimeSpan elapsed);

 private:
  engine::Routine CountDown();
  engine::Routine Clock();
  void ShowCount(const char* text);
  void OnBoardCleared();

  std::string _playType;
  // True from the end of the countdown until the board is cleared or the screen closes; turning it
  // false is what ends Clock's loop.
  bool _isPlaying = false;
  engine::Stopwatch _stopwatch;
  engine::TimeSpan _playTime;
  engine::Vector3 _boardDefPos{0, 0, 0};
  engine::Tween _boardTween;
  engine::RoutineHandle _countDown;
  engine::RoutineHandle _clock;
};
