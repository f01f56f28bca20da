#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

// How a tween with several loops plays each further cycle.
enum class LoopType {
  Restart,  // from the start again
  Yoyo,     // back and forth; the way back is the way out played in reverse
};

namespace detail {

// Reads and writes the tweened property; made by the factories of Tween.
struct TweenDriver {
  virtual ~TweenDriver() = default;
  // Takes the start value, once, when the tween begins (after its delay).
  virtual void Begin() = 0;
  // Writes the value at eased progress p (0 start, 1 end; may pass either end).
  virtual void Apply(float p) = 0;
  // Turns "current to end" into "end to current" and writes the new start at once.
  virtual void MakeFrom() {}
};

struct TweenCore {
  std::unique_ptr<TweenDriver> driver;
  // The object the tween animates: it stops, silently, once this is destroyed.
  std::shared_ptr<LifeToken> targetLife;
  const Object* target = nullptr;
  const Object* targetOwner = nullptr;  // the game object of a component target

  double duration = 0;
  double delayLeft = 0;
  double elapsed = 0;  // within the current cycle
  int loops = 1;       // cycles in all; -1 repeats until killed
  int cycle = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = Easing::kBackOvershoot;
  std::function<float(float)> curve;  // a custom ease, used instead of ease when set

  bool unscaled = false;
  bool paused = false;
  bool begun = false;
  bool done = false;
  bool completed = false;
  std::uint64_t createdFrame = 0;

  Action<> onStart, onUpdate, onStepComplete, onComplete;
};

template <class T>
T TweenLerp(const T& a, const T& b, float p) {
  return a + (b - a) * p;
}
inline Color TweenLerp(const Color& a, const Color& b, float p) { return Color::Lerp(a, b, p); }

// A property of type T read and written through two functions.
template <class T>
struct ValueDriver final : TweenDriver {
  std::function<T()> get;
  std::function<void(T)> set;
  T from{}, to{};
  bool hasFrom = false;

  void Begin() override {
    if (!hasFrom) from = get();
  }
  void Apply(float p) override { set(TweenLerp(from, to, p)); }
  void MakeFrom() override {
    from = to;
    to = get();
    hasFrom = true;
    set(from);
  }
};

}  // namespace detail

// A running animation of one value over time, stepped once per frame in the engine's animate
// phase. Tween is a cheap handle: copies refer to the same tween, and a default one refers to
// none. Factories start the tween at once; its clock starts at the frame time it was made, so a
// 0.25 s tween made in a frame ends 0.25 s of frame time later.
//
//   Tween::Scale(window, 0.0f, 0.25f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//
// The start value is read when the tween begins (after its delay) unless one is given. The
// default curve is Ease::OutQuad. Scaled frame time drives it unless SetUnscaledTime(true).
class Tween {
 public:
  Tween() = default;

  // ---- factories: properties of a transform (local space, euler angles in degrees) ----
  static Tween Scale(Transform* t, Vector3 to, float seconds);
  static Tween Scale(Transform* t, float to, float seconds);  // the same on all three axes
  static Tween LocalMove(Transform* t, Vector3 to, float seconds);
  static Tween LocalMoveX(Transform* t, float to, float seconds);
  static Tween LocalMoveY(Transform* t, float to, float seconds);
  static Tween LocalMoveZ(Transform* t, float to, float seconds);
  static Tween Move(Transform* t, Vector3 worldTo, float seconds);
  static Tween Rotate(Transform* t, Vector3 eulerTo, float seconds);
  static Tween RotateZ(Transform* t, float degreesTo, float seconds);

