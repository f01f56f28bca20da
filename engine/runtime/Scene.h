/*
 * Owns a named set of root objects through unique_ptr and cannot be copied. Outside code reads the
 * list; GameObject, Engine and the befriended functions can change it directly.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Object;

// A set of root objects loaded and unloaded together.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Leaves out roots that are no longer alive, so it may return fewer entries than roots() holds.
  std::vector<GameObject*> GetRootGameObjects() const;
  bool isLoaded() const { return loaded_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool loaded_ = true;
};

}  // namespace engine
