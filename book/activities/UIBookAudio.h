#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ActSentence.h"
#include "book/ContentScreen.h"
#include "book/activities/UISentenceCards.h"
#include "engine/gui/Text.h"
#include "net/packets/ActivityPackets.h"

// Book audio: the unit's sentences as listening cards, numbered from 1. Each shown card plays its
// sentence; its back shows the text, and turning back plays it again. It keeps its own card
// index instead of the base's pages, stores no progress and always starts at the first card.
class UIBookAudio : public UISentenceCards, public ContentScreen<SC_BookAudioInfo> {
  ENGINE_COMPONENT(UIBookAudio)
 public:
  static void DeclareFields(engine::FieldList<UIBookAudio>& f);

  engine::Ref<engine::Text> lbMean;

  BookActiType type() const override { return BookActiType::VXUA; }

  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_BookAudioInfo> reply) override;
  void PlayCard();
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void Close() override;

  const std::vector<ActSentence>& items() const { return _items; }
  const ActSentence& curAudio() const { return _curAudio; }
  int maxAudio() const { return _maxAudio; }

 protected:
  void SetTurnButtons(bool interactable) override;
  void OnHalfTurn(bool toBack) override;
  void OnTurnEnd() override;

 private:
  static void SetInteractable(UICButton* btn, bool on);
  // Previous from card 2 on, Next up to the last card but one.
  void SetMoveButtons();

  std::vector<ActSentence> _items;
  ActSentence _curAudio;
  int _maxAudio = 0;
};
