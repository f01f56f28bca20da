#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// A pulse: while playing, the object grows to upScale and back maxCount times, each way in
// animTime seconds, rests term seconds, and starts again.
class ScaleAnim : public engine::Behaviour {
  ENGINE_COMPONENT(ScaleAnim)
 public:
  static void DeclareFields(engine::FieldList<ScaleAnim>& f);

  engine::Vector3 upScale{1.2f, 1.2f, 1.0f};
  int maxCount = 1;
  float animTime = 0.3f;
  float term = 1.0f;

  void AnimState(bool isPlay);
  // Back to the start of a cycle at unit scale.
  void ValueReset();
  bool isPlay() const { return _isPlay; }

  void Update() override;

 private:
  bool _sizeUp = true;
  float _value = 0;
  float _time = 0;
  int _count = 1;
  bool _isPlay = false;
};
