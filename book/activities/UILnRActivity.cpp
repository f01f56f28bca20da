/*
 * Plays one sound file sentence by sentence along a segmented bar. OpenSentences copies the reply
 * into _items, Init lays out one pooled segment per sentence, and PlaySentence starts the time
 * range of _curSentence. From then on _curIdx, _curSentence and the segment at that index must
 * stand for the same sentence, and ChangePlayPos moves them together. _isPlay marks a running
 * player and _isPause a held one; both can be false, as while the first sound loads.
 */
#include "book/activities/UILnRActivity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIActiWordPopup.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "net/packets/ActivityPackets.h"
#include "ui/TMPOpenLink.h"
#include "ui/TutorialPager.h"
#include "ui/Utils.h"

namespace {

engine::AudioSystem* Audio() {
  engine::Engine* e = engine::Engine::Find();
  return e ? &e->audio() : nullptr;
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& go) { return go ? go->transform() : nullptr; }

std::string PitchText(float pitch) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%gx", static_cast<double>(pitch));
  return buffer;
}

}  // namespace

void UILnRActivity::DeclareFields(engine::FieldList<UILnRActivity>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("wordLink", &UILnRActivity::wordLink);
  f.Ref("lbSentence", &UILnRActivity::lbSentence);
  f.Ref("imgSentence", &UILnRActivity::imgSentence);
  f.Ref("lbPitch", &UILnRActivity::lbPitch);
  f.Ref("lbAudioTime", &UILnRActivity::lbAudioTime);
  f.Ref("btnAction", &UILnRActivity::btnAction);
  f.Ref("imgAcIcon", &UILnRActivity::imgAcIcon);
  f.Ref("btnPlay", &UILnRActivity::btnPlay);
  f.Ref("btnPitch", &UILnRActivity::btnPitch);
  f.Ref("btnClose", &UILnRActivity::btnClose);
  f.Ref("prgAudio", &UILnRActivity::prgAudio);
  f.Ref("rtAudioProgress", &UILnRActivity::rtAudioProgress);
  f.Add("pfAudio", &UILnRActivity::pfAudio);
  f.Ref("audioParent", &UILnRActivity::audioParent);
  f.Ref("binParent", &UILnRActivity::binParent);
  f.Ref("uiWordPopup", &UILnRActivity::uiWordPopup);
  f.Add("pfWordPopup", &UILnRActivity::pfWordPopup);
  f.Ref("uiRecorder", &UILnRActivity::uiRecorder);
}

// Concrete screens must override this and DisplaySentence, which OpenSentences and ChangePlayPos
// call: the base versions throw.
BookActiType UILnRActivity::type() const { throw std::logic_error("This Class is BaseClass"); }

void UILnRActivity::DisplaySentence() { throw std::logic_error("You don't Override Function !!"); }

void UILnRActivity::Awake() {
  UIBookActivity::Awake();
  BindButton(btnPlay, this, &UILnRActivity::OnButton_btnPlay);
  BindButton(btnPitch, this, &UILnRActivity::OnButton_btnPitch);
  BindButton(btnComplete, this, &UILnRActivity::OnButton_btnComplete);
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
}

void UILnRActivity::OnDestroy() {
  // The audio service and the engine outlive the screen: nothing of theirs may call it later.
  if (SoundManager* sound = SoundManager::Find()) sound->OnStopRange.RemoveTarget(this);
  if (engine::AudioSystem* audio = Audio()) audio->OnAudioConfigurationChanged.RemoveTarget(this);
  ReleaseVisitHandlers();
}

// ---- pool ----

void UILnRActivity::SetData() {
  SetUpPool();
  if (!uiWordPopup && !pfWordPopup.empty()) {
    if (engine::GameObject* go = HBBehaviour::SpawnObj(HBBehaviour::LoadTemplate(pfWordPopup), gameObject(), true)) {
      go->SetActive(false);
      uiWordPopup = go->GetComponent<UIActiWordPopup>();
    }
  }
}

void UILnRActivity::SetUpPool() {
  // The pool is static, so the first screen to get here supplies the template path and parent for
  // the segments made until ResetPool. Later screens only borrow.
  if (_audioPool) return;
  const std::string path = pfAudio;
  const engine::Ref<engine::GameObject> parent = audioParent;
  _audioFactory = NCore::Factory<UIAudioActiSeekBarItem>([path, parent]() -> UIAudioActiSeekBarItem* {
    return HBBehaviour::SpawnObj<UIAudioActiSeekBarItem>(HBBehaviour::LoadTemplate(path), parent.get());
  });
  _audioPool = std::make_unique<NCore::ObjPool<UIAudioActiSeekBarItem>>(_audioFactory);
}

