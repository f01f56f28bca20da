/*
 * Takes the framebuffer's pixels, from the host when there is one and otherwise from a one-off
 * render, and packs them without alpha into a PNG. The end-of-frame class does the same from a
 * Render-phase system that it adds on construction and removes on destruction.
 */
#include "engine/window/ScreenCapture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/gui/Canvas.h"
#include "engine/gui/PngWriter.h"
#include "engine/runtime/Debug.h"
#include "engine/window/AppHost.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"

namespace engine {

std::vector<std::uint8_t> CaptureScreenPNG(int width, int height) {
  if (width <= 0 || height <= 0 || width > Framebuffer::kMaxSide || height > Framebuffer::kMaxSide) {
    Debug::LogError("CaptureScreenPNG: no picture of " + std::to_string(width) + " x " + std::to_string(height));
    return {};
  }
  Framebuffer own;
  const Framebuffer* screen = nullptr;
  if (AppHost* host = AppHost::Find()) {
    host->SyncScreen();
    host->Draw();
    screen = &host->framebuffer();
  } else {
    own.Resize(Canvas::screenWidth(), Canvas::screenHeight());
    CanvasRenderer renderer;
    renderer.Render(own);
    screen = &own;
  }

  // The framebuffer's rows run top first; screen pixels are counted from the bottom.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0);
  const int rows = std::min(height, screen->height());
  const int cols = std::min(width, screen->width());
  for (int y = 0; y < rows; ++y) {
    // Both pictures are aligned at the bottom: 100 rows asked of a 720-row screen read its rows
    // 620 to 719, while 800 rows asked leave the top 80 of the result black.
    const std::uint8_t* src = screen->Row(screen->height() - rows + y);
    std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(height - rows + y) * width * 3;
    for (int x = 0; x < cols; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }

  return EncodePng(rgb.data(), width, height, 3, "CaptureScreenPNG");
}

EndOfFrameCapture::EndOfFrameCapture(int width, int height) : engine_(&Engine::Get()) {
  // Render-phase systems run last in a frame, in the order they were added, so this one runs
  // after the window has drawn.
  system_ = engine_->AddSystem(FramePhase::Render, [this, width, height](double) {
    // A failed capture stores an empty vector, so it too counts as done and is not tried again
    // next frame.
    if (!png_) png_ = CaptureScreenPNG(width, height);
  });
}

EndOfFrameCapture::~EndOfFrameCapture() {
  // The engine may be gone or replaced by now, and the token belongs to the one that gave it.
  if (Engine::Find() == engine_) engine_->RemoveSystem(system_);
}

const std::vector<std::uint8_t>& EndOfFrameCapture::png() const {
  static const std::vector<std::uint8_t> none;
  return png_ ? *png_ : none;
}

}  // namespace engine
