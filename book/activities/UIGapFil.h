#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/activities/UILnRRecord.h"

class SC_GapFilInfo;
class STTResult;

// Gap fill by speaking: each sentence is shown with its gap words blanked; after hearing it the
// learner records it with the missing words, and the finished take reveals the full sentence
// and completes the page. What was said is not judged.
class UIGapFil : public UILnRRecord, public ContentScreen<SC_GapFilInfo> {
  ENGINE_COMPONENT(UIGapFil)
 public:
  static void DeclareFields(engine::FieldList<UIGapFil>& f) { UILnRRecord::DeclareFields(f); }

  BookActiType type() const override { return BookActiType::VXGF; }

  using UILnRRecord::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_GapFilInfo> packet) override;
  void DisplaySentence() override;
  void OnButton_btnPlay() override;
  void RecordComplete(std::shared_ptr<engine::AudioClip> clip) override;

  // Hooks for a speech recognizer; nothing connects them.
  void OnSTTStart() {}
  void OnSTTResult(const STTResult& result) { (void)result; }
};
