/*
 * Shows the score of a finished activity with a strip of the unit's activity buttons, and leads on
 * to the next one. SetData must come before Open, because it sets up the pool the buttons are
 * borrowed from. Open fills the texts, lends out the buttons and picks the next entry; the buttons
 * then pass the chosen entry back to the book page and close this screen. Close returns the
 * buttons and stops the pulse.
 */
#include "book/UIBookActivityResult.h"

#include <cstdio>

#include "account/ButtonBinding.h"
#include "app/HardCode.h"
#include "app/HBBehaviour.h"
#include "book/UIBook.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Easing.h"
#include "net/packets/ActivityPackets.h"
#include "ui/Lt.h"

void UIBookActivityResult::DeclareFields(engine::FieldList<UIBookActivityResult>& f) {
  UIActiBtnPoolBase::DeclareFields(f);
  f.Ref("lbTitle", &UIBookActivityResult::lbTitle);
  f.Ref("lbSubTitle", &UIBookActivityResult::lbSubTitle);
  f.Ref("lbScore", &UIBookActivityResult::lbScore);
  f.Ref("lbBestScore", &UIBookActivityResult::lbBestScore);
  f.Ref("btnNext", &UIBookActivityResult::btnNext);
  f.Ref("btnFinish", &UIBookActivityResult::btnFinish);
  f.Ref("btnReplay", &UIBookActivityResult::btnReplay);
  f.Ref("btnClose", &UIBookActivityResult::btnClose);
}

