/*
 * Runs the life of one activity screen: opening, paging, scoring, reporting and closing. Open
 * binds the book page, unit, entry and saved progress; once the content is in, SetPageCount
 * settles the resume page and the buttons. SetScore feeds both the saved progress, used to resume,
 * and _scoreList, used for the score sent. StartResult then hands a packet to the book page and
 * waits for that exchange to end. Close unbinds the page and saves, so whatever needs _uiBook has
 * to happen before it.
 */
#include "book/UIBookActivity.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/AT.h"
#include "app/HBBehaviour.h"
#include "app/LoadingHold.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/Formulas.h"
#include "book/UIBook.h"
#include "core/EnumText.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/SafePath.h"
#include "lobby/HomeWork.h"
#include "net/Address.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

void UIBookActivity::DeclareFields(engine::FieldList<UIBookActivity>& f) {
  UIPopup::DeclareFields(f);
  f.Add("showResult", &UIBookActivity::showResult);
  f.Ref("lbTitle", &UIBookActivity::lbTitle);
  f.Ref("lbSubTitle", &UIBookActivity::lbSubTitle);
  f.Ref("lbProgress", &UIBookActivity::lbProgress);
  f.Ref("goInfo", &UIBookActivity::goInfo);
  f.Ref("lbInfo", &UIBookActivity::lbInfo);
  f.Ref("uiTutorial", &UIBookActivity::uiTutorial);
  f.Ref("btnPrev", &UIBookActivity::btnPrev);
  f.Ref("btnNext", &UIBookActivity::btnNext);
  f.Ref("btnComplete", &UIBookActivity::btnComplete);
  f.Ref("btnInfo", &UIBookActivity::btnInfo);
}

void UIBookActivity::Awake() {
  // The banner text is looked up under ACTIVITY_INFO_ plus the type's name, so a new type needs a
  // text under that key.
  if (lbInfo) lbInfo->SetText(Lt::text("ACTIVITY_INFO_" + NCore::EnumToString(type())));
  BindButton(btnPrev, this, &UIBookActivity::OnButton_btnPrev);
  BindButton(btnNext, this, &UIBookActivity::OnButton_btnNext);
  BindButton(btnInfo, this, &UIBookActivity::OnButton_btnInfo);
}

// The title is the book's name, or empty once the page is unbound. Callers therefore send events
// after _uiBook is set and before Close clears it.
void UIBookActivity::SendActivityEvent(ATType event) const {
  UIBook* book = _uiBook.get();
  AT::SendEvent(event, {{"ActivityType", ATValue(type())}, {"Title", ATValue(book ? book->bookName() : "")}});
}

// Needs a non-null unit and entry: their ids are read for the progress record before both pointers
// are moved into the fields.
void UIBookActivity::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                          std::shared_ptr<BookActiInfo> actiInfo) {
  UIPopup::Open();
  _actiProgress = QNProgress::GetActi(courseId, unit->id, actiInfo->id);
  SoundManager::PauseBGM();
  _courseId = courseId;
  _actiInfo = std::move(actiInfo);
  _unit = std::move(unit);
  _uiBook = uiBook;
  SendActivityEvent(ATType::START_ACTIVITY);
  _isProgress = true;
  SetTitle(*_unit);

  SaveData* save = HBBehaviour::_saveData();
  const std::string name = NCore::EnumToString(type());
  // A missing key is stored as false and opens the tutorial, and a stored false opens it again;
  // only true skips it. This class never writes true. When the tutorial opens, the banner waits
  // for it to close, through OnTutorialClose; otherwise the banner shows at once.
  if (uiTutorial && save) {
    if (!save->tutorialData.ContainsKey(name)) {
      save->tutorialData.SetBool(name, false);
      OpenTutorial(name);
    } else if (!save->tutorialData.GetBool(name)) {
      OpenTutorial(name);
    } else if (!_isInfo) {
      _isInfo = true;
      ShowActiInfo();
    }
  } else if (!_isInfo) {
    _isInfo = true;
    ShowActiInfo();
  }

  // The page count of this content may not be known yet; SetPageCount repeats these steps when it
  // is.
  _curIdx = 0;
  SetProgress();
  BtnInit();
}

