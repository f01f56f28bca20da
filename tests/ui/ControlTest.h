#pragma once

#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"
#include "ui/Lt.h"

// A UI test with the audio service ready and the text table reset, for the app's controls.
class ControlTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Copies of live objects need every type of the copied tree in the registry.
    RegisterAppComponents();
    Lt::Reset();
    SoundManager::optionSource = [] { return Option(); };
  }
  void TearDown() override {
    SoundManager::optionSource = nullptr;
    Lt::Reset();
    UiTest::TearDown();
  }

  // The one-shot effects heard so far, by clip name.
  std::vector<std::string> EffectsHeard() {
    std::vector<std::string> out;
    for (const auto& r : engine().audio().mixer().History())
      if (r.oneShot) out.push_back(r.clip);
    return out;
  }

  // A label filling its parent's rect.
  static engine::Text* AddLabel(engine::GameObject* parent, const std::string& name, const std::string& text) {
    engine::GameObject* go = MakeStretched(name, parent, false);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
  }
};
