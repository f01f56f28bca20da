#pragma once

#include <memory>
#include <string_view>

#include "engine/runtime/Event.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

// Loads scenes from resources/Scenes/<name>.json. A loaded scene replaces every scene but the
// persistent one: the previous scene's objects are destroyed (their OnDisable and OnDestroy run),
// objects marked DontDestroyOnLoad survive. The new scene's objects awake after the old ones are
// gone, then sceneLoaded is told.
class SceneManager {
 public:
  // Loads in the next frame (at its start, so the new objects start in that frame); the operation
  // is done from then on. Null with a logged error when there is no such scene file or it cannot
  // be parsed. A scene that fails to build leaves the current scene as it was and finishes the
  // operation with the error.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Loads at once (start-up); false with a logged error when it fails.
  static bool LoadScene(std::string_view name);
  static Scene& GetActiveScene();
  // Told after a scene has loaded and its objects are awake.
  static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
