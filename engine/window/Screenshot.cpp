/*
 * Leaves the picture to the host when one exists; otherwise renders once into a framebuffer of its
 * own, at the canvas's screen size, and saves that.
 */
#include "engine/window/Screenshot.h"

#include "engine/gui/Canvas.h"
#include "engine/window/AppHost.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"

namespace engine {

bool Screenshot(const std::filesystem::path& path) {
  if (AppHost* host = AppHost::Find()) return host->Screenshot(path);
  Framebuffer fb(Canvas::screenWidth(), Canvas::screenHeight());
  CanvasRenderer renderer;
  renderer.Render(fb);
  return fb.SavePNG(path);
}

}  // namespace engine
