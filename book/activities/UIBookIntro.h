#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/activities/UILnRActivity.h"

class SC_BookIntroInfo;

// Intro listening: the unit's sound sentence by sentence, each with its picture and its words
// as links; drill mode repeats the current sentence. A sentence heard to its end completes its
// page.
class UIBookIntro : public UILnRActivity, public ContentScreen<SC_BookIntroInfo> {
  ENGINE_COMPONENT(UIBookIntro)
 public:
  static void DeclareFields(engine::FieldList<UIBookIntro>& f) { UILnRActivity::DeclareFields(f); }

  BookActiType type() const override { return BookActiType::VXITR; }

  void Awake() override;
  void Update() override;
  using UILnRActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_BookIntroInfo> reply) override;
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;
  void PlaySentence_OnStopRange() override;
  void OnSelectAudioItem(UIAudioActiSeekBarItem* item) override;
  void DisplaySentence() override;
  void OnButton_btnDrill();

  bool isDrill() const { return _isDrill; }

  bool WantsUpdate() const override { return true; }

 private:
  // Kept across visits while the book page lives.
  bool _isDrill = false;
};
