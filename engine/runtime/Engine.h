#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Object.h"

namespace engine {

class AudioSystem;
class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

// Where a system's per-frame work runs within Engine::Step. The frame runs them in this order:
// Web, Audio, Input, (Start, Update, routines), Animate, (LateUpdate, destroys), Render.
enum class FramePhase {
  Web,      // poll web transfers
  Input,    // deliver input events
  Animate,  // step tweens and animators (after routines, before LateUpdate)
  Render,   // draw, when a window is attached
  Audio,    // advance audio, between Web and Input (listed last: values are not frame order)
};

// The engine: scenes, the behaviours and routines it drives, and the frame loop.
// One engine is current at a time; tests make a fresh one per test.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; null when there is none.
  static Engine* Find();
  // The current engine; throws when there is none.
  static Engine& Get();

  // One frame: advance time by dt seconds, poll web, advance audio, deliver input, Start,
  // Update, resume routines, animate, LateUpdate, run deferred destroys, render.
  void Step(double dt);

  // Per-frame work of a system, run in its phase in the order added.
  using SystemToken = std::uint64_t;
  SystemToken AddSystem(FramePhase phase, std::function<void(double dt)> fn);
  void RemoveSystem(SystemToken token);

  // Work a subsystem (web, preferences, ...) adds to every engine made from now on: its frame
  // work through AddSystem, its quit work through AddQuitHook. A subsystem calls it once when
  // its code is loaded, so the frame loop names none of them and a program without one runs
  // none of its work.
  static void AddSubsystem(std::function<void(Engine&)> attach);
  // Runs when the application quits, after every behaviour has had OnApplicationQuit.
  void AddQuitHook(std::function<void()> hook);

  Scene& activeScene();
  Scene& persistentScene();
  Scene* CreateScene(std::string name);
  void SetActiveScene(Scene* scene);
  // Destroys the scene's objects at once and removes it.
  void UnloadScene(Scene* scene);
  std::vector<Scene*> scenes() const;

  // Tells every live behaviour about a focus change (OnApplicationFocus).
  void SetApplicationFocus(bool focus);
  // Runs OnApplicationQuit on every behaviour once and marks the loop to end.
  void Quit();
  bool quitRequested() const;
  Event<>& quitting() { return quitting_; }

  // Frame clock.
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const { return frameCount_; }

  // The audio of this engine; a virtual (headless) one is made on first use when none was set.
  // Defined with the audio system, which adds its own frame work when it is set.
  AudioSystem& audio();
  void SetAudio(std::unique_ptr<AudioSystem> audio);

  // Counts changes to what objects take from the objects above them, in every engine: moves to
  // another parent (and changes of a transform's kind), counted here, which tell nothing to what
  // hangs below, and changes of inherited settings, which their owners (canvas groups) count here.
  static std::uint64_t& inheritedEpoch() { return inheritedEpoch_; }

  std::size_t behaviourCount() const;
  // Whether the frame walks the behaviour for Update / LateUpdate: one joins at its Start and
  // leaves a walk once that hook's empty default has run. For tests.
  bool WalksUpdate(const Behaviour* b) const;
  bool WalksLateUpdate(const Behaviour* b) const;
  std::size_t routineCount() const { return routines_.size(); }

 private:
  friend class Behaviour;
  friend class GameObject;
  friend void Destroy(Object*);
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);

  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void QueueStart(Behaviour* b);
  void QueueDestroy(Object* obj);
  void QueueDestroy(Object* obj, double delaySeconds);
  RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(const std::shared_ptr<detail::RoutineState>& s);
  void StopRoutinesOf(Behaviour* owner);
  void RunRoutine(const std::shared_ptr<detail::RoutineState>& s);
  void FinishRoutine(detail::RoutineState& s);
  bool RoutineReady(detail::RoutineState& s);

  void RunSystems(FramePhase phase, double dt);
  void RunStarts();
  struct BehaviourList;
  void RunHook(BehaviourList& list, unsigned char defaultMark, void (Behaviour::*hook)());
  void RunRoutines();
  void RunDestroys();
  void CompactBehaviours();

  struct System {
    SystemToken token;
    FramePhase phase;
    std::function<void(double)> fn;
  };
  struct PendingDestroy {
    Object* obj;
    std::shared_ptr<LifeToken> life;
    double due = 0;  // scaled time, for a delayed one
  };

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  // Behaviours in creation order, null where one was removed until the list is compacted.
  struct BehaviourList {
    std::vector<Behaviour*> items;
    std::vector<std::uint64_t> orders;  // each one's creation order, kept for the gaps too
    // A behaviour's hook is skipped while *counter still reads seen (Behaviour::SkipUpdateUntilChanged).
    struct Wait {
      const std::uint64_t* counter = nullptr;
      std::uint64_t seen = 0;
    };
    std::vector<Wait> waits;
    std::size_t tombstones = 0;
    // In its place by creation order; most come last.
    void Insert(Behaviour* b);
    void Remove(const Behaviour* b);
    bool Holds(const Behaviour* b) const;
    void SetWait(const Behaviour* b, Wait wait);
    // Closes the gaps once they are many; never while the list is walked.
    void Compact();

   private:
    std::size_t Find(const Behaviour* b) const;
  };
  BehaviourList behaviours_;
  // The started ones that may have Update / LateUpdate work: most UI parts have none, and many
  // never start (parts of objects that stay inactive).
  BehaviourList updaters_;
  BehaviourList lateUpdaters_;
  std::uint64_t lastOrder_ = 0;
  std::vector<Behaviour*> startQueue_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<PendingDestroy> delayedDestroy_;
  std::vector<System> systems_;
  inline static std::uint64_t inheritedEpoch_ = 1;
  SystemToken lastSystem_ = 0;
  std::uint64_t lastRoutineId_ = 0;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
  Event<> quitting_;
  Engine* previous_ = nullptr;
  std::shared_ptr<AudioSystem> audio_;  // shared: the engine does not see the type
  SystemToken audioSystem_ = 0;
  std::vector<std::function<void()>> quitHooks_;
  Event<bool>::Token focusToken_ = 0;
  Event<>::Token quitHook_ = 0;
  int destroyDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
};

}  // namespace engine
