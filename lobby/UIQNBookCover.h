#pragma once

#include "core/ObjPoolItem.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/QNBookCover.h"

class UILobbyMenu;

// A book's tile on the shelf and in the search result: cover, name, a download icon while the
// book is not on the device and a delete button once it is.
class UIQNBookCover : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIQNBookCover)
 public:
  // Frames the delete waits for the folder to be gone before giving up.
  static constexpr int kDeleteWaitFrames = 120;

  static void DeclareFields(engine::FieldList<UIQNBookCover>& f);

  engine::Ref<engine::Button> btnCover;
  engine::Ref<engine::Button> btnDown;
  engine::Ref<engine::Button> btnDelete;
  engine::Ref<engine::GameObject> goDown;
  engine::Ref<engine::Image> imgCover;
  engine::Ref<engine::Slider> prgDown;
  engine::Ref<engine::Text> lbName;

  engine::Event<const QNBookCover&> OnOpenBook;
  engine::Event<float> OnUpdateDownPrg;

  engine::RoutineHandle stopDownBook;
  engine::RoutineHandle stopDownResource;
  bool isDownImage = false;

  const QNBookCover& bookCover() const { return _bookCover; }
  UILobbyMenu* uiLobbyMenu() const { return _uiLobbyMenu.get(); }

  void Awake() override;
  void SetData(UILobbyMenu* menu, const QNBookCover& cover, bool loadCover);
  engine::Routine DownCover();
  void CheckBookState();
  bool IsDownloaded() const;

  void OnButton_btnCover();
  void OnButton_btnDown();
  void OnButton_btnDelete();
  void ProceedForDownloading();
  void ProceedForDeletingBook();
  void OnProgress(float rate);
  void StopDownBook();
  void RefreshShelfTile();
  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine CoDownloadBook();
  engine::Routine CoWaitForDelete();
  void ShowAlertAsPerDownloadedOrFailed(bool downloaded);

  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  QNBookCover _bookCover;
  engine::RoutineHandle downCover_;
};
