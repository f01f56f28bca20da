/*
 * Starts a book activity: it picks the request that fits the type, waits for the reply and opens
 * the matching screen. StartActi maps a type to a routine; most of those only name a request, a
 * reply and a screen, and pass through FetchActivity to Fetch. The state they share is _curUnit
 * and _curActiInfo, which are read when the request is built and again when the reply is in. Both
 * must therefore be set before StartActi runs.
 */
#include "book/ContentScreen.h"
#include "book/UIBook.h"
#include "book/UIBookActivity.h"
#include "engine/runtime/Debug.h"
#include "net/Ask.h"
#include "net/packets/ActivityPackets.h"

namespace {

// Returns the base pointer, so Fetch needs only the reply type as its template argument.
template <class Req>
std::shared_ptr<ReqPacket> ActivityRequest(int courseId, const BookUnit& unit, const BookActiInfo& info) {
  return std::make_shared<Req>(courseId, unit.id, info.id);
}

}  // namespace

void UIBook::StartActi(BookActiType type) {
  using T = BookActiType;
  // These types end here without a request or a warning.
  if (type == T::VXLSN || type == T::VXUS || type == T::FNP) return;
  // Taken before the screen lookup, so the missing-screen warning below does not apply to this
  // type.
  if (type == T::VXLR) {
    StartRoutine(CoGetLnR());
    return;
  }
  if (!ScreenOf(type)) {
    engine::Debug::LogWarning("Book page: no screen plays " + NCore::EnumToString(type) + " yet");
    return;
  }
  // Types that share a routine send the same kind of request and differ in the entry id it
  // carries: VXUV and VXPB both run GoGetVideo.
  switch (type) {
    case T::VXUV:
    case T::VXPB: StartRoutine(GoGetVideo()); break;
    case T::VXITR: StartRoutine(GetIntro()); break;
    case T::VXWF: StartRoutine(CoGetWordFlash()); break;
    case T::VXSHD: StartRoutine(GetShadowing()); break;
    case T::VXPN: StartRoutine(GetPictureNarration()); break;
    case T::VXGF: StartRoutine(GetGapFil()); break;
    case T::VXST: StartRoutine(GetSequenceSentence()); break;
    case T::VXUNS: StartRoutine(CoGetUnscramble()); break;
    case T::VXWM:
    case T::VXWSM: StartRoutine(CoGetWordMatch()); break;
    case T::VXMQ:
    case T::VXWQ: StartRoutine(CoGetBookQuiz()); break;
    case T::VXBFS: StartRoutine(GoGetSummary()); break;
    case T::VXUA: StartRoutine(GoGetAudio()); break;
    case T::VXRP: StartRoutine(GetRolePlaying()); break;
    case T::VXWC: StartRoutine(CoGetWordCheck()); break;
    default: break;
  }
}

// Sends the request, waits, and opens the screen with the reply for the entry current when the
// reply arrives. A failed request opens nothing: the transport has told the learner.
template <class Reply>
engine::Routine UIBook::Fetch(engine::Ref<UIBookActivity> screen, std::shared_ptr<ReqPacket> request) {
  // FetchActivity passes null when no unit or entry is current; the routine then ends before
  // anything is sent.
  if (!request) co_return;
  std::shared_ptr<Reply> reply = co_await Ask<Reply>(std::move(request));
  // The cast gives null both for an empty reference and for a screen that takes another reply
  // type, so one check below covers the two.
  auto* open = dynamic_cast<ContentScreen<Reply>*>(screen.get());
  // The unit and the entry are tested again because they may have changed or been cleared during
  // the wait.
  if (!reply || !open || !_curUnit || !_curActiInfo) co_return;
  // The word check screen takes the reply first and the course id last. The choice is made at
  // compile time, since neither call would compile for the other kind of screen.
  if constexpr (std::is_same_v<Reply, SC_WordCheck>)
    open->Open(this, reply, _curUnit, _curActiInfo, courseId());
  else
    open->Open(this, courseId(), _curUnit, _curActiInfo, reply);
}

// Not a coroutine itself: the request is built at the call, from the ids current then, and the
// routine of Fetch is handed back. Without a unit or an entry the caller still gets a routine, one
// that ends at once.
template <class Req, class Reply>
engine::Routine UIBook::FetchActivity(engine::Ref<UIBookActivity> screen) {
  if (!_curUnit || !_curActiInfo) return Fetch<Reply>(screen, nullptr);
  return Fetch<Reply>(screen, ActivityRequest<Req>(courseId(), *_curUnit, *_curActiInfo));
}

engine::Routine UIBook::CoGetWordFlash() { return FetchActivity<CS_WordFlashInfo, SC_WordFlashInfo>(uiWordFlash); }
engine::Routine UIBook::CoGetWordMatch() { return FetchActivity<CS_WordMathInfo, SC_WordMatchInfo>(uiWordMatch); }
engine::Routine UIBook::CoGetUnscramble() {
  return FetchActivity<CS_UnscrambleInfo, SC_UnscrambleInfo>(uiUnscramble);
}
engine::Routine UIBook::CoGetBookQuiz() { return FetchActivity<CS_BookQuizInfo, SC_BookQuizInfo>(uiBookQuiz); }
engine::Routine UIBook::GoGetSummary() { return FetchActivity<CS_SummaryInfo, SC_SummaryInfo>(uiSummary); }
engine::Routine UIBook::GoGetAudio() { return FetchActivity<CS_BookAudioInfo, SC_BookAudioInfo>(uiBookAudio); }
engine::Routine UIBook::GoGetVideo() { return FetchActivity<CS_BookVideoInfo, SC_BookVideoInfo>(uiBookVideo); }
engine::Routine UIBook::CoGetLnR() { co_return; }
engine::Routine UIBook::GetSequenceSentence() {
  return FetchActivity<CS_SequenceTellingInfo, SC_SequenceTellingInfo>(uiSequenceTelling);
}
engine::Routine UIBook::GetPictureNarration() {
  return FetchActivity<CS_PictureNarrationInfo, SC_PictureNarrationInfo>(uiPictureNarration);
}
engine::Routine UIBook::GetGapFil() { return FetchActivity<CS_GapFilInfo, SC_GapFilInfo>(uiGapfil); }
engine::Routine UIBook::GetIntro() { return FetchActivity<CS_BookIntroInfo, SC_BookIntroInfo>(uiBookIntro); }
engine::Routine UIBook::GetShadowing() { return FetchActivity<CS_ShadowingInfo, SC_ShadowingInfo>(uiShadowing); }
// Calls Fetch directly, because ActivityRequest would add the entry's id to the request.
engine::Routine UIBook::GetRolePlaying() {
  // The role play is fetched for the whole unit; no activity id goes with it.
  const int unitId = _curUnit ? _curUnit->id : 0;
  return Fetch<SC_RolePlaying>(uiRolePlaying, std::make_shared<CS_RolePlaying>(courseId(), unitId));
}
engine::Routine UIBook::CoGetWordCheck() { return FetchActivity<CS_WordCheck, SC_WordCheck>(uiWordCheck); }
