#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "book/BookInfo.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "ui/UICButton.h"
#include "ui/UIPopup.h"

enum class ATType;
class ActiProgress;
class CS_BookActiResult;
class TutorialPager;
class UIBook;

// Base of every activity screen: opening (progress, tutorial, banner, analytics), paging,
// page scores and resume, the result request and the result routine, closing.
class UIBookActivity : public UIPopup {
  ENGINE_COMPONENT(UIBookActivity)
 public:
  static constexpr int PerpectScore = 100;
  static constexpr engine::Color NoneColor{204 / 255.0f, 204 / 255.0f, 204 / 255.0f, 1.0f};
  static constexpr engine::Color TrueColor{22 / 255.0f, 67 / 255.0f, 128 / 255.0f, 1.0f};
  static constexpr float kInfoFadeSeconds = 0.3f;
  static constexpr float kInfoShowSeconds = 5.0f;

  static void DeclareFields(engine::FieldList<UIBookActivity>& f);

  bool showResult = true;
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbSubTitle;
  engine::Ref<engine::Text> lbProgress;
  engine::Ref<engine::Image> goInfo;
  engine::Ref<engine::Text> lbInfo;
  engine::Ref<TutorialPager> uiTutorial;
  engine::Ref<UICButton> btnPrev;
  engine::Ref<UICButton> btnNext;
  engine::Ref<UICButton> btnComplete;
  engine::Ref<engine::Button> btnInfo;

  // The screen's own type: it keys the tutorial, the banner text and the analytics.
  virtual BookActiType type() const = 0;

  void Awake() override;
  // One-time wiring by the book page, for screens with pools or players of their own.
  virtual void SetData() {}
  using UIPopup::Open;
  virtual void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                    std::shared_ptr<BookActiInfo> actiInfo);
  void Close() override;

  // The folder of the open book's unpacked package; empty while no page is bound.
  std::string dirPath() const;
  // A file of the book named by a reply, inside dirPath; none (with a warning) for a name that
  // would leave it.
  std::optional<std::filesystem::path> BookFile(std::string_view name) const;
  // The screen's page count, set once its content is in: resumes and lays out the paging
  // buttons for it.
  void SetPageCount(int maxPage);
  // A screen whose content came empty closes with a notice; true when it closed.
  bool CloseWhenEmpty(bool empty);

  void SetTitle(const BookUnit& unit);
  void OpenTutorial(const std::string& key);
  void OnButton_btnInfo();
  virtual void SetProgress();
  virtual void SetScore(int idx, int score);
  void SetGauge(int curIdx);
  int DefaultScore() const;
  virtual std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll);
  virtual void BtnInit();
  virtual void ActiveBtnComple(bool active);
  virtual void BtnStateChange(UICButton* btn, bool active);
  virtual engine::Routine WaitForResultPopup(bool isClose);
  virtual void ShowActiInfo();
  virtual void OnButton_btnPrev();
  virtual void OnButton_btnNext();

  UIBook* uiBook() const { return _uiBook.get(); }
  int curIdx() const { return _curIdx; }
  int maxPage() const { return _maxPage; }
  bool isProgress() const { return _isProgress; }
  bool isInfo() const { return _isInfo; }
  const std::map<int, int>& scoreList() const { return _scoreList; }
  const std::shared_ptr<ActiProgress>& actiProgress() const { return _actiProgress; }

  bool WantsUpdate() const override { return false; }

 protected:
  // Starts the result routine on this screen.
  void StartResult(bool isClose);

  bool _isInfo = false;
  engine::Ref<UIBook> _uiBook;
  std::shared_ptr<BookActiInfo> _actiInfo;
  std::shared_ptr<BookUnit> _unit;
  int _courseId = 0;
  std::shared_ptr<ActiProgress> _actiProgress;
  int _maxPage = 0;
  int _curIdx = 0;
  bool _isProgress = false;
  std::map<int, int> _scoreList;

 private:
  void OnComplete_ShowActiInfo();
  void SendActivityEvent(ATType event) const;
  bool IsLastPage() const { return _curIdx == _maxPage - 1; }
  void ArriveOnLastPage();

  engine::Tween _infoIn;
  engine::Tween _infoOut;
};
