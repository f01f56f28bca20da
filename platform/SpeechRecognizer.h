#pragma once

#include <deque>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace platform {

struct SpeechAlternative {
  std::string transcript;
  float confidence = 0;  // 0 to 1
};

// One result of an utterance: interim ones refine as speech goes on, a final one closes it.
struct SpeechResult {
  std::vector<SpeechAlternative> alternatives;
  bool final = false;
};

// Half a second of microphone samples, in recording order. The samples are only valid during the
// call that receives the chunk.
struct SpeechAudioChunk {
  std::span<const float> samples;
  float peak = 0;  // the largest absolute sample
  int frequency = 44100;
  int channels = 1;
};

// A streaming speech-to-text client. Results and errors are raised on the main thread.
class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;
  virtual void Send(const SpeechAudioChunk& chunk) = 0;

  engine::Event<const std::vector<SpeechResult>&> OnRecognize;
  engine::Event<const std::string&> OnError;
};

// The desktop stand-in: keeps what it was sent and, as chunks arrive, replays the scripted
// results or errors in order, each once its number of chunks has been received.
class ScriptedSpeechRecognizer : public SpeechRecognizer {
 public:
  void Send(const SpeechAudioChunk& chunk) override;

  void ScriptResults(int afterChunks, std::vector<SpeechResult> results);
  void ScriptError(int afterChunks, std::string text);

  struct Received {
    std::vector<float> samples;
    float peak = 0;
    int frequency = 0;
    int channels = 0;
  };
  const std::vector<Received>& received() const { return received_; }

 private:
  struct Step {
    int afterChunks = 0;
    std::vector<SpeechResult> results;
    std::string error;
    bool isError = false;
  };
  std::deque<Step> script_;
  std::vector<Received> received_;
};

}  // namespace platform
