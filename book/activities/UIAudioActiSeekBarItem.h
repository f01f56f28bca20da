#pragma once

#include <memory>

#include "book/ActSentence.h"
#include "core/ObjPoolItem.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICButton.h"

// One segment of a listen-and-repeat seek bar: one sentence, its width the sentence's share of
// the whole sound. Tapped, it tells the screen to jump there.
class UIAudioActiSeekBarItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIAudioActiSeekBarItem)
 public:
  static constexpr engine::Color ColListened{0, 190 / 255.0f, 153 / 255.0f, 1.0f};
  static constexpr engine::Color ColListening{244 / 255.0f, 181 / 255.0f, 61 / 255.0f, 1.0f};

  static void DeclareFields(engine::FieldList<UIAudioActiSeekBarItem>& f);

  engine::Ref<UICButton> btnAudio;
  engine::Ref<engine::GameObject> goLine;
  engine::Event<UIAudioActiSeekBarItem*> OnSelectAudio;

  const std::shared_ptr<ASWord>& data() const { return _data; }
  bool isComplete() const { return _isComplete; }
  // The colour the segment shows now.
  engine::Color color() const;

  void Awake() override;
  void SetData(std::shared_ptr<ASWord> sentence);
  void Init();
  void SetState(bool didComplete);
  void OnPlayComplete();
  void OnButton_btnAudio();
  void PlaySound();
  void SetBtnAudioColor(engine::Color color);
  void Return() override;

  bool WantsUpdate() const override { return false; }

 private:
  std::shared_ptr<ASWord> _data;
  bool _isComplete = false;
};
