/*
 * Builds a book page's activity screens, launches the entry a button press names, and handles the
 * result of a finished one. SetData must run first: it spawns the screens and then wires those
 * that need it. A press goes through OnButton_btnActivity, which records the unit, the entry and
 * the book id before StartActi picks the work by type. When a screen finishes, CoActiResult sends
 * its packet, refreshes the row on show and may open the result screen from that same recorded
 * unit and entry.
 */
#include "book/UIBook.h"

#include "app/HBBehaviour.h"
#include "book/UIBookActivity.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "lobby/HomeWork.h"
#include "net/Ask.h"
#include "net/packets/ActivityPackets.h"

void UIBook::DeclareFields(engine::FieldList<UIBook>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("uiActiResult", &UIBook::uiActiResult);
  f.Ref("lbTitle", &UIBook::lbTitle);
  f.Ref("actiBtnParent", &UIBook::actiBtnParent);
  f.Add("pfWordFlash", &UIBook::pfWordFlash);
  f.Add("pfWordMatch", &UIBook::pfWordMatch);
  f.Add("pfUnscramble", &UIBook::pfUnscramble);
  f.Add("pfBookQuiz", &UIBook::pfBookQuiz);
  f.Add("pfSummary", &UIBook::pfSummary);
  f.Add("pfBookAudio", &UIBook::pfBookAudio);
  f.Add("pfBookVideo", &UIBook::pfBookVideo);
  f.Add("pfBookIntro", &UIBook::pfBookIntro);
  f.Add("pfSequenceTelling", &UIBook::pfSequenceTelling);
  f.Add("pfPictureNarration", &UIBook::pfPictureNarration);
  f.Add("pfGapfil", &UIBook::pfGapfil);
  f.Add("pfShadowing", &UIBook::pfShadowing);
  f.Add("pfRolePlaying", &UIBook::pfRolePlaying);
  f.Add("pfWordCheck", &UIBook::pfWordCheck);
}

