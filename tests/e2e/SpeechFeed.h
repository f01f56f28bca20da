#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/device/Process.h"
#include "engine/runtime/Engine.h"

namespace apptest {

// What the learner's voice sounds like to the app in end-to-end tests: a sentence spoken by
// espeak-ng, fed to the engine's virtual microphone as a real microphone would deliver it.
namespace speech {

inline constexpr int kRate = 44100;       // what the recorder asks the microphone for
inline constexpr int kSpokenRate = 22050;  // what espeak-ng writes

// The sentence spoken by espeak-ng as mono samples at 44,100 Hz: its 22,050 Hz output with every
// sample doubled, the leading silence cut so the first samples are voice. Empty (with a test
// failure) when espeak-ng cannot run or writes something else.
inline std::vector<float> Speak(const std::string& sentence) {
  static std::atomic<int> serial{0};
  const std::filesystem::path wav = std::filesystem::temp_directory_path() /
                                    ("quendle-speech-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(serial.fetch_add(1)) + ".wav");
  // "--" ends the options, so a sentence starting with "-" is spoken, not parsed.
  const bool ran = engine::RunCapture({"espeak-ng", "-v", "en-us", "-s", "150", "-w", wav.string(), "--", sentence})
                       .has_value();
  std::ifstream in(wav, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  in.close();
  std::error_code ignored;
  std::filesystem::remove(wav, ignored);
  if (!ran) {
    ADD_FAILURE() << "espeak-ng did not run for \"" << sentence << "\"";
    return {};
  }
  std::string error;
  const auto decoded = engine::AudioDecoder::DecodeWav(bytes, error);
  if (!decoded || decoded->channels != 1 || decoded->frequency != kSpokenRate) {
    ADD_FAILURE() << "espeak-ng wrote no 22,050 Hz mono WAV for \"" << sentence << "\": " << error;
    return {};
  }
  std::size_t first = 0;
  while (first < decoded->samples.size() && std::fabs(decoded->samples[first]) < 1.0f / 256) ++first;
  std::vector<float> out;
  out.reserve((decoded->samples.size() - first) * 2);
  for (std::size_t i = first; i < decoded->samples.size(); ++i) {
    out.push_back(decoded->samples[i]);
    out.push_back(decoded->samples[i]);
  }
  if (out.empty()) ADD_FAILURE() << "espeak-ng spoke nothing for \"" << sentence << "\"";
  return out;
}

// The loudest sample of a stretch.
inline float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::fmax(peak, std::fabs(s));
  return peak;
}

}  // namespace speech

// Feeds queued speech to the engine's virtual microphone, dt × 44,100 samples a frame (the
// fraction carried on), in the audio phase right after the microphone advances. Speech waits
// until a recording runs, so a take starts with the first sample of what was said; after the
// speech the microphone hears silence, as a real one keeps delivering. Lives no longer than the
// engine it was made on.
class SpeechFeed {
 public:
  explicit SpeechFeed(engine::Engine& engine) : engine_(&engine), mic_(engine.audio().virtualMicrophone()) {
    token_ = engine.AddSystem(engine::FramePhase::Audio, [this](double dt) { Frame(dt); });
  }
  ~SpeechFeed() {
    if (engine::Engine::Find() == engine_) engine_->RemoveSystem(token_);
  }
  SpeechFeed(const SpeechFeed&) = delete;
  SpeechFeed& operator=(const SpeechFeed&) = delete;

  // Queues what the learner says next; what was queued before and not yet heard is dropped.
  void Say(std::vector<float> samples) {
    speech_ = std::move(samples);
    next_ = 0;
  }
  // Speaks a sentence through espeak-ng; returns the samples queued.
  const std::vector<float>& Say(const std::string& sentence) {
    Say(speech::Speak(sentence));
    return speech_;
  }

  bool speaking() const { return next_ < speech_.size(); }
  // Samples of the queued speech the microphone has taken.
  std::size_t heard() const { return next_; }
  const std::vector<float>& speech() const { return speech_; }

 private:
  void Frame(double dt) {
    if (!mic_ || !mic_->IsRecording("")) {
      owed_ = 0;
      return;
    }
    // Frame times such as 1/60 s come a hair short of their samples in binary.
    owed_ += dt * kRate;
    const auto n = static_cast<std::size_t>(owed_ + 1e-6);
    owed_ -= static_cast<double>(n);
    if (n == 0) return;
    block_.assign(n, 0.0f);
    const std::size_t voiced = std::min(n, speech_.size() - next_);
    std::copy_n(speech_.begin() + static_cast<std::ptrdiff_t>(next_), voiced, block_.begin());
    const int kept = mic_->Feed(block_);
    next_ += std::min(voiced, static_cast<std::size_t>(kept > 0 ? kept : 0));
  }

  static constexpr int kRate = speech::kRate;
  engine::Engine* engine_;
  engine::VirtualMicrophone* mic_;
  engine::Engine::SystemToken token_ = 0;
  std::vector<float> speech_;
  std::size_t next_ = 0;
  double owed_ = 0;
  std::vector<float> block_;
};

}  // namespace apptest
