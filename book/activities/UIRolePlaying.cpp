/*
 * Plays a dialogue line by line, with the learner speaking one role and sound files the others.
 * StartGame borrows a bubble for each line, hands it the line through UIRPItem::SetData and waits
 * until the bubble's Finish sets isWait; after the last line the result panel opens. The bubbles
 * stay in _outItems with their takes, so PlayRecord can go through them again. ResetUI stops both
 * routines and returns the bubbles to the pool, which has to happen before each new run.
 */
#include "book/activities/UIRolePlaying.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/HardCode.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIRoleItemBox.h"
#include "book/speech/Shown.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

namespace {

void SetColors(const engine::Ref<engine::Image>& bg, engine::Color bgColor, const engine::Ref<engine::Text>& speech,
               engine::Color speechColor) {
  if (bg) bg->SetColor(bgColor);
  if (speech) speech->SetColor(speechColor);
}

void SetSize(const engine::Ref<engine::Image>& image, engine::Vector2 size) {
  if (!image) return;
  if (auto* rt = image->gameObject()->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
}

}  // namespace

// ---- UIRPItem

void UIRPItem::DeclareFields(engine::FieldList<UIRPItem>& f) {
  f.Ref("goNpcBubble", &UIRPItem::goNpcBubble);
  f.Ref("goPlayerBubble", &UIRPItem::goPlayerBubble);
  f.Ref("lbNpcName", &UIRPItem::lbNpcName);
  f.Ref("lbPlayerName", &UIRPItem::lbPlayerName);
  f.Ref("lbNpcSpeech", &UIRPItem::lbNpcSpeech);
  f.Ref("lbPlayerSpeech", &UIRPItem::lbPlayerSpeech);
  f.Ref("imgNpcBg", &UIRPItem::imgNpcBg);
  f.Ref("imgPlayerBg", &UIRPItem::imgPlayerBg);
  f.Ref("imgNpcThumb", &UIRPItem::imgNpcThumb);
  f.Ref("imgPlayerThumb", &UIRPItem::imgPlayerThumb);
  f.Ref("lbSttGuide", &UIRPItem::lbSttGuide);
  f.Ref("btnRec", &UIRPItem::btnRec);
  f.Ref("uiRecorder", &UIRPItem::uiRecorder);
  f.Ref("verticalLayoutGroup", &UIRPItem::verticalLayoutGroup);
}

// A positive length is used as it is, so 2.5 stays 2.5. Zero or less gives one second for
// playback, or HardCode::NONE_SOUND_FILE_TIME for a recording.
float UIRPItem::GetNoneAudioFileTime(float delay, bool isRec) {
  if (delay > 0) return delay;
  return isRec ? HardCode::NONE_SOUND_FILE_TIME : 1.0f;
}

void UIRPItem::Awake() {
  BindButton(btnRec, this, &UIRPItem::OnButton_btnRec);
  // The template's sprites are the thumbnails' defaults, put back at every reset.
  if (imgNpcThumb) _defNpcThumb = imgNpcThumb->sprite();
  if (imgPlayerThumb) _defPlayerThumb = imgPlayerThumb->sprite();
}

// The sound runs as a routine of SoundManager, so it would not end with this item's own routines.
void UIRPItem::OnDestroy() { StopSound(); }

// Prepares a new or reused bubble and starts its line. Everything a former line may have left
// visible is hidden first, then the side for this type is shown. The screen's isWait must already
// be false, because the routine started here is what leads to Finish.
void UIRPItem::SetData(UIRolePlaying* uiRolePlaying, RPItemType type, const RPActor& data) {
  if (uiRecorder) uiRecorder->SetData();
  _type = type;
  _uiRolePlaying = uiRolePlaying;
  _data = data;
  // A take kept from an earlier line would be played back as this line's own, and would make
  // WaitForTake believe that a take had arrived.
  audioClip = nullptr;
  speech::Show(btnRec, false);
  speech::Show(lbSttGuide, false);
  speech::Show(imgPlayerThumb, false);
  speech::Show(uiRecorder, false);
  speech::Show(goNpcBubble, type == RPItemType::Npc);
  speech::Show(goPlayerBubble, type == RPItemType::Player);
  if (verticalLayoutGroup)
    verticalLayoutGroup->SetChildAlignment(type == RPItemType::Npc ? engine::TextAnchor::UpperLeft
                                                                   : engine::TextAnchor::UpperRight);
  const engine::Ref<engine::Text>& name = type == RPItemType::Npc ? lbNpcName : lbPlayerName;
  if (name) name->SetText(_data.actorName);
  StartRoutine(type == RPItemType::Npc ? SpeechNpc() : SpeechPlayer());
}

engine::Routine UIRPItem::LoadThumb(engine::Ref<engine::Image> thumb) {
  // Cleared first, so a line without a picture counts as not loaded and its bubble stays with the
  // default thumbnail.
  _loaded = false;
  if (_data.partImgName.empty() || !thumb) co_return;
  // The item may be gone when the download ends, so the callback tests this reference before
  // writing to it.
  engine::Ref<UIRPItem> self(this);
  co_await ImageCache::DownloadImage(_data.partImgName, thumb, false, "", true, [self](bool ok) {
    if (self) self->_loaded = ok;
  });
}

// Shows the line in its speaking colors, waits for the thumbnail and then for the sound, and only
// then lets the dialogue go on.
engine::Routine UIRPItem::SpeechNpc() {
  SetColors(imgNpcBg, Blue, lbNpcSpeech, White);
  if (lbNpcSpeech) lbNpcSpeech->SetText(_data.text);
  co_await LoadThumb(imgNpcThumb);
  if (!_loaded && imgNpcThumb) imgNpcThumb->SetSprite(_defNpcThumb);
  SetSize(imgNpcThumb, _loaded ? kLoadedThumbSize : kDefThumbSize);
  speech::Show(imgNpcThumb, true);
  co_await PlayNpcSound();
  ChangeColor();
  Finish();
}

// Waits for a computed time rather than for the sound to end, and does so even when no file is
// found, so a missing sound cannot hold up the dialogue. SpeechNpc awaits it during a run and
// PlayRecord during playback.
engine::Routine UIRPItem::PlayNpcSound() {
  const float length = lineLength();
  UIRolePlaying* screen = _uiRolePlaying.get();
  // A line without a range (end 0) sounds its whole file, as the audio service plays it; such a
  // line, like one without a positive range, takes the time of a line without a sound.
  if (screen) {
    if (std::optional<std::filesystem::path> file = screen->BookFile(_data.soundName)) {
      // The handle is about to be replaced, after which a sound still running could no longer be
      // stopped through it.
      StopSound();
      _sound = SoundManager::Play(file->string(), _data.startTime, _data.endTime, nullptr, nullptr, false);
    }
  }
  co_await engine::Seconds(GetNoneAudioFileTime(length, false));
}

// Ends in one of two ways: with a microphone it shows the record button and leaves the rest to the
// take, without one it waits out the line and finishes by itself.
engine::Routine UIRPItem::SpeechPlayer() {
  if (lbPlayerSpeech) lbPlayerSpeech->SetText(_data.text);
  co_await LoadThumb(imgPlayerThumb);
  // Stays hidden until the line is done; ResultRecord or the end of this routine shows it.
  speech::Show(imgPlayerThumb, false);
  ChangeColor();
  if (uiRecorder && uiRecorder->isMic) {
    speech::Show(btnRec, true);
    speech::Show(lbSttGuide, true);
    if (lbSttGuide) lbSttGuide->SetText(Lt::text("STT_GUIDE_START"));
    // Returns without Finish, so StartGame keeps waiting until ResultRecord is called.
    co_return;
  }
  // Nothing to record with: the line takes its time as a line without a sound does, and keeps
  // no take.
  co_await engine::Seconds(GetNoneAudioFileTime(lineLength(), false));
  if (lbPlayerSpeech) lbPlayerSpeech->SetColor(Black);
  speech::Show(imgPlayerThumb, true);
  Finish();
}

void UIRPItem::OnButton_btnRec() {
  if (!uiRecorder || !uiRecorder->isMic || _type != RPItemType::Player) return;
  speech::Show(btnRec, false);
  speech::Show(uiRecorder, true);
  if (lbSttGuide) lbSttGuide->SetText(Lt::text("STT_GUIDE_ING"));
  engine::Ref<UIRPItem> self(this);
  // The recording time is the line's length, or the longer-term default of the recording case when
  // that length is not positive.
  uiRecorder->StartRecord(GetNoneAudioFileTime(lineLength(), true), false,
                          [self](std::shared_ptr<engine::AudioClip> clip) {
                            if (self) self->ResultRecord(std::move(clip));
                          });
  // Comes after StartRecord, because WaitForTake watches the state of the recorder that was just
  // started.
  StartRoutine(WaitForTake());
}

engine::Routine UIRPItem::WaitForTake() {
  const engine::Ref<UIRecorder> recorder = uiRecorder;
  co_await engine::While([recorder] { return recorder && recorder->stopRec(); });
  // The take has arrived, and ResultRecord has already switched the controls and finished the
  // line.
  if (audioClip) co_return;
  // The recorder gave up (the microphone went away or delivered nothing): the line asks for its
  // take again rather than hold the dialogue for ever.
  speech::Show(uiRecorder, false);
  speech::Show(btnRec, true);
  if (lbSttGuide) lbSttGuide->SetText(Lt::text("STT_GUIDE_START"));
}

void UIRPItem::ResultRecord(std::shared_ptr<engine::AudioClip> clip) {
  // Stored before Finish, so the take is in place by the time the dialogue moves on.
  audioClip = std::move(clip);
  if (lbPlayerSpeech) lbPlayerSpeech->SetColor(Black);
  speech::Show(btnRec, false);
  speech::Show(lbSttGuide, false);
  speech::Show(imgPlayerThumb, true);
  speech::Show(uiRecorder, false);
  Finish();
}

// The one signal from a bubble to the screen: StartGame waits for this flag before it borrows the
// next bubble.
void UIRPItem::Finish() {
  if (UIRolePlaying* screen = _uiRolePlaying.get()) screen->isWait = true;
}

void UIRPItem::StopSound() {
  // The handle belongs to a routine of SoundManager, so it has to be stopped there and not on this
  // item.
  if (_sound.IsRunning())
    SoundManager::instance()->StopRoutine(_sound);
  _sound = {};
}

void UIRPItem::ResetUI() {
  if (imgNpcThumb) imgNpcThumb->SetSprite(_defNpcThumb);
  if (imgPlayerThumb) imgPlayerThumb->SetSprite(_defPlayerThumb);
  // A routine left from the old line could still call Finish and make the next run step past a
  // line too early.
  StopAllRoutines();
  StopSound();
  // A take still running must not reach the next run.
  if (uiRecorder) uiRecorder->StopRecord();
  speech::Show(uiRecorder, false);
  audioClip = nullptr;
}

// Sets the resting colors. For the learner they mark a line still to be spoken, for the other
// roles a line already sounded.
void UIRPItem::ChangeColor() {
  if (_type == RPItemType::Player)
    SetColors(imgPlayerBg, White, lbPlayerSpeech, Blue);
  else
    SetColors(imgNpcBg, White, lbNpcSpeech, SkyBlue);
}

void UIRPItem::SelectNpcColor() { SetColors(imgNpcBg, Blue, lbNpcSpeech, White); }
void UIRPItem::SelectPlayerColor() { SetColors(imgPlayerBg, Blue, lbPlayerSpeech, White); }
// Black text marks a learner's line that is done.
void UIRPItem::ResetPlayerColor() { SetColors(imgPlayerBg, White, lbPlayerSpeech, Black); }

// ---- UIRolePlaying

void UIRolePlaying::DeclareFields(engine::FieldList<UIRolePlaying>& f) {
  UIBookActivity::DeclareFields(f);
  f.Add("pfItem", &UIRolePlaying::pfItem);
  f.Ref("itemParent", &UIRolePlaying::itemParent);
  f.Ref("itemTrash", &UIRolePlaying::itemTrash);
  f.Ref("goListenModal", &UIRolePlaying::goListenModal);
  f.Ref("uiResult", &UIRolePlaying::uiResult);
  f.Ref("prgRate", &UIRolePlaying::prgRate);
  f.Ref("uiRoleItemBox", &UIRolePlaying::uiRoleItemBox);
  f.Ref("btnChangeRole", &UIRolePlaying::btnChangeRole);
  f.Ref("btnClose", &UIRolePlaying::btnClose);
}

void UIRolePlaying::Awake() {
  UIBookActivity::Awake();
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
  BindButton(btnChangeRole, this, &UIRolePlaying::ChangeRoles);
  // The place is read once, before a run has moved the list; StartGame and PlayRecord both start
  // from it.
  if (itemParent && !_hasListStart) {
    _listStart = itemParent->localPosition();
    _hasListStart = true;
  }
}

void UIRolePlaying::OnDestroy() {
  if (_itemPool) _itemPool->Destroy();
}

// Builds the pool on the first call and gives the panel and the role box their way back to this
// screen.
void UIRolePlaying::SetData() {
  if (!_itemPool) {
    const std::string path = pfItem;
    const engine::Ref<engine::RectTransform> parent = itemParent;
    _itemFactory = NCore::Factory<UIRPItem>([path, parent]() -> UIRPItem* {
      return HBBehaviour::SpawnObj<UIRPItem>(HBBehaviour::LoadTemplate(path), parent ? parent->gameObject() : nullptr);
    });
    _itemPool = std::make_unique<NCore::ObjPool<UIRPItem>>(_itemFactory);
  }
  if (uiResult) uiResult->_uiRolePlaying = this;
  if (uiRoleItemBox) uiRoleItemBox->SetData(this);
}

// Lines spoken by A, B, A, C give the first lines of A, B and C, in that order. The line is kept
// whole, since the role box needs its picture as well as its name.
std::vector<RPActor> UIRolePlaying::FirstLines(const std::vector<RPActor>& lines) {
  std::vector<RPActor> first;
  for (const RPActor& line : lines)
    if (std::none_of(first.begin(), first.end(), [&](const RPActor& a) { return a.actorName == line.actorName; }))
      first.push_back(line);
  return first;
}

void UIRolePlaying::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                         std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_RolePlaying> packet) {
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (!_itemPool) SetData();
  // StartGame holds a reference into _resRPList while it waits, so the old run has to stop before
  // that list is replaced below.
  ResetUI();
  BtnStateChange(btnChangeRole.get(), true);
  speech::Show(goListenModal, false);
  if (uiResult) uiResult->Close();
  _roleList.clear();
  _resRPList = packet ? packet->actorList : std::vector<RPActor>{};
  // Past this check there is at least one line, so _roleList is not empty and taking its last
  // element is valid.
  if (CloseWhenEmpty(_resRPList.empty())) return;
  const std::vector<RPActor> first = FirstLines(_resRPList);
  for (const RPActor& line : first) _roleList.push_back(line.actorName);
  if (uiRoleItemBox) uiRoleItemBox->SetRoles(first);
  // The learner speaks the role that enters last.
  _roleIdx = static_cast<int>(_roleList.size()) - 1;
  _curRoleName = _roleList.back();
  // The pages count lines, not roles: two roles with ten lines between them make ten pages.
  _maxPage = static_cast<int>(_resRPList.size());
  if (_actiProgress) _actiProgress->maxStep = _maxPage;
  StartDialogue();
}

