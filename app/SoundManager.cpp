/*
 * Plays the app's audio through three sources: looping music, one-shot effects, and a sound
 * channel that holds one clip at a time. The static calls go through instance(), which builds the
 * manager on first use. A range on the sound channel is ended by a routine that checks the
 * position every frame, so whatever replaces the clip must stop that routine first. Book files are
 * decoded on worker threads and kept as shared futures by path; PlayFile waits for one across
 * frames, plays it and reports through its callbacks.
 */
#include "app/SoundManager.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"

std::function<Option()> SoundManager::optionSource;

namespace {

engine::Ref<SoundManager>& Instance() {
  static engine::Ref<SoundManager> instance;
  return instance;
}

// A source set from outside takes the place of the saved option; with neither, the defaults of
// Option apply.
Option CurrentOption() {
  if (SoundManager::optionSource) return SoundManager::optionSource();
  return SaveData::GetClass<Option>(SaveDataKey::OPTION).value_or(Option());
}

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, since an empty text matches everywhere and the loop would not
// end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Compares whole path segments: a/../b is caught, while a name such as a..b is not.
bool HasParentSegment(const std::string& path) {
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return true;
  return false;
}

// PlayBGM uses the number of a BgmType as index into the clips loaded from here, so the order must
// follow that enum, and there must be an entry for each slot of BGM.
constexpr const char* kBgmResources[] = {"Sounds/BGM/bgm_main", "Sounds/BGM/bgm_challenge", "Sounds/BGM/bgm_leveltest"};

}  // namespace

SoundManager::SoundManager() {
  engine::AudioSystem& audio = engine::Engine::Get().audio();
  _bgmSource = std::make_unique<engine::AudioSource>(audio);
  _effSource = std::make_unique<engine::AudioSource>(audio);
  _soundSource = std::make_unique<engine::AudioSource>(audio);
  _bgmSource->SetLoop(true);
}

SoundManager::~SoundManager() = default;

SoundManager* SoundManager::instance() {
  engine::Ref<SoundManager>& ref = Instance();
  if (SoundManager* existing = ref.get()) return existing;
  engine::GameObject* go = engine::GameObject::Create("SoundManager");
  auto* manager = go->AddComponent<SoundManager>();
  // Stored before SetUp, so that an option source which asks for the instance gets this one and
  // does not create a second.
  ref = manager;
  manager->SetUp();
  return manager;
}

// Unlike instance(), creates nothing; null when there is no manager.
SoundManager* SoundManager::Find() { return Instance().get(); }

void SoundManager::SetUp() {
  engine::DontDestroyOnLoad(gameObject());
  // A track that is not found leaves its slot null, and PlayBGM then stays silent for it.
  for (std::size_t i = 0; i < BGM.size(); ++i) BGM[i] = LoadResourceClip(kBgmResources[i]);
  const Option option = CurrentOption();
  BGMVolumeControl(option.bgmScale);
  EffectVolumeControl(option.effectScale);
}

// Clips are cached by resource path without extension. Failures are not cached, so a later call
// looks for the file again.
std::shared_ptr<engine::AudioClip> SoundManager::LoadResourceClip(std::string_view resourcePath) {
  if (auto it = _clips.find(resourcePath); it != _clips.end()) return it->second;
  if (!engine::Resources::IsValidPath(resourcePath)) return nullptr;
  std::optional<std::filesystem::path> file = engine::Resources::FindFile(resourcePath, {".ogg", ".wav"});
  if (!file) return nullptr;
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(*file);
  if (clip) _clips.emplace(std::string(resourcePath), clip);
  return clip;
}

// The music scale also sets the sound channel; only effects have a volume of their own.
void SoundManager::BGMVolumeControl(float scale) {
  _bgmSource->SetVolume(scale);
  _soundSource->SetVolume(scale);
}

void SoundManager::EffectVolumeControl(float scale) { _effSource->SetVolume(scale); }

// ---- music ----

void SoundManager::PlayBGM(BgmType type) {
  // Asking for the track that is already playing lets it run on instead of starting it over.
  if (_bgmSource->isPlaying() && type == bgmtype) return;
  if (_bgmSource->isPlaying()) _bgmSource->Stop();
  bgmtype = type;
  const auto index = static_cast<std::size_t>(type);
  _bgmSource->SetClip(index < BGM.size() ? BGM[index] : nullptr);
  if (_bgmSource->clip()) _bgmSource->Play();
}

void SoundManager::ToggleBGM(bool isOn) {
  if (isOn)
    instance()->PlayBGM(BgmType::MAIN);
  else
    instance()->_bgmSource->Stop();
}

void SoundManager::StopBGM() { instance()->_bgmSource->Stop(); }

void SoundManager::PauseBGM() { instance()->_bgmSource->Pause(); }

