/*
 * Each frame advances a timer and, once the rest is over, moves a value from 0 to 1 and back, from
 * which the scale is set. With the defaults a cycle rests about 1 second, grows for 0.3 and
 * shrinks for 0.3. The count starts at 1, so it passes maxCount after the last shrink, and the
 * reset begins the next rest.
 */
#include "ui/ScaleAnim.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Transform.h"

void ScaleAnim::DeclareFields(engine::FieldList<ScaleAnim>& f) {
  f.Add("upScale", &ScaleAnim::upScale);
  f.Add("maxCount", &ScaleAnim::maxCount);
  f.Add("animTime", &ScaleAnim::animTime);
  f.Add("term", &ScaleAnim::term);
}

void ScaleAnim::AnimState(bool isPlay) {
  _isPlay = isPlay;
  ValueReset();
}

void ScaleAnim::ValueReset() {
  _time = 0;
  _count = 1;
  _sizeUp = true;
  _value = 0;
  transform()->SetLocalScale({1, 1, 1});
}

void ScaleAnim::Update() {
  if (!_isPlay) return;
  const float dt = engine::Engine::Get().deltaTime();
  _time += dt;
  if (_time >= term) {
    // Without a positive animTime, each way takes one frame.
    const float step = animTime > 0 ? dt / animTime : 1.0f;
    if (_sizeUp) {
      _value += step;
      if (_value >= 1) _sizeUp = false;
    } else {
      _value -= step;
      if (_value <= 0) {
        _sizeUp = true;
        ++_count;
      }
    }
  }
  const float t = std::clamp(_value, 0.0f, 1.0f);
  transform()->SetLocalScale({1 + (upScale.x - 1) * t, 1 + (upScale.y - 1) * t, 1 + (upScale.z - 1) * t});
  if (_count > maxCount) ValueReset();
}
