#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

// Something attached to a game object. Its object owns it.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // The registered type name, as templates name it; set when the type is registered.
  virtual const char* TypeName() const { return "Component"; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

// A component with a lifecycle: the engine calls its hooks as its object is activated, updated
// and destroyed, and it owns the routines it starts.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Runs the routine synchronously up to its first wait; it is stopped when this object is
  // deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationQuit() {}

  // Whether this type has Update / LateUpdate work; the frame loop skips the others.
  virtual bool WantsUpdate() const { return true; }

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);
  void RunAwake();
  void RunEnable();
  void RunDisable();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool wantsUpdate_ = true;  // WantsUpdate(), read once when the behaviour is added
  std::size_t listSlot_ = static_cast<std::size_t>(-1);
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
  std::size_t routineCount_ = 0;
};

}  // namespace engine