void SoundManager::ResumeBGM() {
  SoundManager* self = instance();
  // Music paused earlier stays silent when the option has it switched off.
  if (CurrentOption().bgm) self->_bgmSource->UnPause();
}

// ---- clips ----

float SoundManager::PlayOneShot(std::string_view soundName, bool isEffect) {
  SoundManager* self = instance();
  std::shared_ptr<engine::AudioClip> clip = self->LoadResourceClip("Sounds/" + std::string(soundName));
  if (!clip) {
    engine::Debug::LogError("NotFound Sound Clip: " + std::string(soundName));
    return 0;
  }
  // An effect leaves the sound channel alone; any other sound replaces its clip and ends a running
  // range.
  if (isEffect) {
    self->_effSource->PlayOneShot(clip);
  } else {
    self->SetSoundClip(clip);
    self->_soundSource->Play();
  }
  return clip->length();
}

float SoundManager::DoPlayClip(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) {
    engine::Debug::LogWarning("SoundManager: no clip to play");
    return 0;
  }
  _effSource->PlayOneShot(clip);
  return clip->length();
}

float SoundManager::DoPlay(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) {
    engine::Debug::LogWarning("SoundManager: no clip to play");
    return 0;
  }
  SetSoundClip(clip);
  _soundSource->Play();
  return clip->length();
}

float SoundManager::PlayClip(std::shared_ptr<engine::AudioClip> clip) { return instance()->DoPlayClip(std::move(clip)); }

float SoundManager::PlayClip(std::shared_ptr<engine::AudioClip> clip, float start, float end, bool isOnce) {
  SoundManager* self = instance();
  // isOnce outranks the range, so start and end are ignored. Without it, an end of 0 or less means
  // the whole clip, and start is not used either.
  if (isOnce) return self->DoPlayClip(std::move(clip));
  if (end > 0) return self->DoPlayRange(std::move(clip), start, end);
  return self->DoPlay(std::move(clip));
}

float SoundManager::Play(std::shared_ptr<engine::AudioClip> clip) { return instance()->DoPlay(std::move(clip)); }

float SoundManager::Play(std::shared_ptr<engine::AudioClip> clip, float start, float end) {
  return instance()->DoPlayRange(std::move(clip), start, end);
}

float SoundManager::PlayRange(std::shared_ptr<engine::AudioClip> clip, float start, float end) {
  return instance()->DoPlayRange(std::move(clip), start, end);
}

float SoundManager::DoPlayRange(std::shared_ptr<engine::AudioClip> clip, float start, float end) {
  StopRangeWatcher();
  if (!clip) {
    engine::Debug::LogWarning("SoundManager: no clip to play");
    return 0;
  }
  SetSoundClip(clip);
  _soundSource->SetTime(start);
  _soundSource->Play();
  // Started after Play, because the watcher ends the range as soon as it finds the channel neither
  // playing nor paused.
  _rangeCoroutine = StartRoutine(RangeWatcher(end));
  // The length asked for, not cut to the clip: start 2 and end 5.5 give 3.5 even for a shorter
  // clip.
  return end - start;
}

// A watcher left running would hold the new clip against the old stop time and cut it off.
void SoundManager::SetSoundClip(std::shared_ptr<engine::AudioClip> clip) {
  StopRangeWatcher();
  _soundSource->SetClip(std::move(clip));
}

// Cancels without raising OnStopRange; that event comes only when the watcher itself reaches the
// end of a range.
void SoundManager::StopRangeWatcher() {
  if (_rangeCoroutine.IsRunning()) StopRoutine(_rangeCoroutine);
  _rangeCoroutine = {};
}

// The position is checked once a frame, so the sound may run slightly past stopTime.
engine::Routine SoundManager::RangeWatcher(float stopTime) {
  // A stop time past the clip's end is never reached: the channel stops at the end by itself,
  // and that ends the range too (a paused channel is still inside its range).
  while (_soundSource->time() < stopTime && (_soundSource->isPlaying() || _soundSource->isPaused()))
    co_await engine::NextFrame();
  _soundSource->Stop();
  _soundSource->SetClip(nullptr);
  // Forgotten before the event, so a handler may start the next range at once.
  _rangeCoroutine = {};
  OnStopRange.Invoke();
}

void SoundManager::StopRange() {
  SoundManager* self = instance();
  self->StopRangeWatcher();
  self->_soundSource->Stop();
  self->_soundSource->SetClip(nullptr);
}

// Silences the sound channel and the effects; the music plays on.
void SoundManager::StopSound() {
  SoundManager* self = instance();
  self->StopRangeWatcher();
  self->_soundSource->Stop();
  self->_soundSource->SetTime(0);
  self->_soundSource->SetClip(nullptr);
  self->_effSource->Stop();
}

void SoundManager::PauseSound() { instance()->_soundSource->Pause(); }

void SoundManager::ResumeSound() { instance()->_soundSource->UnPause(); }

