#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ActSentence.h"
#include "book/ContentScreen.h"
#include "book/activities/UISentenceCards.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "net/packets/ActivityPackets.h"

// Picture narration: one card per sentence with its picture, text and translation. Turning a
// card to its back plays the sentence; every turn scores the card, and showing a card stores it
// unscored again, so a run resumes at the first card not yet turned.
class UIPictureNarration : public UISentenceCards, public ContentScreen<SC_PictureNarrationInfo> {
  ENGINE_COMPONENT(UIPictureNarration)
 public:
  static void DeclareFields(engine::FieldList<UIPictureNarration>& f);

  engine::Ref<engine::Text> lbSentence;
  engine::Ref<engine::Text> lbTranslation;
  engine::Ref<engine::Image> imgSentence;

  BookActiType type() const override { return BookActiType::VXPN; }

  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_PictureNarrationInfo> reply) override;
  void PlayCard();
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;
  void Close() override;

  const std::vector<ASTranslation>& items() const { return _items; }
  const ASTranslation& curSentence() const { return _curSentence; }
  engine::Vector2 defImgSize() const { return _defImgSize; }

 protected:
  void SetTurnButtons(bool interactable) override;
  void OnHalfTurn(bool toBack) override;
  void OnTurnEnd() override;

 private:
  std::vector<ASTranslation> _items;
  ASTranslation _curSentence;
  engine::Vector2 _defImgSize{628, 388};
  engine::RoutineHandle _picture;
};
