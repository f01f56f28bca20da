/*
 * Keeps a main thread, which owns the clock and the texture, in step with a decode thread that
 * fills picture slots and writes sound. Slot indices travel from free_ to ready_ in DecodeLoop and
 * back to free_ in ShowDueFrame; an index in neither list belongs to the thread that took it out,
 * so pixels are converted and copied without mutex_. SeekTo raises serial_ under the lock, which
 * lets the decode thread recognise and drop work begun before the seek. StopThread joins the
 * thread, so it has to run before the source is replaced or the shared state reset.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Texture2D.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/video/VideoStream.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
constexpr int kSoundBufferDivisor = 4;  // a quarter of a second of sound is buffered
}

VideoPlayer::~VideoPlayer() { StopThread(); }

void VideoPlayer::OnDestroy() { StopThread(); }

void VideoPlayer::SetTargetRawImage(RawImage* image) {
  target_ = Ref<RawImage>(image);
  if (image && texture_) image->SetTexture(texture_);
}

RawImage* VideoPlayer::targetRawImage() const { return target_.get(); }

void VideoPlayer::SetSource(std::shared_ptr<VideoStream> stream) {
  // The old stream must still be in stream_ here, because StopThread cancels it to end a blocked
  // read and rewinds it afterwards.
  StopThread();
  stream_ = std::move(stream);
  prepared_ = playing_ = wantPlay_ = started_ = ended_ = errorRaised_ = false;
  clock_ = 0;
  frame_ = -1;
  info_ = {};
}

void VideoPlayer::SetUrl(const std::filesystem::path& file) { SetSource(VideoStream::OpenFile(file)); }

bool VideoPlayer::virtualDevice() const {
  auto* engine = Engine::Find();
  return engine && engine->audio().virtualDevice() != nullptr;
}

void VideoPlayer::Prepare() {
  if (!stream_ || thread_.joinable()) return;
  StartThread();
}

void VideoPlayer::Play() {
  if (!stream_) return;
  wantPlay_ = true;
  if (!thread_.joinable()) StartThread();
  if (prepared_ && !playing_) {
    // Replay after the end starts over at 0. SeekTo runs while playing_ is still false, so
    // NewSound leaves the voice idle and the Play below starts it.
    if (ended_) SeekTo(0);
    playing_ = true;
    if (voice_) voice_->Play();
  }
}

void VideoPlayer::Pause() {
  wantPlay_ = false;
  playing_ = false;
  if (voice_) voice_->Pause();
}

void VideoPlayer::Stop() {
  StopThread();
  auto stream = stream_;
  // SetSource resets the playback state but also drops the stream, which is put back so that a
  // later Play can open it again from the start.
  SetSource(nullptr);
  stream_ = std::move(stream);
}

void VideoPlayer::StartThread() {
  StopThread();
  {
    std::lock_guard lock(mutex_);
    slots_.clear();
    ready_.clear();
    free_.clear();
    seekRequest_.reset();
    opened_ = atEnd_ = stop_ = false;
    error_.clear();
    tempoRequest_ = speed_;
  }
  const int rate = Engine::Find() ? Engine::Find()->audio().mixer().outputRate() : 48000;
  thread_ = std::thread(&VideoPlayer::DecodeLoop, this, stream_, rate);
}

void VideoPlayer::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // stop_ alone does not reach a decoder blocked in a read, so the stream is cancelled before the
  // join. Rewind comes after the join because the decode thread uses the read position.
  if (stream_) stream_->Cancel();
  if (sound_) sound_->Close();
  thread_.join();
  if (voice_) voice_->Stop();
  voice_.reset();
  sound_.reset();
  if (stream_) stream_->Rewind();
}

void VideoPlayer::DecodeLoop(std::shared_ptr<VideoStream> stream, int soundRate) {
  VideoDecoder decoder(stream, soundRate);
  const bool ok = decoder.Open();
  std::unique_lock lock(mutex_);
  if (!ok) {
    error_ = decoder.error();
    filled_.notify_all();
    return;
  }
  const VideoInfo info = decoder.info();
  const double frameTime = 1.0 / info.frameRate;
  lock.unlock();
  std::vector<Slot> slots(kQueuedFrames);
  for (auto& s : slots) s.rgba.resize(static_cast<std::size_t>(info.width) * info.height * 4);
  lock.lock();
  // sharedInfo_, slots_ and free_ are filled before the lock is next released, since Update relies
  // on them once it sees opened_.
  sharedInfo_ = info;
  slots_ = std::move(slots);
  for (int i = kQueuedFrames - 1; i >= 0; --i) free_.push_back(i);
  opened_ = true;
  filled_.notify_all();

  std::uint64_t serial = serial_;
  double dropBefore = -std::numeric_limits<double>::infinity();
  while (!stop_) {
    if (seekRequest_) {
      const double target = *seekRequest_;
      seekRequest_.reset();
      serial = serial_;
      lock.unlock();
      if (!decoder.Seek(target)) {
        lock.lock();
        error_ = "cannot seek in the video";
        filled_.notify_all();
        wake_.wait(lock, [&] { return stop_ || seekRequest_.has_value(); });
        continue;
      }
      // Decoding resumes at a key frame that may lie well before the target, so earlier pictures
      // are dropped. At 25 frames per second a seek to 2.0 gives 1.98: the picture at 1.96 goes,
      // the one at 2.00 stays.
      dropBefore = target - frameTime / 2;
      lock.lock();
      continue;
    }
    decoder.SetTempo(tempoRequest_);
    lock.unlock();
    const auto got = decoder.Next();
    lock.lock();
    if (stop_) break;
    if (serial != serial_) continue;  // a seek came while decoding
    if (got == VideoDecoder::Got::Picture) {
      if (decoder.pictureTime() < dropBefore) continue;
      wake_.wait(lock, [&] { return stop_ || seekRequest_.has_value() || !free_.empty(); });
      if (stop_) break;
      if (seekRequest_) continue;
      const int slot = free_.back();
      free_.pop_back();
      lock.unlock();
      decoder.ConvertPicture(slots_[static_cast<std::size_t>(slot)].rgba.data());
      lock.lock();
      if (serial == serial_) {
        slots_[static_cast<std::size_t>(slot)].time = decoder.pictureTime();
        ready_.push_back(slot);
        filled_.notify_all();
      } else {
        free_.push_back(slot);
      }
    } else if (got == VideoDecoder::Got::Sound) {
      auto frames = decoder.sound();
      // Sound before the seek target is left out, to the frame.
      const double perFrame = tempoRequest_ / soundRate;
      // dropBefore plus half a frame is the seek target again, or minus infinity before the first
      // seek, which skips nothing. A block that starts 0.01 s early at speed 1 and 48000 loses
      // about 480 frames, or 960 floats.
      const double skip = (dropBefore + frameTime / 2 - decoder.soundTime()) / perFrame;
      if (skip > 0) frames = frames.subspan(std::min(frames.size(), static_cast<std::size_t>(skip) * 2));
      if (!frames.empty()) WriteSound(lock, frames, serial);
    } else if (got == VideoDecoder::Got::End || got == VideoDecoder::Got::Error) {
      if (sound_) sound_->Finish();
      if (got == VideoDecoder::Got::End) atEnd_ = true;
      else error_ = decoder.error();
      filled_.notify_all();
      wake_.wait(lock, [&] { return stop_ || seekRequest_.has_value(); });
    }
  }
}

bool VideoPlayer::WriteSound(std::unique_lock<std::mutex>& lock, std::span<const float> frames, std::uint64_t serial) {
  // Holds its own reference because the lock is released while waiting and NewSound may replace
  // sound_ meanwhile. The lock is held again on return.
  const auto stream = sound_;
  if (!stream) return true;
  while (!frames.empty()) {
    const int taken = stream->Write(frames);
    frames = frames.subspan(static_cast<std::size_t>(taken) * 2);
    if (frames.empty()) break;
    lock.unlock();
    // No more than the capacity is asked for, as a larger room could never come free; the short
    // wait lets the stop and seek checks below run again.
    stream->WaitForSpace(std::min<int>(static_cast<int>(frames.size() / 2), stream->capacityFrames()),
                         std::chrono::milliseconds(20));
    lock.lock();
    if (stop_ || seekRequest_ || serial != serial_ || stream->isClosed()) return false;
  }
  return true;
}

void VideoPlayer::NewSound() {
  if (!info_.hasAudio || !Engine::Find()) return;
  auto& audio = Engine::Find()->audio();
  const int rate = audio.mixer().outputRate();
  auto stream = AudioStream::Create("video", 2, rate, rate / kSoundBufferDivisor);
  if (!voice_) voice_ = std::make_unique<AudioSource>(audio);
  voice_->SetStream(stream);
  voice_->SetVolume(volume_);
  if (playing_) voice_->Play();
  heard_ = 0;
  std::shared_ptr<AudioStream> old;
  {
    std::lock_guard lock(mutex_);
    // The swap happens under the lock, then the old stream is closed, which makes a WriteSound
    // still holding it give up.
    old = std::exchange(sound_, stream);
  }
  if (old) old->Close();
}

void VideoPlayer::SeekTo(double seconds) {
  clock_ = std::clamp(seconds, 0.0, std::max(0.0, info_.duration));
  ended_ = false;
  showNext_ = true;
  {
    std::lock_guard lock(mutex_);
    seekRequest_ = clock_;
    // The request, the new serial and the emptied queue change under one lock, so the decode
    // thread cannot see one without the others.
    ++serial_;
    for (int s : ready_) free_.push_back(s);
    ready_.clear();
    atEnd_ = false;
  }
  NewSound();
  wake_.notify_all();
}

void VideoPlayer::SetTime(double seconds) {
  if (!prepared_) {
    // The duration is not known yet, so the time is only kept; Update seeks to it once the header
    // is read, and SeekTo caps it there.
    clock_ = std::max(0.0, seconds);
    return;
  }
  SeekTo(seconds);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
  if (info_.frameRate > 0) SetTime(static_cast<double>(frame) / info_.frameRate);
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
  speed = std::clamp(speed, 0.5f, 2.0f);
  if (speed == speed_) return;
  speed_ = speed;
  {
    std::lock_guard lock(mutex_);
    tempoRequest_ = speed_;
  }
  // Sound already stretched at the old speed is dropped: the sound goes on from here.
  if (prepared_ && info_.hasAudio) SeekTo(clock_);
}

void VideoPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) voice_->SetVolume(volume_);
}

void VideoPlayer::Update() {
  if (!stream_ || !thread_.joinable()) return;
  const bool exact = virtualDevice();
  if (!prepared_) {
    std::unique_lock lock(mutex_);
    if (exact) WaitForDecoder(lock, [&] { return opened_ || !error_.empty(); });
    if (!opened_) {
      if (!error_.empty() && !errorRaised_) {
        errorRaised_ = true;
        const std::string why = error_;
        // Released before the event, since a listener may call back into methods that lock mutex_.
        lock.unlock();
        Debug::LogWarning("VideoPlayer: " + why);
        errorReceived.Invoke(why);
      }
      return;
    }
    info_ = sharedInfo_;
    lock.unlock();
    prepared_ = true;
    texture_ = Texture2D::Create(info_.width, info_.height);
    texture_->name = "video";
    if (auto* image = target_.get()) image->SetTexture(texture_);
    const double resumeAt = clock_;
    showNext_ = true;
    if (wantPlay_) playing_ = true;
    if (resumeAt > 0) SeekTo(resumeAt);
    else NewSound();
    prepareCompleted.Invoke();
    if (wantPlay_) playing_ = true;
  } else if (playing_ && !Buffering()) {
    double step = Engine::Find()->unscaledDeltaTime() * speed_;
    if (voice_ && !exact) {
      // What was heard since the last update, while sound flows; the frame time when it is dry.
      const std::int64_t heard = voice_->stream()->consumedFrames();
      // Heard frames become video time: 800 frames at 48000 with speed 1.5 move the clock by 0.025
      // s.
      if (heard > heard_) step = static_cast<double>(heard - heard_) / voice_->stream()->frequency() * speed_;
      heard_ = heard;
    }
    clock_ = std::min(clock_ + step, info_.duration);
  }
  ShowDueFrame();
  if (!prepared_) return;

  std::string error;
  bool atEnd = false;
  bool empty = false;
  {
    std::lock_guard lock(mutex_);
    error = error_;
    atEnd = atEnd_;
    empty = ready_.empty();
  }
  if (!error.empty() && !errorRaised_) {
    errorRaised_ = true;
    playing_ = false;
    Debug::LogWarning("VideoPlayer: " + error);
    errorReceived.Invoke(error);
    return;
  }
  if (playing_ && !started_ && frame_ >= 0) {
    started_ = true;
    started.Invoke();
  }
  const double shownEnd = frame_ >= 0 ? (static_cast<double>(frame_) + 1) / info_.frameRate : 0;
  // The last picture stays for its full time: frame 49 at 25 per second ends at 2.0. The smaller
  // of the two ends is used because clock_ is capped at the duration and might never reach a later
  // frame end.
  if (playing_ && atEnd && empty && clock_ + kEpsilon >= std::min(info_.duration, shownEnd)) {
    playing_ = false;
    wantPlay_ = false;
    if (!ended_) {
      ended_ = true;
      // A listener may call Play here to loop: playing_ is already false and ended_ true, so Play
      // seeks to 0.
      loopPointReached.Invoke();
    }
  }
}

bool VideoPlayer::Buffering() {
  if (!stream_->starved()) return false;
  std::lock_guard lock(mutex_);
  return ready_.empty();
}

bool VideoPlayer::WaitForDecoder(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
  // In short slices, so that a decoder waiting for bytes of a download that only this thread
  // moves on ends the wait instead of holding it to its bound.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kVirtualWait);
  // ShowDueFrame may have freed slots under this lock without telling the decoder, which could be
  // waiting for one.
  wake_.notify_all();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until || (stream_ && stream_->starved())) return false;
    filled_.wait_for(lock, std::chrono::milliseconds(5));
  }
  return true;
}

void VideoPlayer::ShowDueFrame() {
  if (!prepared_) return;
  const bool exact = virtualDevice();
  const double frameTime = 1.0 / info_.frameRate;
  std::unique_lock lock(mutex_);
  int show = -1;
  const auto lastTime = [&] { return frame_ >= 0 && !showNext_ ? static_cast<double>(frame_) * frameTime : clock_ - frameTime; };
  for (;;) {
    while (!ready_.empty() && (showNext_ || slots_[static_cast<std::size_t>(ready_.front())].time <= clock_ + kEpsilon)) {
      // A newer due picture replaces the one taken before it. With the clock at 0.10 and pictures
      // at 0.04, 0.08 and 0.12, the first slot is freed unseen, the second is shown and the third
      // stays queued.
      if (show >= 0) free_.push_back(show);
      show = ready_.front();
      ready_.pop_front();
      showNext_ = false;
      frame_ = std::llround(slots_[static_cast<std::size_t>(show)].time * info_.frameRate);
    }
    if (!exact || !ready_.empty() || atEnd_ || !error_.empty()) break;
    // The queue is empty: wait when the next frame would already be due.
    if (!showNext_ && lastTime() + frameTime > clock_ + kEpsilon) break;
    if (!WaitForDecoder(lock, [&] { return !ready_.empty() || atEnd_ || !error_.empty(); })) break;
  }
  if (show < 0) return;
  lock.unlock();
  const auto& rgba = slots_[static_cast<std::size_t>(show)].rgba;
  auto pixels = texture_->GetRawDataMutable();
  std::memcpy(pixels.data(), rgba.data(), std::min(pixels.size(), rgba.size()));
  if (auto* image = target_.get()) image->SetMaterialDirty();
  lock.lock();
  free_.push_back(show);
  lock.unlock();
  wake_.notify_all();
}

}  // namespace engine