void SoundManager::ChangePosition(float pos) {
  // Ends all routines of this object, not just the watcher: the clip now plays past the old stop
  // time, and a PlayFile still waiting does not reach its playComplete.
  StopAllRoutines();
  _rangeCoroutine = {};
  _soundSource->Stop();
  _soundSource->SetTime(pos);
  _soundSource->Play();
}

void SoundManager::ChangePitch(float rate) { _soundSource->SetPitch(rate); }

// ---- book sound files ----

engine::RoutineHandle SoundManager::Play(std::string path, float start, float end, engine::Action<float> loadResult,
                                         engine::Action<> playComplete, bool isOnce) {
  SoundManager* self = instance();
  return self->StartRoutine(
      self->PlayFile(std::move(path), start, end, std::move(loadResult), std::move(playComplete), isOnce));
}

engine::Routine SoundManager::Play(std::string path, engine::Action<float> loadResult, engine::Action<> playComplete) {
  engine::RoutineHandle play = Play(std::move(path), 0, 0, std::move(loadResult), std::move(playComplete), false);
  // The sound runs as a routine of the manager, and this one merely waits for it, so a caller can
  // await the whole playback.
  co_await engine::WaitFor(play);
}

// Runs on a worker thread and therefore works on locals alone; a failure travels back as a null
// clip with its reason in problem.
SoundManager::DecodedSound SoundManager::DecodeFile(const std::string& path) {
  DecodedSound out;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    out.problem = "cannot read the file";
    return out;
  }
  if (std::optional<engine::DecodedAudio> pcm = engine::AudioDecoder::Decode(bytes, out.problem)) {
    out.clip = engine::AudioClip::FromSamples(std::filesystem::path(path).stem().string(), std::move(pcm->samples),
                                              pcm->channels, pcm->frequency);
    if (!out.clip) out.problem = "not a usable sound";
  }
  return out;
}

// One decode per path: a second request made while the first is still decoding gets the same
// future.
std::shared_future<SoundManager::DecodedSound> SoundManager::BookSound(const std::string& path) {
  auto it = _bookSounds.find(path);
  if (it != _bookSounds.end()) return it->second;
  // The async policy is needed: a deferred task never reports ready to wait_for, so the wait in
  // PlayFile would not end.
  std::shared_future<DecodedSound> sound = std::async(std::launch::async, &SoundManager::DecodeFile, path).share();
  _bookSounds.emplace(path, sound);
  return sound;
}

// A PlayFile that is still waiting holds its own copy of the future and goes on. Dropping the last
// copy of an unfinished decode blocks until it is done.
void SoundManager::ReleaseBookSounds() {
  if (SoundManager* self = Instance().get()) self->_bookSounds.clear();
}

// Blocks the calling thread until the decodes started so far have finished.
void SoundManager::WaitBookSounds() {
  if (SoundManager* self = Instance().get())
    for (auto& [path, sound] : self->_bookSounds) sound.wait();
}

std::size_t SoundManager::bookSoundCount() {
  SoundManager* self = Instance().get();
  return self ? self->_bookSounds.size() : 0;
}

engine::Routine SoundManager::PlayFile(std::string path, float start, float end, engine::Action<float> loadResult,
                                       engine::Action<> playComplete, bool isOnce) {
  // Done before the lookup, so page.mp3 and page.ogg share one cache entry.
  path = ReplaceAll(std::move(path), ".mp3", ".ogg");
  std::error_code ec;
  // With the error code, a failed file query counts as not found instead of throwing. loadResult
  // then gets 0 and playComplete is not called.
  if (HasParentSegment(path) || !std::filesystem::is_regular_file(path, ec)) {
    engine::Debug::Log("Not Found SoundFile !! " + path);
    if (loadResult) loadResult(0);
    co_return;
  }

  std::shared_future<DecodedSound> sound = BookSound(path);
  // A sound decoded earlier skips the wait and starts without giving up the frame.
  if (sound.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    co_await engine::Until([&sound] { return sound.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // Refers into the shared state, which the local future keeps alive even after the cache entry is
  // erased below.
  const DecodedSound& decoded = sound.get();
  std::shared_ptr<engine::AudioClip> clip = decoded.clip;
  if (!clip) {
    // Not kept: the file may be replaced by a fresh download.
    _bookSounds.erase(path);
    // A damaged package file is the book's fault, not the app's: no crash report for it.
    engine::Debug::LogWarning("Can not play SoundFile !! " + path + " (" + decoded.problem + ")");
    if (loadResult) loadResult(0);
    co_return;
  }

  const float seconds = PlayClip(clip, start, end, isOnce);
  if (loadResult) loadResult(seconds);
  // Counts the seconds returned by PlayClip and does not look at the channel, so stopping the
  // sound early does not bring playComplete forward.
  co_await engine::Seconds(seconds);
  if (playComplete) playComplete();
}
