#pragma once

#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIPopup.h"

class UIQNBookCover;

// The download page: the book being downloaded, its progress, and a cancel that is refused while
// the package is being unpacked.
class UIDownBook : public UIPopup {
  ENGINE_COMPONENT(UIDownBook)
 public:
  static void DeclareFields(engine::FieldList<UIDownBook>& f);

  engine::Ref<engine::Image> imgCover;
  engine::Ref<engine::Text> lbBookName;
  engine::Ref<engine::Text> lbDown;
  engine::Ref<engine::Slider> prgDown;
  engine::Ref<engine::Button> btnCancelDownload;

  void Awake() override;
  using UIPopup::Open;
  UIDownBook* Open(UIQNBookCover* cover);
  void OnProgress(float rate);
  void OnButton_btnCancelDownload();
  void CancelDownloadingBook();
  // The download has ended: closes without cancelling anything.
  void CloseFinished();
  void Close() override;

  bool isZipTiming() const { return _isZipTiming; }
  UIQNBookCover* uiBookCover() const { return _uiBookCover.get(); }

 private:
  engine::Ref<UIQNBookCover> _uiBookCover;
  bool _isZipTiming = false;
};