void UIRolePlaying::StartDialogue() {
  if (_game.IsRunning()) StopRoutine(_game);
  _game = StartRoutine(StartGame());
}

// With 5 lines, index 0 gives 0, index 2 gives 0.5 and index 4 gives 1. A single line gives 1 and
// avoids a division by zero.
float UIRolePlaying::Rate(int idx, int maxPage) {
  if (maxPage <= 1) return 1.0f;
  return static_cast<float>(idx) / static_cast<float>(maxPage - 1);
}

void UIRolePlaying::SetRate(int idx) {
  if (prgRate) prgRate->SetValue(Rate(idx, _maxPage));
}

engine::Routine UIRolePlaying::StartGame() {
  // No line starts while the tutorial is visible; without a tutorial the run begins at once.
  co_await engine::While([this] { return uiTutorial && uiTutorial->gameObject()->activeInHierarchy(); });
  // Each run starts with the list where the scene placed it.
  if (itemParent) itemParent->SetLocalPosition(_listStart);
  for (std::size_t i = 0; i < _resRPList.size(); ++i) {
    // Cleared before the bubble starts. Clearing it after SetData could wipe out a Finish that had
    // already come, and the wait below would not end.
    isWait = false;
    const RPActor& line = _resRPList[i];
    UIRPItem* item = _itemPool->Barrow(itemParent ? itemParent->transform() : transform());
    // A reused bubble keeps its old place among its siblings, so it is moved behind the lines
    // already shown.
    item->transform()->SetAsLastSibling();
    // Noted before the line starts, so ResetUI can return the bubble if the run is cut short.
    _outItems.emplace_back(item);
    // The role is decided by name, so the learner gets every line of the chosen role.
    item->SetData(this, line.actorName == _curRoleName ? RPItemType::Player : RPItemType::Npc, line);
    SetRate(static_cast<int>(i));
    // Gives the layout a frame to take in the new bubble before the list is moved.
    co_await engine::NextFrame();
    if (itemParent) {
      engine::Vector3 p = itemParent->localPosition();
      p.y += ContentRePosition;
      itemParent->SetLocalPosition(p);
    }
    co_await engine::Until([this] { return isWait; });
  }
  co_await WaitForResultPopup(false);
  ShowEndPanel();
}

