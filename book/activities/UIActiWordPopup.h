#pragma once

#include <string>

#include "book/ActiWord.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldList.h"
#include "ui/UIPopup.h"

// The word a learner tapped in a sentence: the word, its meaning and example, and its sound.
class UIActiWordPopup : public UIPopup {
  ENGINE_COMPONENT(UIActiWordPopup)
 public:
  static void DeclareFields(engine::FieldList<UIActiWordPopup>& f);

  engine::Ref<engine::GameObject> goExample;
  engine::Ref<engine::Text> lbWord;
  engine::Ref<engine::Text> lbMean;
  engine::Ref<engine::Text> lbExample;
  engine::Ref<engine::Button> btnPlay;

  // Raised once the word's sound has been started.
  engine::Event<> OnWordSound;

  void Awake() override;
  void SetData(std::string resPath) { _resPath = std::move(resPath); }
  using UIPopup::Open;
  void Open(const ActiWord& word);
  void OnButton_btnPlay();

  // The example label's text: the example, then its meaning in the smaller size.
  static std::string ExampleText(const ActiWord& word);
  const ActiWord& data() const { return _data; }

 private:
  ActiWord _data;
  std::string _resPath;
};
