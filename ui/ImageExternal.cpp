/*
 * Switches an image's object on or off, tolerating a null image.
 */
#include "ui/ImageExternal.h"

#include "engine/gui/Image.h"
#include "engine/runtime/GameObject.h"

void ImageExternal::SetActive(engine::Image* image, bool active) {
  if (image) image->gameObject()->SetActive(active);
}