void UIRolePlaying::ShowEndPanel() {
  if (uiResult) uiResult->Open();
}

// Goes through the bubbles of the last run, playing takes for the learner and sound files for the
// others. The role button is off meanwhile; it comes back at the end, or through ResetUI if
// playback is stopped early.
engine::Routine UIRolePlaying::PlayRecord() {
  speech::Show(goListenModal, true);
  BtnStateChange(btnChangeRole.get(), false);
  engine::Vector3 offset = _listStart;
  for (std::size_t i = 0; i < _outItems.size(); ++i) {
    UIRPItem* item = _outItems[i].get();
    if (!item) continue;
    // The first bubble sits at the start position and each later one adds its own height. Heights
    // of 100, 120 and 80 give offsets of 0, 120 and 200.
    if (i > 0) {
      co_await engine::NextFrame();
      if (auto* rt = item->gameObject()->GetComponent<engine::RectTransform>()) offset.y += rt->rect().height;
    }
    if (itemParent) itemParent->SetLocalPosition(offset);
    // The slider and the list move on even for a line that is passed over below.
    SetRate(static_cast<int>(i));
    if (item->type() == RPItemType::Player) {
      // A line left without a take is passed over.
      if (!item->audioClip) continue;
      item->SelectPlayerColor();
      // Stops what is still sounding, so it does not run into the take.
      SoundManager::StopSound();
      const float length = SoundManager::Play(item->audioClip);
      // Play returned the time to wait, which keeps the line highlighted while its take sounds.
      co_await engine::Seconds(length);
      item->ResetPlayerColor();
    } else {
      item->SelectNpcColor();
      co_await item->PlayNpcSound();
      // Back to the resting colors, so only the line being heard stands out.
      item->ChangeColor();
    }
  }
  speech::Show(goListenModal, false);
  BtnStateChange(btnChangeRole.get(), true);
  ShowEndPanel();
}

