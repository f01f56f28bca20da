/*
 * Fills the word popup and plays the word's sound. SetData must supply the resource folder before
 * the play button can work, and Open copies the word that the labels and the button then use.
 */
#include "book/activities/UIActiWordPopup.h"

#include "account/ButtonBinding.h"
#include "app/SoundManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/SafePath.h"

void UIActiWordPopup::DeclareFields(engine::FieldList<UIActiWordPopup>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("goExample", &UIActiWordPopup::goExample);
  f.Ref("lbWord", &UIActiWordPopup::lbWord);
  f.Ref("lbMean", &UIActiWordPopup::lbMean);
  f.Ref("lbExample", &UIActiWordPopup::lbExample);
  f.Ref("btnPlay", &UIActiWordPopup::btnPlay);
}

void UIActiWordPopup::Awake() { BindButton(btnPlay, this, &UIActiWordPopup::OnButton_btnPlay); }

std::string UIActiWordPopup::ExampleText(const ActiWord& word) {
  // An example without a meaning is returned as it is, without the size tags or the line break.
  if (word.exampleMean.empty()) return word.example;
  return word.example + "<size=20>" + word.exampleMean + "</size>\n";
}

void UIActiWordPopup::Open(const ActiWord& word) {
  UIPopup::Open();
  // A copy, so the popup does not depend on the caller's word after Open returns.
  _data = word;
  if (lbWord) lbWord->SetText(_data.text);
  if (lbMean) lbMean->SetText(_data.mean);
  if (goExample) goExample->SetActive(!_data.example.empty());
  if (lbExample) lbExample->SetText(ExampleText(_data));
}

void UIActiWordPopup::OnButton_btnPlay() {
  engine::SafePathResult file = engine::SafePath::Join(_resPath, _data.soundName);
  // An empty folder is refused as well as a name that Join rejects.
  if (_resPath.empty() || !file) {
    engine::Debug::LogWarning("Word sound refused: " + _data.soundName);
  } else {
    SoundManager::Play(file.path->string(), 0, 0, nullptr, nullptr, true);
  }
  // Raised on both paths, so a listener also hears of a refused sound.
  OnWordSound.Invoke();
}
