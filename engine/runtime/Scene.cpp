#include "engine/runtime/Scene.h"

#include "engine/runtime/GameObject.h"

namespace engine {

Scene::~Scene() {
  // Roots are torn down (hooks run) by the engine before a scene goes; what is left here only
  // needs its memory back.
  roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

}  // namespace engine
