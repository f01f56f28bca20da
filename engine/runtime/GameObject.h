#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace engine {

class Scene;

// A node of the scene tree. Its parent (or, for a root, its scene) owns it; it owns its
// children and its components. The first component is always its transform.
class GameObject : public Object {
 public:
  // A new active object under parent, or a root of the active scene when parent is null.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // The same, with a transform of type T (for example a rect transform).
  template <class T>
  static GameObject* CreateWith(std::string name, GameObject* parent = nullptr);

  ~GameObject() override;

  std::string name;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Changes whenever a child is added, removed, moved among its siblings, destroyed, or shown or
  // hidden, so watchers of the children can skip looking when it has not changed.
  std::uint64_t childrenVersion() const { return childrenVersion_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves this object under parent (a root of its scene when null).
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* other) const;

  // A descendant by a path of child names separated by "/" ("a/b"); null when absent.
  GameObject* Find(std::string_view path) const;
  // An active object anywhere by name, or by path from a root ("root/a/b").
  static GameObject* FindInScenes(std::string_view nameOrPath);
  // "root/child/grandchild".
  std::string GetPath() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds an already made component (as the template loader does).
  Component* AddComponentObject(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added, removed or replaced: caches of the list compare it.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // Replaces the transform with one of type T, keeping its local values. Only for fresh objects.
  template <class T>
  T* ReplaceTransform() {
    auto t = std::make_unique<T>();
    T* raw = t.get();
    SwapTransform(std::move(t));
    return raw;
  }

  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  friend class Behaviour;
  friend class Transform;
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject*);

  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Component> c);
  void SwapTransform(std::unique_ptr<Transform> t);
  void NotifyHierarchyChanged();
  // Counts a change to the list of children or to a child's own activity and tells the transform.
  void ChildrenChanged();
  // Activation walks: awake and enable, or disable and stop routines.
  void Activate();
  // Activate, then tell the transform of the subtree's root (once for the whole subtree).
  void ActivateAndNotify();
  void Deactivate();
  // Runs OnDisable / OnDestroy over the subtree and marks everything destroyed.
  void TearDown();
  std::unique_ptr<GameObject> DetachFromOwner();
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  bool activeSelf_ = true;
  std::uint64_t childrenVersion_ = 0;
  std::uint64_t componentsVersion_ = 0;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object or a component at the end of the frame (children included).
void Destroy(Object* obj);
template <class T> void Destroy(const Ref<T>& r) { Destroy(static_cast<Object*>(r.get())); }
// Destroys at the end of the first frame at least `seconds` of scaled time from now (at once,
// as Destroy, for 0 or less). Nothing happens when the object is gone by then.
void Destroy(Object* obj, float seconds);
// Destroys at once. Never call it on an object whose hook is running further up the stack.
void DestroyImmediate(Object* obj);
// Moves a root object (or the root of obj's tree) into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

template <class T>
GameObject* GameObject::CreateWith(std::string n, GameObject* parent) {
  GameObject* go = Create(std::move(n), parent);
  go->ReplaceTransform<T>();
  return go;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (auto& child : children_) {
    if (!child->IsAlive()) continue;
    if (!includeInactive && !child->activeSelf_) continue;
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (auto* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