void UILnRActivity::ResetPool() {
  _audioPool.reset();
  _audioFactory = {};
}

void UILnRActivity::ReturnSegments() {
  // Returned segments are parked under binParent, or under the screen itself when there is none.
  engine::Transform* bin = binParent ? binParent->transform() : transform();
  for (const engine::Ref<UIAudioActiSeekBarItem>& item : _outAudioList)
    if (item && _audioPool) _audioPool->Return(item.get(), bin);
  _outAudioList.clear();
}

// ---- opening ----

void UILnRActivity::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                         std::shared_ptr<BookActiInfo> actiInfo) {
  if (engine::AudioSystem* audio = Audio()) {
    audio->OnAudioConfigurationChanged.Remove(this, &UILnRActivity::AudioChangedListener);
    audio->OnAudioConfigurationChanged.Add(this, &UILnRActivity::AudioChangedListener);
  }
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
}

bool UILnRActivity::OpenSentences(const ASWordListReply* reply) {
  // Init writes posRate and rate into the sentences, so the screen works on copies and leaves the
  // reply as it came. A null reply counts as an empty one.
  _items.clear();
  if (reply) {
    _soundName = reply->soundName;
    if (reply->sentenceList)
      for (const ASWord& sentence : *reply->sentenceList) _items.push_back(std::make_shared<ASWord>(sentence));
  } else {
    _soundName.clear();
  }
  if (CloseWhenEmpty(_items.empty())) return false;
  Init();
  DisplaySentence();
  return true;
}

void UILnRActivity::StartWhenTutorialClosed() {
  TutorialPager* pager = uiTutorial.get();
  if (pager && pager->gameObject()->activeSelf()) {
    pager->OnTutorialClose.Remove(this, &UILnRActivity::OnTutorialClosed);
    pager->OnTutorialClose.Add(this, &UILnRActivity::OnTutorialClosed);
    return;
  }
  PlaySentence(false);
}

void UILnRActivity::OnTutorialClosed() {
  if (!_uiBook) return;
  OnButton_btnInfo();
  // An output change under the tutorial paused a player that had not started; the close starts
  // it, out of that pause as a jump would.
  if (_isPause) ChangeLnRState();
  PlaySentence(false);
}

void UILnRActivity::Init() {
  SoundManager* sound = SoundManager::instance();
  // Clearing drops every earlier subscriber of the shared sound manager, so the end of a range is
  // reported to this screen alone.
  sound->OnStopRange.Clear();
  sound->OnStopRange.Add(this, &UILnRActivity::PlaySentence_OnStopRange);

  if (UIActiWordPopup* popup = uiWordPopup.get()) {
    popup->SetData(dirPath());
    popup->OnWordSound.Remove(this, &UILnRActivity::OnWordSound);
    popup->OnWordSound.Add(this, &UILnRActivity::OnWordSound);
  }

  _maxPage = static_cast<int>(_items.size());
  if (prgAudio) prgAudio->SetValueWithoutNotify(0);
  _totalSoundTime = 0;
  for (const std::shared_ptr<ASWord>& sentence : _items) _totalSoundTime += sentence->duration;

  SetUpPool();
  ReturnSegments();
  const float barWidth = rtAudioProgress ? rtAudioProgress->rect().width : 0;
  // Sentences without times share the bar equally rather than dividing by a zero total.
  const bool timed = _totalSoundTime > 0;
  float posRate = 0;
  for (const std::shared_ptr<ASWord>& sentence : _items) {
    // Each segment gets its sentence's share of the total time and starts where the previous one
    // stopped. Durations of 2, 3 and 5 give rates 0.2, 0.3 and 0.5 at positions 0, 0.2 and 0.5; on
    // a bar 400 wide the segments measure 80, 120 and 200.
    sentence->posRate = posRate;
    sentence->rate = timed ? sentence->duration / _totalSoundTime : 1.0f / static_cast<float>(_items.size());
    posRate += sentence->rate;
    UIAudioActiSeekBarItem* item = _audioPool->Barrow(TransformOf(audioParent));
    item->SetData(sentence);
    item->OnSelectAudio.Remove(this, &UILnRActivity::OnSelectAudioItem);
    item->OnSelectAudio.Add(this, &UILnRActivity::OnSelectAudioItem);
    if (auto* rect = item->gameObject()->GetComponent<engine::RectTransform>()) {
      engine::Vector2 size = rect->sizeDelta();
      size.x = barWidth * sentence->rate;
      rect->SetSizeDelta(size);
    }
    _outAudioList.emplace_back(item);
  }

  SetPageCount(_maxPage);

  // On a resumed visit, earlier pages with a full score are marked done; a page with a lower score
  // or no entry is not.
  for (int i = 0; i < _curIdx && i < static_cast<int>(_outAudioList.size()); ++i) {
    const ActiProgressInfo* page = _actiProgress ? _actiProgress->scoreList.Find(i) : nullptr;
    _outAudioList[static_cast<std::size_t>(i)]->SetState(page && page->score == PerpectScore);
  }
  if (_items.empty()) return;
  _curSentence = _items[static_cast<std::size_t>(_curIdx)];
  if (UIAudioActiSeekBarItem* last = _outAudioList.back().get(); last && last->goLine) last->goLine->SetActive(false);
  if (UIAudioActiSeekBarItem* cur = curAudioItem()) cur->SetState(false);

  if (TMPOpenLink* link = wordLink.get()) {
    link->SetData(LinkType::EVENT_LINK);
    link->OnLinkEvent.Remove(this, &UILnRActivity::OnSelectWordLink);
    link->OnLinkEvent.Add(this, &UILnRActivity::OnSelectWordLink);
  }
}

