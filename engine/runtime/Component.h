#pragma once

#include <cstdint>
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
  // The default bodies mark that the type has no such work, and the frame loop stops walking it
  // for that hook. So an override must never call Behaviour::Update() or
  // Behaviour::LateUpdate() itself: the behaviour would drop out of the walk.
  virtual void Update() { defaultHooks_ |= kDefaultUpdate; }
  virtual void LateUpdate() { defaultHooks_ |= kDefaultLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationQuit() {}

  // Lets the frame loop skip Update, without reading this behaviour, until *counter changes (a
  // steady frame then costs nothing per behaviour). Whoever gives it work before that calls
  // ResumeUpdate.
  void SkipUpdateUntilChanged(const std::uint64_t* counter);
  void ResumeUpdate();

  // Whether this type has Update / LateUpdate work; the frame loop skips the others. Not needed
  // for a type that overrides neither: it leaves the walk after its first frame.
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
  static constexpr unsigned char kDefaultUpdate = 1, kDefaultLateUpdate = 2;
  unsigned char defaultHooks_ = 0;  // which default (empty) hooks have run
  std::uint64_t order_ = 0;  // creation order, given when the engine registers it
  std::size_t routineCount_ = 0;
};

}  // namespace engine
