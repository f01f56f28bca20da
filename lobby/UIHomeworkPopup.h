/*
 * Declares the homework page and the row of activity buttons inside it. The two know each other:
 * the page holds the row as a scene field, and the row gets the page through SetData, then reads
 * the homework and the unit reply from it whenever it is shown.
 */
#pragma once

#include <memory>
#include <string>

#include "book/BookInfo.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/UIBook.h"
#include "engine/gui/Button.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/HomeWork.h"
#include "net/packets/LibraryPackets.h"

class SC_BookActiResult;
class UIHomeworkPopup;
class UILobbyMenu;

// A homework booked for later; nothing makes one.
struct HomeWorkBooking {
  std::int32_t bookId = 0;
  std::int32_t unitId = 0;
  std::int32_t actiId = 0;
  std::int32_t hwId = 0;
  std::int32_t chwId = 0;
  std::string bookName;
  BookActiType type = BookActiType::VXLSN;
  std::shared_ptr<SC_HomeWorkBookInfo> infoPacket;
  bool isWaiting = true;
};

// The homework page's row of activity buttons.
class UIHomeworkActiScr : public UIActiBtnPoolBase {
  ENGINE_COMPONENT(UIHomeworkActiScr)
 public:
  // The row now showing. It is set and cleared together with the UIBook::updateHomeworkRow hook,
  // and only by the row it names.
  static inline engine::Ref<UIHomeworkActiScr> Current;

  static void DeclareFields(engine::FieldList<UIHomeworkActiScr>& f) { UIActiBtnPoolBase::DeclareFields(f); }

  void SetData(UIHomeworkPopup* page);
  void SetActive(bool active);
  // Shows a result's score on the first button of its type.
  bool UpdateUnit(const SC_BookActiResult& reply);
  bool UpdateUnit(BookActiType type, int score);

 private:
  engine::Ref<UIHomeworkPopup> _uiHomework;
  // Built anew from the reply at each showing and shared with the buttons.
  std::shared_ptr<BookUnit> _unit;
};

// The homework page: fetches the homework's unit, downloads the book when it is not on the
// device, then shows one button per activity.
class UIHomeworkPopup : public UIBook {
  ENGINE_COMPONENT(UIHomeworkPopup)
 public:
  static void DeclareFields(engine::FieldList<UIHomeworkPopup>& f);

  engine::Ref<engine::Text> lbBookName;
  engine::Ref<engine::Text> lbDownPer;
  engine::Ref<engine::GameObject> goDownPage;
  engine::Ref<engine::Slider> prgDown;
  engine::Ref<UIHomeworkActiScr> uiHomeworkActiScr;
  engine::Ref<engine::Button> btnClose;
  std::string pfActiBtn;
  engine::Ref<engine::Text> lbDesc;

  void Awake() override;
  using UIBook::SetData;
  void SetData(UILobbyMenu* menu);
  using UIBook::Open;
  UIHomeworkPopup* Open(std::shared_ptr<HomeWork> homework);
  void Close() override;
  void OnProgress(float rate);
  void OpenActiPage();
  void SetHomework();

  const std::shared_ptr<HomeWork>& homework() const { return _homework; }
  const std::shared_ptr<SC_HomeWorkBookInfo>& hwBookInfo() const { return _hwBookInfo; }
  bool isZipTiming() const { return _isZipTiming; }
  // Follows this page's own waiting routine, not the one that AssetManager runs.
  bool isDownloading() const { return _download.IsRunning(); }

 private:
  engine::Routine CheckCanHomework();
  engine::Routine CoDownloadBook();

  // True while the last reported rate was at least 0.5 and below 1. CoDownloadBook clears it when
  // the download ends, as the last rate may leave it set and Close would keep refusing.
  bool _isZipTiming = false;
  engine::Ref<UILobbyMenu> _uiLobbyMenu;
  std::shared_ptr<HomeWork> _homework;
  // Null from Open until the server answers; while it is null the row refuses to show.
  std::shared_ptr<SC_HomeWorkBookInfo> _hwBookInfo;
  // Set only when the book had to be fetched, and emptied by Close.
  engine::RoutineHandle _download;
};
