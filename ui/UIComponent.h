#pragma once

#include <memory>
#include <string_view>

#include "app/HBBehaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/ImageCache.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

// Base of every screen, widget and list item.
class UIComponent : public HBBehaviour {
  ENGINE_COMPONENT(UIComponent)
 public:
  // The object's UI rect; null, with a notice in the log, on an object without one.
  engine::RectTransform* rectTransform() const;
  bool activeSelf() const;
  virtual void SetActive(bool active);

  // A sprite by name: the common atlas first, then the current scene's atlases. Null, with the
  // name in the log, when neither holds it.
  std::shared_ptr<engine::Sprite> GetSprite(std::string_view spriteName) const;

  // Pictures and sounds through the versioned cache, run as this component's routines so they
  // stop with it.
  engine::RoutineHandle DownloadImage(std::string uri, engine::Ref<engine::Image> image, bool isWord = false,
                                      std::string cachingName = "", bool bCaching = true,
                                      engine::Action<bool> fnLoaded = nullptr);
  engine::RoutineHandle SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                           SizeFixType sizeFixType);
  engine::RoutineHandle SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                           engine::Action<> onLoadFail);
  engine::RoutineHandle DownloadSound(std::string uri, engine::Action<float> onLoaded, bool isPlay = true,
                                      float start = 0, float end = 0);
};
