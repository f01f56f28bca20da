/*
 * Records audio chunks and raises scripted results or errors once enough chunks have arrived.
 */
#include "platform/SpeechRecognizer.h"

namespace platform {

void ScriptedSpeechRecognizer::Send(const SpeechAudioChunk& chunk) {
  received_.push_back({std::vector<float>(chunk.samples.begin(), chunk.samples.end()), chunk.peak, chunk.frequency,
                       chunk.channels});
  const int count = static_cast<int>(received_.size());
  // A front step at 5 holds back a later one at 2 until the fifth chunk.
  while (!script_.empty() && script_.front().afterChunks <= count) {
    // Taken off before its event is raised, so a handler may script more steps.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.isError)
      OnError(step.error);
    else
      OnRecognize(step.results);
  }
}

void ScriptedSpeechRecognizer::ScriptResults(int afterChunks, std::vector<SpeechResult> results) {
  script_.push_back({afterChunks, std::move(results), {}, false});
}

void ScriptedSpeechRecognizer::ScriptError(int afterChunks, std::string text) {
  script_.push_back({afterChunks, {}, std::move(text), true});
}

}  // namespace platform
