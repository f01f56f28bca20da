/*
 * Runs the frame loop and owns the scenes, the walked behaviour lists and the routines. Step moves
 * the clocks, then runs the systems phase by phase around starts, updates, routines, late updates
 * and destroys. Behaviours carry a rising creation order that keeps the lists sorted; removal only
 * nulls an entry, so indexes stay valid during a walk, and the gaps are closed at the end of the
 * frame. Hooks and systems run inside Guarded, so one that throws is logged and the frame goes on.
 * Engines nest: each remembers the one that was current before it.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine {
namespace {
Engine* current = nullptr;

// A function-local static, so a subsystem that registers during static initialisation finds the
// vector already built.
std::vector<std::function<void(Engine&)>>& Subsystems() {
  static std::vector<std::function<void(Engine&)>> attach;
  return attach;
}
}  // namespace

void Engine::AddSubsystem(std::function<void(Engine&)> attach) { Subsystems().push_back(std::move(attach)); }

void Engine::AddQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }

Engine::Engine() {
  // The destructor puts this one back, so nested engines must be destroyed in reverse order of
  // creation. The new engine becomes current before anything below runs, so that code called from
  // here can already find it.
  previous_ = current;
  current = this;
  Debug::SetMainThread();
  auto main = std::make_unique<Scene>("Main");
  active_ = main.get();
  scenes_.push_back(std::move(main));
  auto persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_ = persistent.get();
  scenes_.push_back(std::move(persistent));
  focusToken_ = Application::focusChanged().Add([this](bool focus) { SetApplicationFocus(focus); });
  // Quitting tells the behaviours first and runs the subsystems' quit work (saving the
  // preferences) last.
  quitHook_ = Application::AddQuitHook([this] {
    Quit();
    for (auto& hook : quitHooks_) hook();
  });
  // Comes last, so subsystems attach to an engine that already has its scenes and its quit hook.
  for (auto& attach : Subsystems()) attach(*this);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Both callbacks capture this, so they are taken out before anything is torn down.
  Application::focusChanged().Remove(focusToken_);
  Application::RemoveQuitHook(quitHook_);
  // Tear every tree down with its hooks while the engine is still current.
  for (auto& s : scenes_) {
    for (auto& r : s->roots_) r->TearDown();
  }
  // Must come before scenes_ is cleared: FinishRoutine writes to the owner's routine count, and
  // destroying a frame runs the destructors of its locals.
  for (auto& r : routines_) FinishRoutine(*r);
  routines_.clear();
  scenes_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  audio_.reset();
  current = previous_;
}

Engine* Engine::Find() { return current; }

Engine& Engine::Get() {
  if (!current) throw std::logic_error("No engine is running");
  return *current;
}

Engine::SystemToken Engine::AddSystem(FramePhase phase, std::function<void(double)> fn) {
  // Tokens start at 1, which leaves 0 free to mean no system.
  systems_.push_back({++lastSystem_, phase, std::move(fn)});
  return lastSystem_;
}

void Engine::RemoveSystem(SystemToken token) {
  std::erase_if(systems_, [token](const System& s) { return s.token == token; });
}

Scene& Engine::activeScene() { return *active_; }
Scene& Engine::persistentScene() { return *persistent_; }

Scene* Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return scenes_.back().get();
}

void Engine::SetActiveScene(Scene* scene) {
  if (scene && scene != persistent_) active_ = scene;
}

// Raising destroyDepth_ keeps the graveyards from being emptied here while an outer destroy is
// still under way; only the outermost level frees them. The scene itself is held in keep until the
// function returns.
void Engine::UnloadScene(Scene* scene) {
  if (!scene || scene == persistent_) return;
  ++destroyDepth_;
  for (std::size_t i = 0; i < scene->roots_.size(); ++i) scene->roots_[i]->TearDown();
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
  std::unique_ptr<Scene> keep;
  if (it != scenes_.end()) {
    keep = std::move(*it);
    scenes_.erase(it);
  }
  if (active_ == scene) {
    active_ = nullptr;
    // No early exit, so the last match wins: with Main, A and B loaded, unloading an active B
    // makes A active.
    for (auto& s : scenes_)
      if (s.get() != persistent_) active_ = s.get();
    if (!active_) {
      // activeScene dereferences active_, so a fresh scene is made when only the persistent one is
      // left.
      scenes_.push_back(std::make_unique<Scene>("Main"));
      active_ = scenes_.back().get();
    }
  }
  if (--destroyDepth_ == 0) {
    graveyard_.clear();
    componentGraveyard_.clear();
  }
}

std::vector<Scene*> Engine::scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::size_t Engine::behaviourCount() const { return behaviours_.items.size() - behaviours_.tombstones; }

// Keeps items, orders and waits parallel and sorted by order. A highest order is appended;
// otherwise the place is searched: with orders 1, 4, 9, an order of 6 goes to index 2. That shifts
// later entries, so it must not happen while the same list is being walked.
void Engine::BehaviourList::Insert(Behaviour* b) {
  if (orders.empty() || orders.back() < b->order_) {
    items.push_back(b);
    orders.push_back(b->order_);
    waits.emplace_back();
    return;
  }
  auto at = std::lower_bound(orders.begin(), orders.end(), b->order_);
  auto i = at - orders.begin();
  items.insert(items.begin() + i, b);
  waits.insert(waits.begin() + i, Wait{});
  orders.insert(at, b->order_);
}

void Engine::BehaviourList::SetWait(const Behaviour* b, Wait wait) {
  std::size_t i = Find(b);
  if (i < items.size()) waits[i] = wait;
}

// Binary search works across gaps because orders keeps their values. The pointer check then
// rejects a gap, and items.size() means not found.
std::size_t Engine::BehaviourList::Find(const Behaviour* b) const {
  auto at = std::lower_bound(orders.begin(), orders.end(), b->order_);
  std::size_t i = static_cast<std::size_t>(at - orders.begin());
  return i < items.size() && items[i] == b ? i : items.size();
}

bool Engine::BehaviourList::Holds(const Behaviour* b) const { return Find(b) < items.size(); }

void Engine::BehaviourList::Remove(const Behaviour* b) {
  std::size_t i = Find(b);
  // A second Remove finds nothing, so a gap is never counted twice.
  if (i == items.size()) return;
  items[i] = nullptr;
  ++tombstones;
}

void Engine::BehaviourList::Compact() {
  // Needs at least 64 gaps making up at least a quarter of the list: 100 gaps in 500 entries stay,
  // 100 in 400 are closed. The order of the survivors does not change.
  if (tombstones < 64 || tombstones * 4 < items.size()) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < items.size(); ++r) {
    if (!items[r]) continue;
    items[w] = items[r];
    waits[w] = waits[r];
    orders[w++] = orders[r];
  }
  items.resize(w);
  waits.resize(w);
  orders.resize(w);
  tombstones = 0;
}

void Engine::Register(Behaviour* b) {
  b->wantsUpdate_ = b->WantsUpdate();
  // Set before Insert, which sorts by it. Being the highest so far, it takes the append path.
  b->order_ = ++lastOrder_;
  behaviours_.Insert(b);
}

bool Engine::WalksUpdate(const Behaviour* b) const { return b && updaters_.Holds(b); }
bool Engine::WalksLateUpdate(const Behaviour* b) const { return b && lateUpdaters_.Holds(b); }

void Engine::Unregister(Behaviour* b) {
  behaviours_.Remove(b);
  updaters_.Remove(b);
  lateUpdaters_.Remove(b);
  std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
}

void Engine::QueueStart(Behaviour* b) { startQueue_.push_back(b); }

// The life token is kept beside the raw pointer so RunDestroys can tell whether the object still
// exists before touching it.
void Engine::QueueDestroy(Object* obj) { pendingDestroy_.push_back({obj, obj->life()}); }

void Engine::QueueDestroy(Object* obj, double delaySeconds) {
  // Due in scaled time, so a time scale of 0 holds the destroy back.
  delayedDestroy_.push_back({obj, obj->life(), time_ + delaySeconds});
}

void Engine::SetApplicationFocus(bool focus) {
  // The count is fixed up front, so behaviours created by these hooks are not told. Indexing is
  // needed because such a creation may reallocate the list.
  std::size_t n = behaviours_.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_.items[i];
    if (b && b->isActiveAndEnabled()) Guarded([&] { b->OnApplicationFocus(focus); });
  }
}

bool Engine::quitRequested() const { return quitRequested_ || Application::isQuitRequested(); }

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before any callback, so a handler that calls Quit again returns at once.
  quitRequested_ = true;
  Guarded([&] { quitting_.Invoke(); });
  std::size_t n = behaviours_.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_.items[i];
    if (b && b->isActiveAndEnabled()) Guarded([&] { b->OnApplicationQuit(); });
  }
}

// ---- the frame ----

void Engine::Step(double dt) {
  // With the time scale also kept at 0 or above, neither clock can run backwards.
  if (dt < 0) dt = 0;
  Debug::Flush();
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(dt);
  // A dt of 0.02 at a time scale of 0.5 gives a deltaTime of 0.01, while the unscaled clock moves
  // by 0.02. Systems are handed the unscaled dt.
  deltaTime_ = static_cast<float>(dt * timeScale_);
  time_ += dt * timeScale_;
  unscaledTime_ += dt;

  RunSystems(FramePhase::Web, dt);
  RunSystems(FramePhase::Audio, dt);
  RunSystems(FramePhase::Input, dt);
  RunStarts();
  RunHook(updaters_, Behaviour::kDefaultUpdate, &Behaviour::Update);
  RunRoutines();
  RunSystems(FramePhase::Animate, dt);
  RunHook(lateUpdaters_, Behaviour::kDefaultLateUpdate, &Behaviour::LateUpdate);
  RunDestroys();
  RunSystems(FramePhase::Render, dt);
  // No list is being walked at this point, so indexes may change.
  CompactBehaviours();
}

void Engine::RunSystems(FramePhase phase, double dt) {
  // The size is read afresh each turn, so a system added to this phase by another one still runs
  // in this pass.
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase) continue;
    auto fn = systems_[i].fn;  // a system may remove itself
    Guarded([&] { fn(dt); });
  }
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Behaviour*> due;
  // Behaviours queued by a Start land in the emptied queue and wait for the next frame. One that
  // is inactive now is dropped and needs another QueueStart.
  due.swap(startQueue_);
  for (Behaviour* b : due) {
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    // Joins the walks before Start, which may destroy it (that takes it out again).
    if (b->wantsUpdate_) {
      // Joining first also lets a SkipUpdateUntilChanged call made inside Start find its entry.
      updaters_.Insert(b);
      lateUpdaters_.Insert(b);
    }
    Guarded([&] { b->Start(); });
  }
}

// A behaviour whose hook is the empty default leaves that walk: the mark is read before the
// call, as a hook may destroy its own behaviour. Removing leaves a gap, so the walk may go on.
void Engine::RunHook(BehaviourList& list, unsigned char defaultMark, void (Behaviour::*hook)()) {
  std::size_t n = list.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list.items[i];
    if (!b) continue;
    // If seen is 7, the hook is skipped while the counter reads 7. Once it differs, the hook runs
    // each frame until a new wait is set. The null check above comes first, so a removed
    // behaviour's counter is not read.
    if (const BehaviourList::Wait& w = list.waits[i]; w.counter && *w.counter == w.seen) continue;
    if (b->defaultHooks_ & defaultMark) {
      list.Remove(b);
      continue;
    }
    if (!b->started_ || !b->isActiveAndEnabled()) continue;
    Guarded([&] { (b->*hook)(); });
  }
}

void Engine::RunDestroys() {
  if (!delayedDestroy_.empty()) {
    // The same allowance for summed frame times as the routines' waits.
    std::erase_if(delayedDestroy_, [this](const PendingDestroy& p) {
      // Delayed entries are handled before the loop below, so whatever Destroy queues for them is
      // dealt with in this same pass.
      if (!p.life->alive) return true;
      if (time_ + 1e-6 < p.due) return false;
      Destroy(p.obj);
      return true;
    });
  }
  // Destroys queued by hooks that run here are handled in the same pass.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    // Copied, because hooks run by DestroyImmediate may grow the vector. The alive check makes an
    // object queued twice be destroyed once.
    PendingDestroy p = pendingDestroy_[i];
    if (p.life->alive) DestroyImmediate(p.obj);
  }
  pendingDestroy_.clear();
}

void Engine::CompactBehaviours() {
  behaviours_.Compact();
  updaters_.Compact();
  lateUpdaters_.Compact();
}

void Behaviour::SkipUpdateUntilChanged(const std::uint64_t* counter) {
  // Affects Update only, and does nothing before the behaviour has joined the walk. The counter
  // must outlive the wait, as RunHook reads it every frame; a null one means no wait, which is how
  // ResumeUpdate works.
  if (Engine* e = Engine::Find()) e->updaters_.SetWait(this, {counter, counter ? *counter : 0});
}

void Behaviour::ResumeUpdate() { SkipUpdateUntilChanged(nullptr); }

// ---- routines ----

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
  // Takes over the coroutine frame, which FinishRoutine later destroys. The body runs at once up
  // to its first suspension, so the returned handle may already be finished.
  auto h = routine.Release(Routine::StartKey());
  if (!h) return {};
  auto s = std::make_shared<detail::RoutineState>();
  s->id = ++lastRoutineId_;
  s->owner = owner;
  s->root = h;
  s->leaf = h;
  h.promise().state = s.get();
  // Listed before it runs, so StopRoutinesOf can find it even when called from the routine's own
  // body.
  routines_.push_back(s);
  ++owner->routineCount_;
  RunRoutine(s);
  return RoutineHandle(s);
}

void Engine::RunRoutine(const std::shared_ptr<detail::RoutineState>& s) {
  // While this is set, StopRoutine only marks the routine, since destroying a coroutine that is
  // executing is undefined. The check after the resume then finishes it.
  s->running = true;
  s->wait.kind = detail::RoutineWait::Kind::None;
  s->leaf.resume();
  s->running = false;
  if (s->stopped || s->finished) FinishRoutine(*s);
}

void Engine::FinishRoutine(detail::RoutineState& s) {
  if (!s.root) {
    s.finished = true;
    return;
  }
  auto root = s.root;
  // Handles, flag and count are settled before the frame is destroyed, so a destructor in it that
  // stops this routine again finds it finished.
  s.root = {};
  s.leaf = {};
  s.finished = true;
  if (s.owner && s.owner->routineCount_ > 0) --s.owner->routineCount_;
  // Destroying the frame releases whatever the routine holds (a web request included).
  root.destroy();
}

void Engine::StopRoutine(const std::shared_ptr<detail::RoutineState>& s) {
  if (!s || s->finished) return;
  s->stopped = true;
  if (!s->running) FinishRoutine(*s);
}

void Engine::StopRoutinesOf(Behaviour* owner) {
  for (std::size_t i = 0; i < routines_.size() && owner->routineCount_ > 0; ++i) {
    // Holds a shared copy, as destroying a frame may run code that changes the vector.
    auto s = routines_[i];
    if (s->owner == owner && !s->finished) StopRoutine(s);
  }
}

bool Engine::RoutineReady(detail::RoutineState& s) {
  using Kind = detail::RoutineWait::Kind;
  auto& w = s.wait;
  // A wait recorded in frame 10 is not examined until frame 11, even if its condition already
  // holds.
  if (frameCount_ <= w.frame && w.kind != Kind::None) return false;
  switch (w.kind) {
    case Kind::None:
    case Kind::NextFrame: return true;
    // Sums of frame times drift below exact values (15 × 1/60 < 0.25), so allow a microsecond.
    case Kind::ScaledTime: return time_ + 1e-6 >= w.until;
    case Kind::RealTime: return unscaledTime_ + 1e-6 >= w.until;
    case Kind::Until:
    case Kind::While:
    case Kind::Poll: {
      bool value = false;
      try {
        value = w.kind == Kind::Poll ? w.ready(w.context) : w.predicate();
      } catch (...) {
        Debug::LogException(std::current_exception());
        // A condition that throws ends its routine. RunRoutines must therefore look at stopped
        // again after a false result.
        s.stopped = true;
        return false;
      }
      return w.kind == Kind::While ? !value : value;
    }
  }
  return false;
}

void Engine::RunRoutines() {
  // Routines started during this walk have already run to their first suspension, so they are left
  // for the next frame.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->finished) continue;
    if (s->stopped) {
      if (!s->running) FinishRoutine(*s);
      continue;
    }
    if (!RoutineReady(*s)) {
      if (s->stopped && !s->running) FinishRoutine(*s);
      continue;
    }
    RunRoutine(s);
  }
  // Finished entries are erased only after the walk, which keeps its indexes valid.
  std::erase_if(routines_, [](const std::shared_ptr<detail::RoutineState>& s) { return s->finished; });
}

}  // namespace engine
