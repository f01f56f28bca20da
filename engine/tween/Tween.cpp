/*
 * Builds tweens and edits their settings. A factory wraps a getter and a setter, or a callback, in
 * a driver, and Make puts that into a shared core, attaches the target and registers the core with
 * the TweenManager. The returned handle shares that core, so settings, callbacks and pause flags
 * written through it reach the registered tween. Delay and start value can be changed only until
 * the tween has begun. The static queries look the manager up without creating one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A start value plus an offset that depends on progress and is zero at the end.
struct OffsetDriver final : detail::TweenDriver {
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  std::function<Vector3(float)> offset;
  Vector3 base;

  // The base is read when the tween begins, not when it is made, so a delayed effect starts from
  // the value the target has by then.
  void Begin() override { base = get(); }
  // Adds the offset to the stored base rather than to the current value, so offsets don't pile up
  // from frame to frame, and a zero offset puts the base back.
  void Apply(float p) override { set(base + offset(p)); }
};

// Calls its function the moment the tween begins.
struct CallDriver final : detail::TweenDriver {
  std::function<void()> fn;
  void Begin() override {
    // Calling an empty std::function throws, so a missing one is skipped.
    if (fn) fn();
  }
  void Apply(float) override {}
};

// Gives a repeatable value from -1 to 1 for one seed, slot and axis. It relies on unsigned
// arithmetic wrapping around, so the types must stay unsigned.
float Unit(std::uint32_t seed, std::uint32_t slot, std::uint32_t axis) {
  // splitmix32: a cheap, well-mixed hash so the same seed always jitters the same way
  std::uint32_t z = seed * 0x9E3779B9u + slot * 0x85EBCA6Bu + axis * 0xC2B2AE35u + 0x7F4A7C15u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  // Scales the 32-bit result to 0..1 and then to -1..1: 0 becomes -1 and 0x80000000 becomes 0.
  return static_cast<float>(z) / 4294967295.0f * 2 - 1;
}

// Makes vibrato half swings over the whole tween, fading in a straight line to zero; elasticity
// scales the backward ones. With punch 10, vibrato 4 and elasticity 0.5, p = 0.125 gives 10 *
// 0.875 = 8.75 and p = 0.375 gives 10 * 0.625 * -0.5 = -3.125. An elasticity of 0 removes the
// backward swings.
std::function<Vector3(float)> PunchOffset(Vector3 punch, int vibrato, float elasticity) {
  if (vibrato < 1) vibrato = 1;
  elasticity = Mathf::Clamp01(elasticity);
  return [punch, vibrato, elasticity](float p) {
    // An ease such as OutBack can push progress past 1, where 1 - p would turn negative and flip
    // the swing.
    p = Mathf::Clamp01(p);
    float s = std::sin(Mathf::PI * static_cast<float>(vibrato) * p);
    if (s < 0) s *= elasticity;
    return punch * ((1 - p) * s);
  };
}

std::function<Vector3(float)> ShakeOffset(Vector3 strength, float seconds, int vibrato, std::uint32_t seed) {
  if (vibrato < 1) vibrato = 1;
  // Here vibrato is a rate: 0.5 s at 10 gives 5 slots, and p = 0.37 falls into slot 1. The floor
  // of one slot covers very short, zero and negative lengths.
  float slots = std::max(1.0f, seconds * static_cast<float>(vibrato));
  return [strength, slots, seed](float p) {
    p = Mathf::Clamp01(p);
    // Ends on an exact zero, so the target returns to its base.
    if (p >= 1) return Vector3::zero();
    auto slot = static_cast<std::uint32_t>(p * slots);
    // The random direction holds for a whole slot and jumps at the next, while the factor 1 - p
    // shrinks it continuously.
    Vector3 r{Unit(seed, slot, 0), Unit(seed, slot, 1), Unit(seed, slot, 2)};
    return Vector3::Scale(r, strength) * (1 - p);
  };
}

// Packs a getter, a setter and an end value. Unlike Fixed, it supplies no start value.
template <class T>
std::unique_ptr<detail::ValueDriver<T>> Driver(std::function<T()> get, std::function<void(T)> set, T to) {
  auto d = std::make_unique<detail::ValueDriver<T>>();
  d->get = std::move(get);
  d->set = std::move(set);
  d->to = to;
  return d;
}

std::unique_ptr<OffsetDriver> Offset(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                     std::function<Vector3(float)> offset) {
  auto d = std::make_unique<OffsetDriver>();
  d->get = std::move(get);
  d->set = std::move(set);
  d->offset = std::move(offset);
  return d;
}

// Takes a void pointer so that one check serves the different target types. The factories call it
// first, so a null target throws before a tween is registered.
void RequireTarget(const void* p) {
  if (!p) throw std::invalid_argument("Tween: the target is null");
}

// Serves values that belong to no scene object: the start is known at once, so the getter just
// returns it, hasFrom marks it as given, and the caller's callback acts as the setter.
template <class T>
std::unique_ptr<detail::ValueDriver<T>> Fixed(T from, T to, std::function<void(T)> onValue) {
  auto d = std::make_unique<detail::ValueDriver<T>>();
  d->get = [from] { return from; };
  d->set = std::move(onValue);
  d->from = from;
  d->to = to;
  d->hasFrom = true;
  return d;
}

}  // namespace

Tween Tween::Make(std::unique_ptr<detail::TweenDriver> driver, float seconds, Object* target) {
  // Throws when no engine is running, before anything has been built.
  Engine& e = Engine::Get();
  auto core = std::make_shared<detail::TweenCore>();
  core->driver = std::move(driver);
  core->duration = seconds > 0 ? seconds : 0;  // NaN and negative lengths end at once
  core->createdFrame = e.frameCount();
  Tween t(core);
  // The target is attached before the manager receives the core, so the core is complete when it
  // is registered.
  if (target) t.SetTarget(target);
  TweenManager::Get().Add(core);
  return t;
}

// ---- transform factories ----

Tween Tween::Scale(Transform* t, Vector3 to, float seconds) {
  // The getter and setter keep the raw pointer t. Passing t to Make as the target as well stores
  // its life record in the core, which lets code check that t still exists before using them.
  RequireTarget(t);
  return Make(Driver<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to),
              seconds, t);
}

Tween Tween::Scale(Transform* t, float to, float seconds) { return Scale(t, Vector3{to, to, to}, seconds); }

Tween Tween::LocalMove(Transform* t, Vector3 to, float seconds) {
  RequireTarget(t);
  return Make(
      Driver<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to),
      seconds, t);
}

namespace {
// The member pointer selects the component at compile time. The setter reads the position afresh
// on each call and replaces one component, so tweens on different axes of the same transform can
// run together.
template <float Vector3::*Axis>
std::unique_ptr<detail::ValueDriver<float>> AxisDriver(Transform* t, float to) {
  return Driver<float>([t] { return t->localPosition().*Axis; },
                       [t](float v) {
                         Vector3 p = t->localPosition();
                         p.*Axis = v;
                         t->SetLocalPosition(p);
                       },
                       to);
}
}  // namespace

Tween Tween::LocalMoveX(Transform* t, float to, float seconds) {
  RequireTarget(t);
  return Make(AxisDriver<&Vector3::x>(t, to), seconds, t);
}

Tween Tween::LocalMoveY(Transform* t, float to, float seconds) {
  RequireTarget(t);
  return Make(AxisDriver<&Vector3::y>(t, to), seconds, t);
}

Tween Tween::LocalMoveZ(Transform* t, float to, float seconds) {
  RequireTarget(t);
  return Make(AxisDriver<&Vector3::z>(t, to), seconds, t);
}

// Reads and writes the world position, so the end point is not relative to the parent as it is in
// LocalMove.
Tween Tween::Move(Transform* t, Vector3 worldTo, float seconds) {
  RequireTarget(t);
  return Make(Driver<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, worldTo),
              seconds, t);
}

Tween Tween::Rotate(Transform* t, Vector3 eulerTo, float seconds) {
  RequireTarget(t);
  return Make(Driver<Vector3>([t] { return t->localEulerAngles(); },
                              [t](Vector3 v) { t->SetLocalEulerAngles(v); }, eulerTo),
              seconds, t);
}

Tween Tween::RotateZ(Transform* t, float degreesTo, float seconds) {
  RequireTarget(t);
  // Just the z angle is tweened; x and y are read back on each write, so changes made to them
  // meanwhile are kept.
  return Make(Driver<float>([t] { return t->localEulerAngles().z; },
                            [t](float z) {
                              Vector3 e = t->localEulerAngles();
                              e.z = z;
                              t->SetLocalEulerAngles(e);
                            },
                            degreesTo),
              seconds, t);
}

// PunchOffset already contains the swings and the fade, so progress is set to linear; another ease
// would bunch the swings together in time. SetEase returns a reference to a temporary handle, and
// returning by value copies that handle, which shares the same core.
Tween Tween::PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                     PunchOffset(punch, vibrato, elasticity)),
              seconds, t)
      .SetEase(Ease::Linear);
}

// Writes the whole local position as base plus offset, so while it runs it overrides other changes
// to that position.
Tween Tween::PunchPosition(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                     PunchOffset(punch, vibrato, elasticity)),
              seconds, t)
      .SetEase(Ease::Linear);
}

Tween Tween::PunchRotation(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                     PunchOffset(punch, vibrato, elasticity)),
              seconds, t)
      .SetEase(Ease::Linear);
}

// The length is used twice: as the tween's duration and in ShakeOffset to count the slots. The two
// have to agree for vibrato to mean jitters per second. A given seed repeats the same shake.
Tween Tween::ShakeScale(Transform* t, Vector3 strength, float seconds, int vibrato, std::uint32_t seed) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                     ShakeOffset(strength, seconds, vibrato, seed)),
              seconds, t)
      .SetEase(Ease::Linear);
}

Tween Tween::ShakePosition(Transform* t, Vector3 strength, float seconds, int vibrato, std::uint32_t seed) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                     ShakeOffset(strength, seconds, vibrato, seed)),
              seconds, t)
      .SetEase(Ease::Linear);
}

Tween Tween::ShakeRotation(Transform* t, Vector3 strength, float seconds, int vibrato, std::uint32_t seed) {
  RequireTarget(t);
  return Make(Offset([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                     ShakeOffset(strength, seconds, vibrato, seed)),
              seconds, t)
      .SetEase(Ease::Linear);
}

// ---- UI ----

Tween Tween::AnchorPos(RectTransform* t, Vector2 to, float seconds) {
  RequireTarget(t);
  return Make(Driver<Vector2>([t] { return t->anchoredPosition(); },
                              [t](Vector2 v) { t->SetAnchoredPosition(v); }, to),
              seconds, t);
}

Tween Tween::AnchorPosX(RectTransform* t, float to, float seconds) {
  RequireTarget(t);
  // Takes y from the current position on each write, so this can run beside a tween of y.
  return Make(Driver<float>([t] { return t->anchoredPosition().x; },
                            [t](float x) { t->SetAnchoredPosition({x, t->anchoredPosition().y}); }, to),
              seconds, t);
}

Tween Tween::AnchorPosY(RectTransform* t, float to, float seconds) {
  RequireTarget(t);
  return Make(Driver<float>([t] { return t->anchoredPosition().y; },
                            [t](float y) { t->SetAnchoredPosition({t->anchoredPosition().x, y}); }, to),
              seconds, t);
}

// Writes all channels including alpha, so running it together with Fade on the same graphic makes
// the two compete for alpha.
Tween Tween::ColorTo(Graphic* g, Color to, float seconds) {
  RequireTarget(g);
  return Make(Driver<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to), seconds, g);
}

Tween Tween::Fade(Graphic* g, float alpha, float seconds) {
  RequireTarget(g);
  // Tweens alpha alone and reads the colour again on each write, so a change to the other channels
  // during the fade survives.
  return Make(Driver<float>([g] { return g->color().a; },
                            [g](float a) {
                              Color c = g->color();
                              c.a = a;
                              g->SetColor(c);
                            },
                            alpha),
              seconds, g);
}

Tween Tween::Fade(CanvasGroup* g, float alpha, float seconds) {
  RequireTarget(g);
  return Make(Driver<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha), seconds, g);
}

// ---- plain values ----

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> onValue) {
  // No target is attached here; a caller who wants the tween tied to an object adds one with
  // SetTarget.
  return Make(Fixed<float>(from, to, std::move(onValue)), seconds, nullptr);
}
Tween Tween::Value(Vector2 from, Vector2 to, float seconds, std::function<void(Vector2)> onValue) {
  return Make(Fixed<Vector2>(from, to, std::move(onValue)), seconds, nullptr);
}
Tween Tween::Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onValue) {
  return Make(Fixed<Vector3>(from, to, std::move(onValue)), seconds, nullptr);
}
Tween Tween::Value(Color from, Color to, float seconds, std::function<void(Color)> onValue) {
  return Make(Fixed<Color>(from, to, std::move(onValue)), seconds, nullptr);
}

// A tween of zero length whose whole wait lies in its delay: for 2 seconds the duration is 0 and
// delayLeft is 2, and the function runs from the driver's Begin. A zero, negative or NaN time
// leaves no delay.
Tween Tween::DelayedCall(float seconds, std::function<void()> fn) {
  auto d = std::make_unique<CallDriver>();
  d->fn = std::move(fn);
  Tween t = Make(std::move(d), 0, nullptr);
  t.SetDelay(seconds);
  return t;
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (core_) {
    core_->ease = ease;
    core_->overshoot = overshoot;
    // Drops a curve set through the other overload, so that the ease chosen here applies.
    core_->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (core_) core_->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has begun. Written this way, the comparison also turns NaN into 0.
  if (core_ && !core_->begun) core_->delayLeft = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Brings counts to one form: -5 becomes -1, 0 becomes 1 and 3 stays 3.
    core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetTarget(Object* obj) {
  if (!core_) return *this;
  core_->target = obj;
  // The life record is held separately from the raw pointer, so the core can be asked whether the
  // target is alive without touching the target.
  core_->targetLife = obj ? obj->life() : nullptr;
  // For a component, its game object is stored too, which links the tween to both. A null obj
  // passes through the cast as null, so SetTarget(nullptr) clears all three fields.
  auto* c = dynamic_cast<Component*>(obj);
  core_->targetOwner = c ? static_cast<const Object*>(c->gameObject()) : nullptr;
  return *this;
}

Tween& Tween::From() {
  if (!IsActive() || core_->begun) return *this;
  // The driver's functions hold raw pointers to the target, so MakeFrom must not run after the
  // target has been destroyed.
  if (core_->targetLife && !core_->targetLife->alive) return *this;
  core_->driver->MakeFrom();
  return *this;
}

// The start must have the exact type the driver tweens: a Vector3 start on LocalMoveX, which
// tweens a float, throws, and so does one on a punch or shake, which has no ValueDriver. On a
// tween that has begun or is no longer active the call returns before this check, so a mismatch
// there goes unreported.
template <class T>
Tween& Tween::FromValue(const T& start) {
  if (!IsActive() || core_->begun) return *this;
  auto* d = dynamic_cast<detail::ValueDriver<T>*>(core_->driver.get());
  if (!d) throw std::invalid_argument("Tween::From: the start value's type does not match the tweened value");
  d->from = start;
  d->hasFrom = true;
  return *this;
}

Tween& Tween::From(float start) { return FromValue(start); }
Tween& Tween::From(Vector2 start) { return FromValue(start); }
Tween& Tween::From(Vector3 start) { return FromValue(start); }
Tween& Tween::From(Color start) { return FromValue(start); }

// ---- callbacks ----

Tween& Tween::OnStart(std::function<void()> fn) {
  // Each callback has one place, so setting it again replaces the earlier function.
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

// ---- control ----

void Tween::Kill(bool complete) {
  if (core_) TweenManager::Kill(*core_, complete);
}

void Tween::Pause() {
  // Sets a flag on the shared core, so copies of the handle see the pause, and Play clears it
  // without touching the rest of the state.
  if (core_) core_->paused = true;
}

void Tween::Play() {
  if (core_) core_->paused = false;
}

int Tween::KillTweensOf(const Object* target, bool complete) {
  // Find gives null when this engine has no manager yet or no engine runs; no tween can exist
  // then, so the answer is 0.
  TweenManager* m = TweenManager::Find();
  return m ? m->KillTweensOf(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  TweenManager* m = TweenManager::Find();
  return m ? m->KillAll(complete) : 0;
}

bool Tween::IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Find();
  return m && m->IsTweening(target);
}

int Tween::ActiveCount() {
  TweenManager* m = TweenManager::Find();
  return m ? m->ActiveCount() : 0;
}

}  // namespace engine