  // Swings the property out by `punch` and back, `vibrato` half-swings of shrinking size, ending
  // where it began. elasticity 1 swings as far back past the start as out, 0 never past it.
  static Tween PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  static Tween PunchPosition(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform* t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  // Jitters the property by up to `strength` on each axis, `vibrato` new offsets per second,
  // fading out and ending where it began. The same seed gives the same jitter.
  static Tween ShakeScale(Transform* t, Vector3 strength, float seconds, int vibrato = 10, std::uint32_t seed = 1);
  static Tween ShakePosition(Transform* t, Vector3 strength, float seconds, int vibrato = 10, std::uint32_t seed = 1);
  static Tween ShakeRotation(Transform* t, Vector3 strength, float seconds, int vibrato = 10, std::uint32_t seed = 1);

  // ---- factories: UI ----
  static Tween AnchorPos(RectTransform* t, Vector2 to, float seconds);
  static Tween AnchorPosX(RectTransform* t, float to, float seconds);
  static Tween AnchorPosY(RectTransform* t, float to, float seconds);
  static Tween ColorTo(Graphic* g, Color to, float seconds);
  // The alpha of a graphic's colour, or of a canvas group (which fades everything below it).
  static Tween Fade(Graphic* g, float alpha, float seconds);
  static Tween Fade(CanvasGroup* g, float alpha, float seconds);

  // ---- factories: plain values ----
  // Any property through a getter and a setter; SetTarget ties it to an object's life.
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T to, float seconds) {
    auto d = std::make_unique<detail::ValueDriver<T>>();
    d->get = std::move(getter);
    d->set = std::move(setter);
    d->to = to;
    return Make(std::move(d), seconds, nullptr);
  }
  // A number from `from` to `to`, handed to onValue every frame.
  static Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);
  static Tween Value(Vector2 from, Vector2 to, float seconds, std::function<void(Vector2)> onValue);
  static Tween Value(Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onValue);
  static Tween Value(Color from, Color to, float seconds, std::function<void(Color)> onValue);
  // Calls fn once after `seconds` (a tween with nothing to animate).
  static Tween DelayedCall(float seconds, std::function<void()> fn);

  // ---- settings (chainable; meant right after the factory) ----
  Tween& SetEase(Ease ease, float overshoot = Easing::kBackOvershoot);
  // A custom curve mapping progress 0..1 to eased progress.
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops: cycles in all (1 plays once); -1 repeats until the tween is killed.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUnscaledTime(bool unscaled = true);
  // Ties the tween to obj: it stops silently once obj is destroyed, and KillTweensOf(obj)
  // reaches it. Factories of a transform set this themselves.
  Tween& SetTarget(Object* obj);
  // Plays from the given end value to the value the property has now, writing that start at
  // once.
  Tween& From();
  // Plays from this value instead of the one the property has when the tween begins.
  Tween& From(float start);
  Tween& From(Vector2 start);
  Tween& From(Vector3 start);
  Tween& From(Color start);

  // ---- callbacks (each replaces an earlier one; exceptions are logged, never thrown) ----
  Tween& OnStart(std::function<void()> fn);         // once, when it begins after its delay
  Tween& OnUpdate(std::function<void()> fn);        // each frame it wrote a value
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of every cycle
  Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last cycle

  // ---- control ----
  // Stops the tween where it is, or with complete, writes its end value and calls OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // Still running (paused or waiting out its delay included).
  bool IsActive() const { return core_ && !core_->done; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  bool IsComplete() const { return core_ && core_->completed; }
  // Seconds played in the current cycle, and cycles finished.
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0; }
  int CompletedLoops() const { return core_ ? core_->cycle : 0; }
  float Duration() const { return core_ ? static_cast<float>(core_->duration) : 0; }
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return core_ == o.core_; }

  // ---- all tweens of the running engine ----
  // Kills the tweens of target (an object's tweens include those of its components). Returns
  // how many were running.
  static int KillTweensOf(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static int ActiveCount();

 private:
  friend class TweenManager;
  explicit Tween(std::shared_ptr<detail::TweenCore> c) : core_(std::move(c)) {}
  static Tween Make(std::unique_ptr<detail::TweenDriver> driver, float seconds, Object* target);
  template <class T>
  Tween& FromValue(const T& start);

  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