// The bounds are checked because _curIdx can outlive the segments: Close empties the list without
// touching the index here.
UIAudioActiSeekBarItem* UILnRActivity::curAudioItem() const {
  if (_curIdx < 0 || _curIdx >= static_cast<int>(_outAudioList.size())) return nullptr;
  return _outAudioList[static_cast<std::size_t>(_curIdx)].get();
}

// ---- playback ----

void UILnRActivity::StopSentencePlay() {
  if (_sentencePlay.IsRunning())
    if (SoundManager* sound = SoundManager::Find()) sound->StopRoutine(_sentencePlay);
  _sentencePlay = {};
}

// With isAuto the range runs from the current sentence to the end of the whole sound, otherwise it
// is the sentence alone. _duration follows the same choice, and OnButton_btnRecord later hands it
// to the recorder.
void UILnRActivity::PlaySentence(bool isAuto) {
  if (!_curSentence) return;
  const float start = _curSentence->startTime;
  float end = _curSentence->endTime;
  _duration = _curSentence->duration;
  if (isAuto) {
    end = _totalSoundTime;
    _duration = _totalSoundTime;
  }
  StopSentencePlay();
  std::optional<std::filesystem::path> file = BookFile(_soundName);
  if (!file) {
    // A name the book folder refuses is a missing file: the display still runs its share.
    OnSentenceLoaded();
    return;
  }
  engine::Ref<UILnRActivity> self(this);
  _sentencePlay = SoundManager::Play(
      file->string(), start, end,
      [self](float) {
        // Loading can finish after the screen was destroyed or lost its book; the result is then
        // dropped.
        if (self && self->_uiBook) self->OnSentenceLoaded();
      },
      nullptr, false);
}

void UILnRActivity::OnSentenceLoaded() {
  // Paused while the sound was being decoded: it waits at its start for the play button.
  if (_isPause) {
    SoundManager::PauseSound();
    return;
  }
  _isPlay = true;
}

void UILnRActivity::OnSelectAudioItem(UIAudioActiSeekBarItem* item) {
  if (!item) return;
  StopRecording();
  // Tapping the current segment replays it but leaves the text as it is.
  ChangePlayPos(item, item != curAudioItem());
}

// Moves the player to a segment's sentence and starts that from its beginning. A pause is lifted
// first, which also sets _isPlay, so PlaySentence is called below only when the player was neither
// paused nor playing. Segment taps, paging and replay after an ended sentence all come through
// here.
void UILnRActivity::ChangePlayPos(UIAudioActiSeekBarItem* item, bool bDisplaySentence) {
  if (!item) return;
  if (_isPause) ChangeLnRState();
  if (UIAudioActiSeekBarItem* cur = curAudioItem()) cur->SetState(false);
  auto at = std::find(_outAudioList.begin(), _outAudioList.end(), engine::Ref<UIAudioActiSeekBarItem>(item));
  if (at == _outAudioList.end()) return;
  _curSentence = item->data();
  _curIdx = static_cast<int>(at - _outAudioList.begin());
  BtnStateChange(btnPrev.get(), _curIdx != 0);
  BtnStateChange(btnNext.get(), _curIdx + 1 != _maxPage);
  SetGauge(_curIdx);
  StopSentencePlay();
  if (_curSentence) SoundManager::instance()->ChangePosition(_curSentence->startTime);
  if (!_isPlay) {
    PlaySentence(false);
    _isPlay = true;
  }
  if (bDisplaySentence) DisplaySentence();
  // The time counts from the start of the current sentence, not of the whole sound, so a jump sets
  // it back to zero.
  _curAudioTime = 0;
}

