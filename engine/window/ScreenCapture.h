#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

// The screen's lower-left width x height pixels as an RGB PNG (no alpha), drawn now by the
// renderer the window uses; parts beyond the screen are black. Empty, with an error logged,
// when the size is not positive or encoding fails.
std::vector<std::uint8_t> CaptureScreenPNG(int width, int height);

// Captures the screen at the end of the frame in which it is made, after everything of that
// frame has run and been drawn. Wait for done() in a routine; destroying it before then cancels.
class EndOfFrameCapture {
 public:
  EndOfFrameCapture(int width, int height);
  ~EndOfFrameCapture();
  EndOfFrameCapture(const EndOfFrameCapture&) = delete;
  EndOfFrameCapture& operator=(const EndOfFrameCapture&) = delete;

  bool done() const { return png_.has_value(); }
  // The PNG bytes once done; empty when the capture failed.
  const std::vector<std::uint8_t>& png() const;

 private:
  Engine* engine_ = nullptr;
  Engine::SystemToken system_ = 0;
  std::optional<std::vector<std::uint8_t>> png_;
};

}  // namespace engine