void UIBookActivity::SetPageCount(int maxPage) {
  // A negative count is taken as zero pages.
  _maxPage = maxPage < 0 ? 0 : maxPage;
  if (_actiProgress) {
    _actiProgress->maxStep = _maxPage;
    // A finished activity keeps no pages, as its saved form has none: the next run starts over
    // and records pages of its own, so that leaving it midway resumes where it was left. A record
    // with a page still open is a run left midway, even when it is longer than this unit.
    const auto& pages = _actiProgress->scoreList;
    // With five pages, five COMPLETE records are wiped and the run starts at page 0; if the record
    // of page 3 is still PROGRESS, they stay and the run resumes there. The test for _maxPage > 0
    // keeps empty content from wiping a finished record.
    const bool finished =
        _maxPage > 0 && pages.Count() >= static_cast<std::size_t>(_maxPage) &&
        std::all_of(pages.begin(), pages.end(),
                    [](const auto& entry) { return entry.second.state == ActiProgressStatus::COMPLETE; });
    if (finished) _actiProgress->scoreList.Clear();
  }
  // SetProgress leaves the index alone when it finds no open page, so it has to start from zero
  // here.
  _curIdx = 0;
  SetProgress();
  // A record may come from a longer unit: saved page 7 of a unit that now has five pages becomes
  // index 4.
  if (_curIdx >= _maxPage) _curIdx = _maxPage > 0 ? _maxPage - 1 : 0;
  BtnInit();
  SetGauge(_curIdx);
}

// Returns true so that the caller can stop laying out a screen that has just closed.
bool UIBookActivity::CloseWhenEmpty(bool empty) {
  if (!empty) return false;
  engine::Debug::LogWarning("Activity " + NCore::EnumToString(type()) + ": the content is empty");
  Alert::Show(Lt::text("NOTICE"), Lt::text("ACTIVITY_EMPTY"));
  Close();
  return true;
}

std::string UIBookActivity::dirPath() const {
  if (!_uiBook) return {};
  return Address::bookdataDir + "/" + std::to_string(_courseId);
}

std::optional<std::filesystem::path> UIBookActivity::BookFile(std::string_view name) const {
  const std::string dir = dirPath();
  // Without a bound page there is no base folder to hold the name in, so nothing is joined.
  if (dir.empty()) return std::nullopt;
  // The name comes from a reply, so it goes through Join rather than plain string joining; a name
  // Join rejects is logged with its reason and yields no path.
  engine::SafePathResult joined = engine::SafePath::Join(dir, name);
  if (!joined) {
    engine::Debug::LogWarning("Activity file refused (" + joined.reason + "): " + std::string(name));
    return std::nullopt;
  }
  return joined.path;
}

void UIBookActivity::SetTitle(const BookUnit& unit) {
  if (lbTitle) lbTitle->SetText(unit.name + " - " + (_actiInfo ? _actiInfo->name : std::string()));
  if (lbSubTitle) lbSubTitle->SetText(unit.subName);
}

void UIBookActivity::OpenTutorial(const std::string& key) {
  TutorialPager* pager = uiTutorial.get();
  if (!pager) return;
  // Removing first leaves one handler however often the tutorial opens; without it, handlers would
  // pile up on the pager.
  pager->OnTutorialClose.Remove(this, &UIBookActivity::OnButton_btnInfo);
  pager->OnTutorialClose.Add(this, &UIBookActivity::OnButton_btnInfo);
  pager->Open(key);
}

void UIBookActivity::OnButton_btnInfo() {
  // _isInfo is true while the banner is up, so further presses do not restart it. It drops when
  // the fade-out completes or the screen closes.
  if (_isInfo) return;
  _isInfo = true;
  ShowActiInfo();
}

void UIBookActivity::SetProgress() {
  // VXWM does not resume by page; its index stays where the caller put it.
  if (!_actiProgress || !_actiInfo || _actiInfo->type == BookActiType::VXWM) return;
  _actiProgress->maxStep = _maxPage;
  for (const auto& [idx, page] : _actiProgress->scoreList)
    if (page.state != ActiProgressStatus::COMPLETE) {
      // Takes the first page in the list that is not COMPLETE, then stops.
      _curIdx = idx;
      return;
    }
}

void UIBookActivity::SetScore(int idx, int score) {
  if (_actiProgress) {
    // A score of 100 is COMPLETE, 60 is PROGRESS and 0 is NONE. Resuming depends on this: a page
    // short of 100 counts as still open.
    const ActiProgressStatus state = score >= PerpectScore ? ActiProgressStatus::COMPLETE
                                : score > 0           ? ActiProgressStatus::PROGRESS
                                                      : ActiProgressStatus::NONE;
    _actiProgress->Add(ActiProgressInfo{idx, score, state});
  }
  // emplace leaves an existing entry untouched, so the next line raises it only for a better
  // score: 60 then 40 stays 60, 60 then 80 becomes 80.
  auto [it, added] = _scoreList.emplace(idx, score);
  if (!added && score > it->second) it->second = score;
}