// Sets _isPlay to the opposite of the new _isPause, so exactly one of them is true after a call.
// It is a toggle: a caller that needs a certain state has to test _isPause first. The icon shows
// what the next press will do.
void UILnRActivity::ChangeLnRState() {
  _isPause = !_isPause;
  if (_isPause) {
    _isPlay = false;
    if (btnPlay) btnPlay->SetSprite(GetSprite("ic_play"));
    SoundManager::PauseSound();
  } else {
    _isPlay = true;
    if (btnPlay) btnPlay->SetSprite(GetSprite("ic_pause"));
    SoundManager::ResumeSound();
  }
}

void UILnRActivity::OnButton_btnPlay() {
  ChangeLnRState();
  // An ended sentence has nothing left to resume, so play jumps back to its start. The flag is
  // cleared first, or the next pause and play would restart the sentence as well.
  if (!_isPause && _isEndClip) {
    _isEndClip = false;
    ChangePlayPos(curAudioItem(), false);
  }
}

void UILnRActivity::ResetPlay() {
  if (_isPause) ChangeLnRState();
}

void UILnRActivity::OnButton_btnPitch() {
  // Wraps around the list: from the default index 2 (1x) to 3 (1.25x), 4 (1.5x), then 0 (0.5x).
  _curPitch = (_curPitch + 1) % static_cast<int>(_pitchList.size());
  const float pitch = _pitchList[static_cast<std::size_t>(_curPitch)];
  SoundManager::instance()->ChangePitch(pitch);
  if (lbPitch) lbPitch->SetText(PitchText(pitch));
}

void UILnRActivity::ResetPitch() {
  _curPitch = kDefaultPitch;
  SoundManager::instance()->ChangePitch(1);
  if (lbPitch) lbPitch->SetText("1x");
}

bool UILnRActivity::SetPlayerPos() {
  const float rate = _curSentence ? _curSentence->rate : 0;
  const float posRate = _curSentence ? _curSentence->posRate : 0;
  const float shown = _totalSoundTime > 0 ? std::min(_curAudioTime / _totalSoundTime, rate) : rate;
  // Sound time passes at the chosen speed: a frame of 0.02 seconds at 1.5x adds 0.03. Adding it
  // after shown is worked out lets the first frame draw the sentence's start.
  _curAudioTime += engine::Time::deltaTime() * _pitchList[static_cast<std::size_t>(_curPitch)];
  float value = posRate + shown;
  if (engine::Slider* slider = prgAudio.get()) {
    slider->SetValueWithoutNotify(value);
    value = slider->value();
  }
  if (lbAudioTime)
    lbAudioTime->SetText(Utils::ConvertToSecondSimpleStr(std::trunc(value * _totalSoundTime)) + " / " +
                         Utils::ConvertToSecondSimpleStr(std::trunc(_totalSoundTime)));
  return value >= 1;
}

void UILnRActivity::OnComplete_CurAudioItem() {
  if (UIAudioActiSeekBarItem* cur = curAudioItem()) cur->OnPlayComplete();
  if (_actiProgress) _actiProgress->Add(ActiProgressInfo{_curIdx, PerpectScore, ActiProgressStatus::COMPLETE});
}

// ---- paging ----

void UILnRActivity::OnButton_btnPrev() {
  // The take is stopped while its own sentence is still current. The base handler may then change
  // _curIdx, so the bounds are tested after it.
  StopRecording();
  UIBookActivity::OnButton_btnPrev();
  if (_curIdx >= 0 && _curIdx < static_cast<int>(_outAudioList.size())) ChangePlayPos(curAudioItem(), true);
}

void UILnRActivity::OnButton_btnNext() {
  StopRecording();
  UIBookActivity::OnButton_btnNext();
  if (_curIdx < _maxPage && _curIdx < static_cast<int>(_outAudioList.size())) ChangePlayPos(curAudioItem(), true);
}

void UILnRActivity::OnButton_btnComplete() { StartResult(true); }

void UILnRActivity::OnButton_btnRecord() {
  UIRecorder* recorder = uiRecorder.get();
  if (!recorder) return;
  // The take may finish after the screen is destroyed, so the callback checks a Ref.
  // RecordComplete is virtual, and the base version ignores the clip.
  engine::Ref<UILnRActivity> self(this);
  recorder->StartRecord(_duration, false, [self](std::shared_ptr<engine::AudioClip> clip) {
    if (self) self->RecordComplete(std::move(clip));
  });
}

