/*
 * Loads scene files into the engine, at once or queued for a later frame. Both ways get a checked
 * handle from SceneFile and end in LoaderState::Load, which builds the new scene beside the old
 * ones, unloads those only after the build has succeeded, then activates the new roots and tells
 * the listeners. Queue and event live in a LoaderState held by a system of the engine, and State()
 * makes a new one when the engine is another.
 */
#include "engine/scene/SceneManager.h"

#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateBuilder.h"

namespace engine {

namespace {

// Per engine: the engine's system owns it, so it goes with its engine.
struct LoaderState {
  struct Request {
    std::string name;
    TemplateHandle scene;
    std::shared_ptr<AsyncOperation> op;
    std::uint64_t frame;
  };

  Engine* engine = nullptr;
  std::vector<Request> queue;
  Event<Scene&> loaded;

  void RunDue() {
    if (queue.empty()) return;
    // Due requests leave the queue before any is run, because Load can run hooks and listeners
    // that call LoadSceneAsync and so change the queue during the walk.
    std::vector<Request> due;
    for (auto it = queue.begin(); it != queue.end();) {
      // A request queued in frame 10 waits while the count is 10 and runs once it is 11.
      if (it->frame < engine->frameCount()) {
        due.push_back(std::move(*it));
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& r : due) r.op->Finish(Load(r.name, *r.scene));
  }

  // Empty on success, else the error (already logged).
  std::string Load(const std::string& name, const Template& file) {
    Engine& e = *engine;
    Scene* previous = &e.activeScene();
    Scene* scene = e.CreateScene(name);
    // Build(nullptr) puts objects into the active scene, so the new scene must be active first;
    // the catch below switches back before unloading it.
    e.SetActiveScene(scene);
    TemplateBuilder builder(file);
    try {
      builder.Build(nullptr);
    } catch (const std::exception& ex) {
      e.SetActiveScene(previous);
      e.UnloadScene(scene);
      Debug::LogError(std::string("LoadScene '") + name + "': " + ex.what());
      return ex.what();
    }
    for (Scene* s : e.scenes())
      if (s != scene && s != &e.persistentScene()) e.UnloadScene(s);
    // Hooks run while the old scenes go may have changed the active scene; the new objects must
    // awake with their own scene active.
    e.SetActiveScene(scene);
    builder.ActivateRoots();
    Guarded([&] { loaded.Invoke(*scene); });
    return {};
  }
};

// Weak, so that this global does not keep the state alive once the engine has dropped the system
// lambda that owns it.
std::weak_ptr<LoaderState> currentState;

std::shared_ptr<LoaderState> State() {
  Engine& engine = Engine::Get();
  if (auto s = currentState.lock(); s && s->engine == &engine) return s;
  auto s = std::make_shared<LoaderState>();
  s->engine = &engine;
  engine.AddSystem(FramePhase::Web, [s](double) { s->RunDue(); });
  currentState = s;
  return s;
}

TemplateHandle SceneFile(std::string_view name) {
  if (!Resources::IsValidPath(name)) {
    Debug::LogError("LoadScene: '" + std::string(name) + "' is not a valid scene name");
    return nullptr;
  }
  TemplateHandle t = Resources::Load("Scenes/" + std::string(name));
  if (!t) {
    Debug::LogError("LoadScene: scene '" + std::string(name) + "' cannot be loaded");
    return nullptr;
  }
  if (t->kind() != Template::Kind::Scene) {
    Debug::LogError("LoadScene: " + t->file() + " is a template, not a scene");
    return nullptr;
  }
  return t;
}

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  TemplateHandle file = SceneFile(name);
  if (!file) return nullptr;
  auto state = State();
  auto op = std::make_shared<AsyncOperation>();
  // The request holds its own handle, so the template outlives a ClearCache or SetRoot made before
  // the load runs.
  state->queue.push_back({std::string(name), std::move(file), op, state->engine->frameCount()});
  return op;
}

bool SceneManager::LoadScene(std::string_view name) {
  TemplateHandle file = SceneFile(name);
  if (!file) return false;
  // Load returns the error text, so an empty string means success.
  return State()->Load(std::string(name), *file).empty();
}

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

Event<Scene&>& SceneManager::sceneLoaded() { return State()->loaded; }

}  // namespace engine
