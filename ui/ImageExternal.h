#pragma once

namespace engine {
class Image;
}

// Image helpers.
class ImageExternal {
 public:
  // Shows or hides the image's object; nothing for a null image.
  static void SetActive(engine::Image* image, bool active);
};