void UIRolePlaying::ListenRecord() {
  if (_listen.IsRunning()) StopRoutine(_listen);
  _listen = StartRoutine(PlayRecord());
}

// Restarts the dialogue from its first line, with the named role or, for an empty name, with the
// present one. Without lines it does nothing. The old run is cleared away before the role changes,
// so none of its bubbles carry over.
void UIRolePlaying::Replay(const std::string& actorName) {
  if (_resRPList.empty()) return;
  ResetUI();
  if (!actorName.empty()) {
    if (uiResult) uiResult->Close();
    _curRoleName = actorName;
    // Keeps the index in step with the name, so the next ChangeRoles goes on from the role chosen
    // here. A name that is not in the list leaves the index as it was.
    auto it = std::find(_roleList.begin(), _roleList.end(), actorName);
    if (it != _roleList.end()) _roleIdx = static_cast<int>(it - _roleList.begin());
  }
  if (uiRoleItemBox)
    for (const RPActor& line : _resRPList)
      if (line.actorName == _curRoleName) {
        uiRoleItemBox->SetExample(line);
        // The first matching line is enough, and it is the same one FirstLines picked for the role
        // box.
        break;
      }
  StartDialogue();
}

void UIRolePlaying::ChangeRoles() {
  if (_roleList.empty()) return;
  // With three roles the index runs 2, 0, 1, 2. As Open starts at the last role, the first press
  // gives the role that enters first.
  _roleIdx = (_roleIdx + 1) % static_cast<int>(_roleList.size());
  // The argument refers into _roleList, which Replay reads but does not change.
  Replay(_roleList[static_cast<std::size_t>(_roleIdx)]);
}