void UIBookActivity::SetGauge(int curIdx) {
  if (lbProgress) lbProgress->SetText(std::to_string(curIdx + 1) + " / " + std::to_string(_maxPage));
}

int UIBookActivity::DefaultScore() const { return Formulas::CalcDefaultActivityScore(_scoreList, _maxPage); }

std::shared_ptr<CS_BookActiResult> UIBookActivity::MakePacket(bool isDefScoreRoll) {
  auto packet = std::make_shared<CS_BookActiResult>();
  packet->courseId = _courseId;
  packet->unitId = _unit ? _unit->id : 0;
  packet->actiId = _actiInfo ? _actiInfo->id : 0;
  // The packet carries realType, while the homework lookup below goes by type; the two fields are
  // not interchangeable.
  packet->actiType = _actiInfo ? _actiInfo->realType : BookActiType::VXLSN;
  // When false, the score is left for the caller to fill in.
  if (isDefScoreRoll) packet->score = DefaultScore();

  // The open homework of this entry: the unit's own when the homework page built it, else the
  // last open one of this book and unit in the learner's list.
  std::shared_ptr<HomeWork> candidate;
  auto open = [this](HomeWork& hw) {
    const HomeWorkItem* item = _actiInfo ? hw.ItemOfType(_actiInfo->type) : nullptr;
    return item && item->status == "S0";
  };
  // A unit that carries its own homework never falls back to the list: if that homework is not
  // open for this type, the packet goes out without homework ids.
  if (_unit && _unit->homework) {
    if (open(*_unit->homework)) candidate = _unit->homework;
  } else if (UserInfo* user = HBBehaviour::_userInfo(); user && _unit) {
    // There is no break, so a later match replaces an earlier one.
    for (const std::shared_ptr<HomeWork>& hw : user->homeWorkList)
      if (hw && hw->unitId == _unit->id && hw->bookId == _courseId && open(*hw)) candidate = hw;
  }
  if (candidate) {
    packet->chwId = candidate->chwId;
    packet->hwId = candidate->hwId;
  }
  return packet;
}

void UIBookActivity::BtnStateChange(UICButton* btn, bool active) {
  // A button already in the wanted state is left alone, its colour included.
  if (!btn || btn->interactable() == active) return;
  btn->SetInteractable(active);
  if (auto* image = dynamic_cast<engine::Graphic*>(btn->targetGraphic())) image->SetColor(active ? TrueColor : NoneColor);
}

// Next and complete take turns: showing one hides the other.
void UIBookActivity::ActiveBtnComple(bool active) {
  if (btnNext) btnNext->gameObject()->SetActive(!active);
  if (btnComplete) btnComplete->gameObject()->SetActive(active);
}

void UIBookActivity::ArriveOnLastPage() {
  const BookActiType t = _actiInfo ? _actiInfo->type : BookActiType::VXLSN;
  // These three types keep the next button on the last page, greyed out, and do not bring up the
  // complete button.
  if (t == BookActiType::VXITR || t == BookActiType::VXSHD || t == BookActiType::VXGF)
    BtnStateChange(btnNext.get(), false);
  else
    ActiveBtnComple(true);
}

void UIBookActivity::BtnInit() {
  const BookActiType t = _actiInfo ? _actiInfo->type : BookActiType::VXLSN;
  // These types skip the common paging layout, so their buttons stay as they are.
  if (t == BookActiType::VXUV || t == BookActiType::VXWM || t == BookActiType::VXBFS || t == BookActiType::VXWQ ||
      t == BookActiType::VXRP)
    return;
  // Starts from the middle-page look, so that nothing is left over from an earlier last page.
  ActiveBtnComple(false);
  BtnStateChange(btnNext.get(), true);
  if (_curIdx == 0) BtnStateChange(btnPrev.get(), false);
  // Tested apart from the first-page case, because a one-page unit is both: previous is greyed and
  // the last-page look applies too.
  if (IsLastPage()) {
    ArriveOnLastPage();
  } else if (_curIdx != 0) {
    BtnStateChange(btnPrev.get(), true);
    BtnStateChange(btnNext.get(), true);
  }
}

void UIBookActivity::OnButton_btnPrev() {
  // Undoes what ArriveOnLastPage did, in either form: a hidden next button returns in place of
  // complete, and a greyed one is enabled again.
  if (btnNext && !btnNext->gameObject()->activeSelf()) ActiveBtnComple(false);
  if (btnNext && !btnNext->interactable() && _curIdx < _maxPage) BtnStateChange(btnNext.get(), true);
  --_curIdx;
  if (_curIdx <= 0) {
    _curIdx = 0;
    BtnStateChange(btnPrev.get(), false);
  }
}