std::string UIBookActivityResult::PlayTime(int seconds) {
  // Negative times count as zero. 3725 seconds gives 01:02:05.
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

void UIBookActivityResult::Awake() {
  BindButton(btnNext, this, &UIBookActivityResult::OnButton_btnNext);
  // Finish and close do the same thing; finish is the one shown when there is no next entry.
  BindButton(btnFinish, this, &UIBookActivityResult::OnButton_btnClose);
  BindButton(btnClose, this, &UIBookActivityResult::OnButton_btnClose);
  BindButton(btnReplay, this, &UIBookActivityResult::OnButton_btnReplay);
}

void UIBookActivityResult::SetData() { SetPool(); }

// The page is kept as a Ref, but the unit and the entry must not be null.
void UIBookActivityResult::Open(UIBook* uiBook, std::shared_ptr<BookUnit> unit,
                                std::shared_ptr<BookActiInfo> actiInfo, const SC_BookActiResult& reply) {
  HBBehaviour::ShowLoading(false);
  _uiBook = uiBook;
  _unitInfo = std::move(unit);
  _actiInfo = std::move(actiInfo);
  // Written before the strip is built, so that the loop and the texts work from the new best
  // score.
  _actiInfo->score = reply.bestScore;
  if (lbTitle) lbTitle->SetText(_unitInfo->name + " - " + _actiInfo->name);
  if (lbSubTitle) lbSubTitle->SetText(_unitInfo->subName);
  // For VXUV the reply's score is a play time in seconds, so 825 shows as 00:13:45.
  if (_actiInfo->type == BookActiType::VXUV) {
    if (lbScore) lbScore->SetText(Lt::text("ACTIVITY_CLEAR"));
    if (lbBestScore) lbBestScore->SetText(Lt::text("VIDEO_PLAYTIME", PlayTime(reply.score)));
  } else {
    if (lbScore) lbScore->SetText(Lt::text("SCORE_TXT", reply.score));
    if (lbBestScore) lbBestScore->SetText(Lt::text("BEST_SCORE_TXT", reply.bestScore));
  }

  gameObject()->SetActive(true);
  // Buttons still lent from an earlier showing go back before the strip is made again.
  AllReturnActiButton();
  _nextActiInfo.reset();
  for (std::size_t i = 0; i < _unitInfo->activitiList.size(); ++i) {
    // The pointer shares ownership of the whole unit while pointing at one element, so a button's
    // entry keeps its unit alive. It stays good only as long as activitiList is not resized.
    auto entry = std::shared_ptr<BookActiInfo>(_unitInfo, &_unitInfo->activitiList[i]);
    UIBtnBookActivity* btn = BarrowActiBtn();
    btn->transform()->SetSiblingIndex(static_cast<int>(i));
    btn->SetActi(_unitInfo, entry, true);
    // Buttons are reused, and one may still carry this handler from an earlier showing; a second
    // Add would launch the activity twice.
    btn->OpenActivity.Remove(this, &UIBookActivityResult::OnButton_btnActi);
    btn->OpenActivity.Add(this, &UIBookActivityResult::OnButton_btnActi);
    _actiBtnOutList.emplace_back(btn);
    // The next entry is the first in list order that is not clear: with clear, open, open it is
    // the second. With a best score of 0 none is chosen, and finish is shown instead of next.
    if (_actiInfo->score > 0 && !_nextActiInfo && !entry->isClear()) {
      btn->SetScope();
      _nextActiInfo = entry;
    }
  }
  if (btnNext) btnNext->gameObject()->SetActive(_nextActiInfo != nullptr);
  if (btnFinish) btnFinish->gameObject()->SetActive(_nextActiInfo == nullptr);

  // Open may be called again without a Close between, and two pulse routines would fight over the
  // scale.
  StopRoutine(_pulse);
  _pulse = StartRoutine(NextPulse());
  HBBehaviour::HideLoading();
}

engine::Routine UIBookActivityResult::NextPulse() {
  engine::Button* next = btnNext.get();
  if (!next) co_return;
  engine::Transform* t = next->transform();
  constexpr float kHalf = 0.15f;
  // The first beat waits a while after the screen appears; the same pause separates the pairs of
  // beats.
  co_await engine::Seconds(4 * HardCode::ANIM_DELAY);
  while (true) {
    for (int pulse = 0; pulse < 2; ++pulse) {
      _pulseTween = engine::Tween::Scale(t, 1.05f, kHalf).SetEase(engine::Ease::InOutBack);
      // The tween is not awaited itself, so the wait matches its length; a shorter one would start
      // shrinking before the growth ends.
      co_await engine::Seconds(kHalf);
      _pulseTween = engine::Tween::Scale(t, 1.0f, kHalf).SetEase(engine::Ease::InOutBack);
      co_await engine::Seconds(kHalf + HardCode::ANIM_DELAY);
    }
    co_await engine::Seconds(4 * HardCode::ANIM_DELAY);
  }
}

void UIBookActivityResult::Close() {
  AllReturnActiButton();
  // Routines stop before the tweens are killed, so that none can start another.
  StopAllRoutines();
  _pulse = {};
  _pulseTween.Kill();
  if (btnNext) {
    engine::Tween::KillTweensOf(btnNext->transform());
    // A pulse cut short leaves the scale between 1 and 1.05, which would carry over to the next
    // showing.
    btnNext->transform()->SetLocalScale({1, 1, 1});
  }
  gameObject()->SetActive(false);
}

void UIBookActivityResult::OnButton_btnReplay() {
  // The launch comes first, then this screen hides. The entry is the same one, so the replay runs
  // under the same type.
  if (UIBook* book = _uiBook.get()) book->OnButton_btnActivity(_unitInfo, _actiInfo);
  Close();
}

void UIBookActivityResult::OnButton_btnNext() {
  if (_nextActiInfo) OnButton_btnActi(_unitInfo, _nextActiInfo);
}

// Takes its arguments by value, because Close gives back the button whose press delivered them.
void UIBookActivityResult::OnButton_btnActi(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info) {
  if (UIBook* book = _uiBook.get()) book->OnButton_btnActivity(std::move(unit), std::move(info));
  Close();
}

void UIBookActivityResult::OnButton_btnClose() { Close(); }