namespace {

// Button places for one to seven buttons in a row, centred.
std::vector<std::vector<engine::Vector2>> ButtonPlaces() {
  // The row for n buttons is at index n - 1. Three buttons get x = -150, 0, 150; four get -225,
  // -75, 75, 225.
  constexpr float kStep = 150;
  std::vector<std::vector<engine::Vector2>> places;
  for (int n = 1; n <= 7; ++n) {
    std::vector<engine::Vector2> row;
    // The halving is done in float, so an even count keeps its half step; integer division would
    // push such a row off centre.
    for (int i = 0; i < n; ++i) row.push_back({(static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kStep, 0});
    places.push_back(std::move(row));
  }
  return places;
}

}  // namespace

std::string UIBook::bookName() const {
  if (_bookInfo) return _bookInfo->name;
  if (_curUnit && _curUnit->homework) return _curUnit->homework->bookName;
  // With neither a book nor a homework the name is empty, not an error.
  return {};
}

int UIBook::courseId() const { return _bookInfo ? _bookInfo->courseId : _bookId; }

UIPopup* UIBook::Open() { return UIPopup::Open(); }

void UIBook::Close() { UIPopup::Close(); }

void UIBook::SetData() {
  if (actiBtnPos.empty()) actiBtnPos = ButtonPlaces();
  if (UIBookActivityResult* result = uiActiResult.get()) result->SetData();
  // Must come before the loop below, which reads the slots that this call fills.
  SpawnScreens();
  // The screens that keep pools or players of their own wire them once.
  for (UIBookActivity* screen : {uiBookIntro.get(), uiGapfil.get(), uiShadowing.get(), uiBookVideo.get(),
                                 uiRolePlaying.get()})
    if (screen) screen->SetData();
}

void UIBook::SpawnScreens() {
  // A page without a parent spawns its screens with a null parent.
  engine::GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  auto spawn = [parent](const std::string& path, engine::Ref<UIBookActivity>& slot) {
    // A filled slot is kept, so a second call makes no duplicate screen.
    if (slot || path.empty()) return;
    // Screens that are not built yet have no template; their entries launch nothing.
    if (!engine::Resources::FindFile(path, {".json"})) return;
    engine::GameObject* go = HBBehaviour::SpawnObj(HBBehaviour::LoadTemplate(path), parent, true);
    if (!go) return;
    // Screens wait hidden until an activity opens them.
    go->SetActive(false);
    slot = go->GetComponent<UIBookActivity>();
  };
  spawn(pfWordFlash, uiWordFlash);
  spawn(pfWordMatch, uiWordMatch);
  spawn(pfUnscramble, uiUnscramble);
  spawn(pfBookQuiz, uiBookQuiz);
  spawn(pfSummary, uiSummary);
  spawn(pfBookAudio, uiBookAudio);
  spawn(pfBookVideo, uiBookVideo);
  spawn(pfBookIntro, uiBookIntro);
  spawn(pfSequenceTelling, uiSequenceTelling);
  spawn(pfPictureNarration, uiPictureNarration);
  spawn(pfGapfil, uiGapfil);
  spawn(pfShadowing, uiShadowing);
  spawn(pfRolePlaying, uiRolePlaying);
  spawn(pfWordCheck, uiWordCheck);
}

// A null unit or entry is ignored and leaves the last launch in place. All three fields must be
// set before StartActi, because courseId() falls back on _bookId when no book is open. The
// arguments have been moved from by then, so the book id is read through _curUnit.
void UIBook::OnButton_btnActivity(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info) {
  if (!unit || !info) return;
  _curUnit = std::move(unit);
  _curActiInfo = std::move(info);
  _bookId = _curUnit->bookId;
  StartActi(_curActiInfo->type);
}

// Runs on the book page, started by the activity screen that finished. The activity comes as a Ref
// and is looked up only after the wait, since the screen may be gone when the reply arrives.
engine::Routine UIBook::CoActiResult(std::shared_ptr<CS_BookActiResult> packet, engine::Ref<UIBookActivity> activity) {
  std::shared_ptr<SC_BookActiResult> reply = co_await Ask<SC_BookActiResult>(std::move(packet));
  // Without a reply no row changes and no result screen opens.
  if (!reply) co_return;
  // An open unit row takes the result first; the homework row is asked only when there is none.
  if (UIBookUnitItem* row = UIBookUnitItem::Current.get())
    row->UpdateUnit(*reply);
  else if (updateHomeworkRow)
    updateHomeworkRow(*reply);
  UIBookActivity* screen = activity.get();
  if (screen && screen->showResult && uiActiResult && _curUnit && _curActiInfo)
    uiActiResult->Open(this, _curUnit, _curActiInfo, *reply);
}

// Some types share a screen: VXMQ and VXWQ both give uiBookQuiz, so a screen alone does not tell
// which type is being played.
UIBookActivity* UIBook::ScreenOf(BookActiType type) const {
  switch (type) {
    case BookActiType::VXUV:
    case BookActiType::VXPB: return uiBookVideo.get();
    case BookActiType::VXITR: return uiBookIntro.get();
    case BookActiType::VXWF: return uiWordFlash.get();
    case BookActiType::VXSHD: return uiShadowing.get();
    case BookActiType::VXPN: return uiPictureNarration.get();
    case BookActiType::VXGF: return uiGapfil.get();
    case BookActiType::VXST: return uiSequenceTelling.get();
    case BookActiType::VXUNS: return uiUnscramble.get();
    case BookActiType::VXWM:
    case BookActiType::VXWSM: return uiWordMatch.get();
    case BookActiType::VXMQ:
    case BookActiType::VXWQ: return uiBookQuiz.get();
    case BookActiType::VXBFS: return uiSummary.get();
    case BookActiType::VXUA: return uiBookAudio.get();
    case BookActiType::VXRP: return uiRolePlaying.get();
    case BookActiType::VXWC: return uiWordCheck.get();
    default: return nullptr;
  }
}
