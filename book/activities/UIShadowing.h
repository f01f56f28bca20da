#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/activities/UILnRRecord.h"

class SC_ShadowingInfo;

// Shadowing: the learner hears each sentence, records repeating it and can play the take back;
// the text can be hidden to practise by ear. A finished take completes the page.
class UIShadowing : public UILnRRecord, public ContentScreen<SC_ShadowingInfo> {
  ENGINE_COMPONENT(UIShadowing)
 public:
  static void DeclareFields(engine::FieldList<UIShadowing>& f) { UILnRRecord::DeclareFields(f); }

  BookActiType type() const override { return BookActiType::VXSHD; }

  void Awake() override;
  using UILnRRecord::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_ShadowingInfo> packet) override;
  void Close() override;
  void PlaySentence(bool isAuto) override;
  void DisplaySentence() override;
  void OnButton_btnPlay() override;
  void RecordComplete(std::shared_ptr<engine::AudioClip> clip) override;
  void OnButton_btnPlayRec() override;
  // The action button: shows or hides the sentence text.
  void OnButton_btnShow();

  bool isShowSentence() const { return _isShowSentence; }

 private:
  void ShowSentence(bool show);

  bool _isShowSentence = true;
};
