/*
 * Shows one picture at a time in a popup, scaled so that its longer side equals MaxSize. SetData
 * records the image's size in the layout, which serves while loading and when there is no usable
 * sprite, so it belongs before the first Open. Open starts LoadPicture, which hides the image,
 * fetches it and shows it at its fitted size.
 */
#include "lobby/UIPicturePopup.h"

#include <memory>
#include <utility>

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/JsonRead.h"
#include "ui/ImageCache.h"

void UIPicturePopup::DeclareFields(engine::FieldList<UIPicturePopup>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("imgPicture", &UIPicturePopup::imgPicture);
  f.Ref("btnClose", &UIPicturePopup::btnClose);
}

void UIPicturePopup::Awake() {
  UIPopup::Awake();
  BindButton(btnClose, this, &UIPicturePopup::OnClose_btnClose);
}

void UIPicturePopup::SetData() {
  if (engine::Image* image = imgPicture.get())
    if (engine::RectTransform* rect = image->rectTransform()) _defSize = rect->rect().size();
}

void UIPicturePopup::Open(int seq, std::string imgInfo, bool isLocal) {
  UIPopup::Open();
  // Opening the same number again keeps the picture already there, or the load still running.
  if (seq == _seq) return;
  _seq = seq;
  // A load for the former picture is stopped, or it could finish later and replace the new one.
  StopRoutine(_loading);
  _loading = StartRoutine(LoadPicture(std::move(imgInfo), isLocal));
}

engine::Vector2 UIPicturePopup::FitPictureSize(engine::Vector2 sprite, engine::Vector2 defSize) {
  // A failed load can leave a sprite without pixels; it keeps the default size.
  if (sprite.x <= 0 || sprite.y <= 0) return defSize;
  // A 400 by 800 sprite becomes half of MaxSize wide and MaxSize high. Pictures smaller than
  // MaxSize are enlarged in the same way.
  if (sprite.x < sprite.y) return {sprite.x / sprite.y * MaxSize, MaxSize};
  return {MaxSize, sprite.y / sprite.x * MaxSize};
}

namespace {
void SetSize(engine::Image* image, engine::Vector2 size) {
  engine::RectTransform* rect = image ? image->rectTransform() : nullptr;
  if (!rect) return;
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

void SetAlpha(engine::Image* image, float alpha) {
  if (!image) return;
  engine::Color c = image->color();
  c.a = alpha;
  image->SetColor(c);
}
}  // namespace

engine::Routine UIPicturePopup::LoadPicture(std::string imgInfo, bool isLocal) {
  SetAlpha(imgPicture.get(), 0);
  SetSize(imgPicture.get(), _defSize);
  // Starts as true because the local branch's callback can only set it to false.
  bool loaded = true;
  {
    // Held until the picture is in; a routine stopped midway lets go of it too.
    LoadingHold blocker(true);
    if (isLocal) {
      // The path may still carry JSON's escaped slashes, so a\/b is turned into a/b before
      // loading.
      co_await ImageCache::SetDownLoadedImage(jsonread::ReplaceAll(std::move(imgInfo), "\\/", "/"), imgPicture,
                                              engine::Vector2::zero(), false, SizeFixType::NONE,
                                              [&loaded] { loaded = false; });
    } else {
      co_await ImageCache::DownloadImage(std::move(imgInfo), imgPicture, false, "", true,
                                         [&loaded](bool ok) { loaded = ok; });
    }
  }
  // A picture that did not load is fetched again when it is opened next.
  if (!loaded) _seq = 0;
  engine::Image* image = imgPicture.get();
  if (!image) co_return;
  SetAlpha(image, 1);
  const std::shared_ptr<engine::Sprite>& sprite = image->sprite();
  // Without a sprite the size passed is zero, which gives the default size.
  SetSize(image, FitPictureSize(sprite ? sprite->size() : engine::Vector2{}, _defSize));
}