std::shared_ptr<CS_BookActiResult> UIRolePlaying::MakePacket(bool isDefScoreRoll) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(isDefScoreRoll);
  // The score is fixed and does not depend on the takes or on how many there are.
  packet->score = PerpectScore;
  return packet;
}

void UIRolePlaying::ResetUI() {
  // Both routines use the bubbles in _outItems, so they are stopped before those go back to the
  // pool.
  if (_game.IsRunning()) StopRoutine(_game);
  if (_listen.IsRunning()) StopRoutine(_listen);
  _game = {};
  _listen = {};
  SoundManager::StopRange();
  for (const engine::Ref<UIRPItem>& item : _outItems) {
    if (!item) continue;
    // Reset before the return, so no sound, recording or routine goes on in a pooled bubble.
    item->ResetUI();
    if (_itemPool) _itemPool->Return(item.get(), itemTrash ? itemTrash.get() : transform());
  }
  _outItems.clear();
  speech::Show(goListenModal, false);
  // A playback stopped halfway does not reach its own last lines, so its modal and the role button
  // are put right here.
  BtnStateChange(btnChangeRole.get(), true);
}

void UIRolePlaying::Close() {
  // Closed without a line, so that putting the list away does not restart the dialogue.
  if (uiRoleItemBox) uiRoleItemBox->Close(nullptr);
  SoundManager::StopRange();
  ResetUI();
  UIBookActivity::Close();
}