void UILnRActivity::StopRecording() {
  if (UIRecorder* recorder = uiRecorder.get()) recorder->StopRecord();
}

// ---- the action button, links, sounds, output ----

void UILnRActivity::ChangeStateAcitonButton(bool state, const std::string& icName) {
  const float grey = state ? 1.0f : 136 / 255.0f;
  const engine::Color tint{grey, grey, grey, 1.0f};
  if (UICButton* button = btnAction.get()) {
    button->SetSprite(GetSprite(state ? "bt_blue001" : "bt_line001"));
    if (auto* image = dynamic_cast<engine::Graphic*>(button->targetGraphic())) image->SetColor(tint);
    if (engine::Text* label = button->lbText()) label->SetColor(tint);
  }
  if (engine::Image* icon = imgAcIcon.get()) {
    icon->SetColor(tint);
    icon->SetSprite(GetSprite(icName));
    icon->SetNativeSize();
  }
}

void UILnRActivity::OnSelectWordLink(const std::string& text) {
  if (!_curSentence || !uiWordPopup) return;
  int id = 0;
  const char* end = text.data() + text.size();
  // The whole text must be a number: 12 looks up id 12, while 12a or an empty text is ignored.
  // from_chars stops at the first character that does not fit, hence the test of ptr against end.
  auto [ptr, ec] = std::from_chars(text.data(), end, id);
  if (ec != std::errc() || ptr != end) return;
  for (const ActiWord& word : _curSentence->words)
    if (word.id == id) {
      uiWordPopup->Open(word);
      return;
    }
}

void UILnRActivity::OnWordSound() {
  // Holds the sentence while a word sounds. The handler toggles, so calling it on a paused player
  // would start the sentence instead.
  if (_isPlay) OnButton_btnPlay();
}

void UILnRActivity::AudioChangedListener(bool deviceWasChanged) {
  engine::Debug::Log(std::string("Audio output changed, device changed: ") + (deviceWasChanged ? "true" : "false"));
  if (!deviceWasChanged) return;
  // Clearing the flag makes the toggle a pause whatever the state was before. A sentence that had
  // ended keeps _isEndClip and starts over at the next play.
  _isPause = false;
  OnButton_btnPlay();
  // A screen's play handler may start the sentence again (shadowing, waiting for a take): the
  // new output stays silent all the same.
  if (!_isPause) ChangeLnRState();
}

void UILnRActivity::LoadSentencePicture() {
  if (!imgSentence || !_curSentence) return;
  // An earlier picture still loading is stopped, or it could arrive late and replace the new one.
  StopRoutine(_picture);
  std::optional<std::filesystem::path> file = BookFile(_curSentence->imgName);
  if (!file) return;
  _picture = SetDownLoadedImage(file->string(), imgSentence, SizeFixType::NONE);
}

// ---- closing ----

void UILnRActivity::ReleaseVisitHandlers() {
  // Close and OnDestroy both come here, since a screen can be destroyed while it is still open.
  if (UIActiWordPopup* popup = uiWordPopup.get()) popup->OnWordSound.RemoveTarget(this);
  if (TMPOpenLink* link = wordLink.get()) link->OnLinkEvent.RemoveTarget(this);
  if (TutorialPager* pager = uiTutorial.get()) pager->OnTutorialClose.Remove(this, &UILnRActivity::OnTutorialClosed);
}

// The order matters. The recording and a pending start end first, then the range-end event is
// cleared, so nothing StopSound might raise reaches a closing screen. ResetPitch returns the
// shared sound to normal speed for whatever plays next.
void UILnRActivity::Close() {
  StopRecording();
  StopSentencePlay();
  StopRoutine(_picture);
  if (SoundManager* sound = SoundManager::Find()) sound->OnStopRange.Clear();
  if (engine::AudioSystem* audio = Audio())
    audio->OnAudioConfigurationChanged.Remove(this, &UILnRActivity::AudioChangedListener);
  if (btnComplete) btnComplete->gameObject()->SetActive(false);
  ReturnSegments();
  SoundManager::StopSound();
  ResetPitch();
  // Lifting the pause brings back the ic_pause icon for the next opening but also sets _isPlay, so
  // that flag is cleared afterwards.
  if (_isPause) ChangeLnRState();
  _isPlay = false;
  _isEndClip = false;
  ReleaseVisitHandlers();
  if (UIActiWordPopup* popup = uiWordPopup.get(); popup && popup->gameObject()->activeSelf()) popup->Close();
  UIBookActivity::Close();
}
