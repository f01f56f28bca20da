/*
 * Times how long the player takes to clear a matching board. Open resets the earlier run, builds
 * the board and starts CountDown, which sets _isPlaying and starts Clock after three seconds.
 * Clock redraws the label each frame until OnBoardCleared drops the flag and stores the final
 * time, which MakePacket turns into the score. Close undoes the board's movement and stops both
 * routines.
 */
#include "book/activities/UIWordMatch.h"

#include <cstdio>

#include "app/SoundManager.h"
#include "engine/runtime/GameObject.h"
#include "ui/IEnumerableExternal.h"

void UIWordMatch::DeclareFields(engine::FieldList<UIWordMatch>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("uiBoard", &UIWordMatch::uiBoard);
  f.Ref("goGameBoard", &UIWordMatch::goGameBoard);
  f.Ref("lbCount", &UIWordMatch::lbCount);
  f.Ref("lbTimer", &UIWordMatch::lbTimer);
}

void UIWordMatch::Awake() {
  UIBookActivity::Awake();
  // Taken before a countdown has moved the board; it is both the target of the slide and the place
  // Close restores.
  if (goGameBoard) _boardDefPos = goGameBoard->transform()->localPosition();
}

// Hours are the total cut to a whole number, so they do not wrap at a day: 3725 seconds gives
// "TIME 1:02:05" and 25 hours gives "TIME 25:00:00".
std::string UIWordMatch::ClockText(engine::TimeSpan elapsed) {
  char text[48];
  std::snprintf(text, sizeof text, "TIME %d:%02d:%02d", static_cast<int>(elapsed.TotalHours()), elapsed.Minutes(),
                elapsed.Seconds());
  return text;
}

void UIWordMatch::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_WordMatchInfo> reply) {
  // Nothing of an earlier run, finished or left midway, carries into this one.
  StopRoutine(_countDown);
  StopRoutine(_clock);
  _isPlaying = false;
  _stopwatch.Reset();
  _playTime = {};
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (CloseWhenEmpty(!reply || !reply->items || reply->items->empty())) return;
  _playType = reply->playType;
  if (uiBoard) {
    // The screen can be opened repeatedly, so the handler is removed first to keep a single
    // subscription.
    uiBoard->OnCleared.Remove(this, &UIWordMatch::OnBoardCleared);
    uiBoard->OnCleared.Add(this, &UIWordMatch::OnBoardCleared);
    uiBoard->Build(this, IEnumerableExternal::Shuffle(*reply->items), IEnumerableExternal::Random());
  }
  _countDown = StartRoutine(CountDown());
}

void UIWordMatch::ShowCount(const char* text) {
  engine::Text* label = lbCount.get();
  if (!label) return;
  label->SetText(text);
  engine::Transform* t = label->transform();
  // The previous count's tween would otherwise go on writing the same scale.
  engine::Tween::KillTweensOf(t);
  t->SetLocalScale({kCountScale, kCountScale, kCountScale});
  // OutBack overshoots its target, so the text shrinks from 1.3 to slightly under 1 before it
  // settles.
  engine::Tween::Scale(t, 1.0f, kCountSeconds).SetEase(engine::Ease::OutBack);
}

engine::Routine UIWordMatch::CountDown() {
  if (lbTimer) lbTimer->SetText(ClockText({}));
  if (goGameBoard) {
    engine::Transform* board = goGameBoard->transform();
    _boardTween.Kill();
    board->SetLocalPosition({_boardDefPos.x, _boardDefPos.y - kBoardDrop, _boardDefPos.z});
    _boardTween = engine::Tween::LocalMove(board, _boardDefPos, kBoardSlide).SetEase(engine::Ease::OutBack).SetDelay(kBoardDelay);
  }
  for (const char* count : {"3", "2", "1"}) {
    ShowCount(count);
    co_await engine::Seconds(1);
  }
  ShowCount("Start!");
  // Must be set before Clock starts, as its loop tests the flag at once.
  _isPlaying = true;
  _clock = StartRoutine(Clock());
}

engine::Routine UIWordMatch::Clock() {
  _stopwatch.Start();
  while (_isPlaying) {
    if (lbTimer) lbTimer->SetText(ClockText(_stopwatch.Elapsed()));
    co_await engine::NextFrame();
  }
}

void UIWordMatch::OnBoardCleared() {
  _isPlaying = false;
  _stopwatch.Stop();
  _playTime = _stopwatch.Elapsed();
  // Written from the stored time, so the label and the score come from the same reading rather
  // than from the last frame drawn.
  if (lbTimer) lbTimer->SetText(ClockText(_playTime));
  StartResult(true);
}

// Relies on OnBoardCleared having stored _playTime, which Open sets to zero. A run of 83.9 seconds
// sends 83.
std::shared_ptr<CS_BookActiResult> UIWordMatch::MakePacket(bool) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(false);
  // Whole seconds, cut down: a faster board scores lower.
  packet->score = static_cast<std::int32_t>(_playTime.Ticks() / engine::TimeSpan::TicksPerSecond);
  return packet;
}

void UIWordMatch::Close() {
  if (uiBoard) {
    uiBoard->OnCleared.Remove(this, &UIWordMatch::OnBoardCleared);
    uiBoard->Clear(kCardDestroyDelay);
  }
  _boardTween.Kill();
  // A slide killed midway would leave the board displaced.
  if (goGameBoard) goGameBoard->transform()->SetLocalPosition(_boardDefPos);
  StopRoutine(_countDown);
  StopRoutine(_clock);
  _isPlaying = false;
  _stopwatch.Stop();
  UIBookActivity::Close();
}