void UIBookActivity::OnButton_btnNext() {
  // The index stops at the last page: with five pages, a press at index 4 stays at 4.
  _curIdx = std::min(_curIdx + 1, _maxPage - 1);
  if (_curIdx < _maxPage - 1)
    BtnStateChange(btnPrev.get(), true);
  else
    ArriveOnLastPage();
}

// WaitForResultPopup is virtual, so a screen that overrides it runs its own routine from here.
void UIBookActivity::StartResult(bool isClose) { StartRoutine(WaitForResultPopup(isClose)); }

engine::Routine UIBookActivity::WaitForResultPopup(bool isClose) {
  LoadingHold overlay(false);
  if (UIBook* book = _uiBook.get()) {
    std::shared_ptr<CS_BookActiResult> packet = MakePacket(true);
    // The exchange is a routine of the book page, not of this screen, and is watched here through
    // its handle.
    engine::RoutineHandle exchange = book->StartRoutine(book->CoActiResult(packet, engine::Ref<UIBookActivity>(this)));
    // The exchange ends when it is done, failed, or stopped with a page that was hidden.
    co_await engine::While([exchange] { return exchange.IsRunning(); });
  }
  // Sent before Close, which unbinds the page. If Close follows with the page still bound, it
  // sends QUIT_ACTIVITY as well.
  if (_uiBook) SendActivityEvent(ATType::END_ACTIVITY);
  _isProgress = false;
  overlay.Release();
  if (isClose) Close();
  if (showResult) SoundManager::PlayOneShot("eff_result", true);
}

void UIBookActivity::ShowActiInfo() {
  engine::Image* info = goInfo.get();
  if (!info) return;
  info->gameObject()->SetActive(true);
  // A fade-out left from an earlier showing would otherwise hide the new banner early and clear
  // _isInfo.
  _infoIn.Kill();
  _infoOut.Kill();
  _infoIn = engine::Tween::Fade(info, 1.0f, kInfoFadeSeconds);
  if (lbInfo) engine::Tween::Fade(lbInfo.get(), 1.0f, kInfoFadeSeconds);
  // The delay counts from this call, not from the end of the fade-in: the banner starts to fade at
  // 5.0 seconds and is gone at 5.3.
  _infoOut = engine::Tween::Fade(info, 0.0f, kInfoFadeSeconds).SetDelay(kInfoShowSeconds);
  if (lbInfo) engine::Tween::Fade(lbInfo.get(), 0.0f, kInfoFadeSeconds).SetDelay(kInfoShowSeconds);
  engine::Ref<UIBookActivity> self(this);
  // The callback holds a Ref and tests it, since it fires seconds later and the screen may no
  // longer exist.
  _infoOut.OnComplete([self] {
    if (self) self->OnComplete_ShowActiInfo();
  });
}

void UIBookActivity::OnComplete_ShowActiInfo() {
  _isInfo = false;
  if (goInfo) goInfo->gameObject()->SetActive(false);
}

void UIBookActivity::Close() {
  // A screen that closes by itself (its content was empty) takes its help with it, so that no
  // help stays listed over nothing and no banner follows it.
  if (TutorialPager* pager = uiTutorial.get(); pager && pager->gameObject()->activeSelf()) {
    pager->OnTutorialClose.Remove(this, &UIBookActivity::OnButton_btnInfo);
    pager->Close();
  }
  _infoIn.Kill();
  _infoOut.Kill();
  if (engine::Image* info = goInfo.get()) {
    // The text's fades are not kept in fields, so they can only be stopped by target; the image
    // gets the same treatment. Both are then set fully transparent, so that the next banner fades
    // in from nothing.
    engine::Tween::KillTweensOf(info);
    engine::Color c = info->color();
    c.a = 0;
    info->SetColor(c);
  }
  if (engine::Text* text = lbInfo.get()) {
    engine::Tween::KillTweensOf(text);
    engine::Color c = text->color();
    c.a = 0;
    text->SetColor(c);
  }
  _isInfo = false;
  SoundManager::ResumeBGM();
  SoundManager::ReleaseBookSounds();
  // Has to precede the reset of _uiBook, which supplies the title. The check also keeps a second
  // Close from sending the event again.
  if (_uiBook) SendActivityEvent(ATType::QUIT_ACTIVITY);
  _uiBook = nullptr;
  // Only this run's scores are dropped; the pages to resume from live in the progress record,
  // which is saved next.
  _scoreList.clear();
  QNProgress::Save();
  UIPopup::Close();
}
