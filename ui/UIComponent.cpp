/*
 * Gives screens and widgets their common helpers: the rect, sprites by name, and cached downloads.
 * Sprite lookups depend on the shared atlas and on whichever scene atlas is current at the time of
 * the call. The download methods only start an ImageCache routine on this component and return its
 * handle at once, so results arrive later through the image or the callback.
 */
#include "ui/UIComponent.h"

#include <string>

#include "app/SceneBase.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/Debug.h"
#include "ui/Atlas.h"
#include "ui/UICommonAtlas.h"

engine::RectTransform* UIComponent::rectTransform() const {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  // Only logged, not thrown, so a caller that may sit on a plain object has to check for null.
  if (!rt) engine::Debug::Log(name() + " is not a UI component");
  return rt;
}

bool UIComponent::activeSelf() const { return gameObject()->activeSelf(); }

void UIComponent::SetActive(bool active) { gameObject()->SetActive(active); }

std::shared_ptr<engine::Sprite> UIComponent::GetSprite(std::string_view spriteName) const {
  // A name held by both atlases gives the common sprite. instance() throws when the common atlas
  // cannot be made, so this lookup can fail with an exception as well as with null.
  if (auto sprite = UICommonAtlas::instance()->Get(spriteName)) return sprite;
  // There may be no scene atlas; the lookup then ends with the common one.
  if (Atlas* atlas = SceneBase::curAtlas.get()) {
    if (auto sprite = atlas->Get(spriteName)) return sprite;
  }
  engine::Debug::Log("Sprite not found: " + std::string(spriteName));
  return nullptr;
}

engine::RoutineHandle UIComponent::DownloadImage(std::string uri, engine::Ref<engine::Image> image, bool isWord,
                                                 std::string cachingName, bool bCaching,
                                                 engine::Action<bool> fnLoaded) {
  // The returned handle can be given to StopRoutine to end the download before this component goes
  // away.
  return StartRoutine(ImageCache::DownloadImage(std::move(uri), std::move(image), isWord, std::move(cachingName),
                                                bCaching, std::move(fnLoaded)));
}

engine::RoutineHandle UIComponent::SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                                      SizeFixType sizeFixType) {
  return StartRoutine(ImageCache::SetDownLoadedImage(std::move(path), std::move(image), sizeFixType));
}

// Differs from the overload above in its last argument: this one takes a callback for a failed
// load, that one a way to fit the size.
engine::RoutineHandle UIComponent::SetDownLoadedImage(std::string path, engine::Ref<engine::Image> image,
                                                      engine::Action<> onLoadFail) {
  return StartRoutine(ImageCache::SetDownLoadedImage(std::move(path), std::move(image), std::move(onLoadFail)));
}

engine::RoutineHandle UIComponent::DownloadSound(std::string uri, engine::Action<float> onLoaded, bool isPlay,
                                                 float start, float end) {
  return StartRoutine(ImageCache::DownloadSound(std::move(uri), std::move(onLoaded), isPlay, start, end));
}
