/*
 * Builds, reshapes and tears down the tree of game objects and drives the hooks of the behaviours
 * in it. Each object sits in one owning list, its parent's or its scene's roots, so a move takes
 * it out of one list and pushes it into another. Activity flows down the same tree: Activate and
 * Deactivate walk it, and the Run methods set their flag before they call the hook. Because hooks
 * may change the tree or the object itself, the code rereads its flags after them. Destruction
 * runs hooks first, marks handles dead next and frees memory last.
 */
#include "engine/runtime/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Children and components go with their object; handles already read null (TearDown).
  MarkDestroyed();
  // Children go first, so their destructors run while this object's components, its transform
  // included, still exist.
  children_.clear();
  components_.clear();
  ++componentsVersion_;
}

GameObject* GameObject::Create(std::string n, GameObject* parent) {
  Engine& engine = Engine::Get();
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<GameObject> go(new GameObject(std::move(n)));
  GameObject* raw = go.get();
  auto t = std::make_unique<Transform>();
  t->gameObject_ = raw;
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  if (parent) {
    raw->parent_ = parent;
    // Under an inactive parent the new object starts inactive although activeSelf_ is true.
    // Behaviours added to it then wait for Activate before they awake.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(go));
    parent->ChildrenChanged();
    parent->NotifyHierarchyChanged();
  } else {
    Scene& scene = engine.activeScene();
    raw->scene_ = &scene;
    raw->activeInHierarchy_ = true;
    scene.roots_.push_back(std::move(go));
  }
  return raw;
}

Scene* GameObject::scene() const {
  // Only a root carries scene_, so moving a root to another scene needs no update in its
  // descendants.
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (parent_) parent_->ChildrenChanged();
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // Under an inactive parent only the flag changes. The hooks run later, when Activate comes down
  // from the parent and reads activeSelf_.
  if (!parentActive) return;
  if (active)
    ActivateAndNotify();
  else
    Deactivate();
}

void GameObject::ActivateAndNotify() {
  Activate();
  // A hook may have switched the object off again during the walk, so the flag is read anew before
  // the transform is told.
  if (activeInHierarchy_ && transform_) Guarded([&] { transform_->OnBecameActive(); });
}

void GameObject::Activate() {
  if (!IsAlive() || !activeSelf_ || activeInHierarchy_) return;
  if (parent_ && !parent_->activeInHierarchy_) return;
  // Set before the hooks run, so that a hook calling SetActive(false) gets a real Deactivate, and
  // a component added by a hook is awoken at once by Attach.
  activeInHierarchy_ = true;
  // Walks by index because a hook may add components and reallocate the vector, which would
  // invalidate iterators. The awoken_ and enableCalled_ tests keep components that Attach has
  // already served from getting their hooks twice.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b || b->destroyed_ || !activeInHierarchy_) continue;
    if (!b->awoken_) b->RunAwake();
    if (b->enabled_ && !b->enableCalled_ && activeInHierarchy_ && !b->destroyed_) b->RunEnable();
  }
  for (std::size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->Activate();
}

void GameObject::Deactivate() {
  if (!activeInHierarchy_) return;
  // Cleared before the hooks, so isActiveAndEnabled reads false inside OnDisable and StartRoutine
  // refuses new routines there.
  activeInHierarchy_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b || b->destroyed_) continue;
    if (b->enableCalled_) b->RunDisable();
    // Needed for disabled behaviours too: SetEnabled(false) leaves their routines running, and
    // only deactivation or destruction stops them here.
    b->StopAllRoutines();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Deactivate();
}

// Takes ownership of a component and, on an active object, runs Awake and OnEnable before
// returning. Values the caller sets on the component after AddComponent therefore come too late
// for those two hooks.
void GameObject::Attach(std::unique_ptr<Component> c) {
  if (!c) throw std::invalid_argument("AddComponent: no component");
  if (dynamic_cast<Transform*>(c.get()) && transform_)
    throw std::logic_error("A game object has exactly one transform");
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    Engine::Get().Register(b);
    if (activeInHierarchy_) {
      b->RunAwake();
      // Awake may have disabled the behaviour, deactivated the object, or already caused OnEnable
      // by toggling SetEnabled, hence the tests after it.
      if (b->enabled_ && activeInHierarchy_ && !b->destroyed_ && !b->enableCalled_) b->RunEnable();
    }
  }
}

void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->gameObject_ = this;
  if (old) {
    t->localPosition_ = old->localPosition_;
    t->localScale_ = old->localScale_;
    t->localEuler_ = old->localEuler_;
  }
  transform_ = t.get();
  bool replaced = false;
  for (auto& c : components_) {
    if (c.get() == old) {
      c->MarkDestroyed();
      // The new transform takes the old one's slot, which keeps it the first component. The
      // assignment frees the old transform, so raw pointers to it must not be used afterwards.
      c = std::move(t);
      replaced = true;
      break;
    }
  }
  if (!replaced) components_.insert(components_.begin(), std::move(t));
  ++componentsVersion_;
  ++Engine::inheritedEpoch_;
  // The new transform learns its place in the tree (a rect transform places itself in its parent).
  NotifyHierarchyChanged();
}

void GameObject::ChildrenChanged() {
  ++childrenVersion_;
  if (transform_) Guarded([&] { transform_->OnChildrenChanged(); });
}

void GameObject::NotifyHierarchyChanged() {
  if (transform_) Guarded([&] { transform_->OnHierarchyChanged(); });
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene()->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the final position, counted after removal. With A, B, C, D, moving A to 2 erases it
// to leave B, C, D and inserts it to give B, C, A, D. An index of 9 is clamped to 3, and -1 to 0.
void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene()->roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
  if (parent_) parent_->ChildrenChanged();
  if (parent_) parent_->NotifyHierarchyChanged();
  NotifyHierarchyChanged();
}

// An object counts as a child of itself, which SetParent relies on to refuse both itself and its
// descendants as parent. A null other gives false.
bool GameObject::IsChildOf(const GameObject* other) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == other) return true;
  return false;
}

// Hands ownership to the caller but leaves parent_ and scene_ as they were, so the caller must set
// them if the object lives on. Dropping the result frees the object. Null means the owner's list
// did not hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene()->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Moved out before the erase, which would otherwise destroy the object.
      auto self = std::move(*it);
      list.erase(it);
      if (parent_) parent_->ChildrenChanged();
      return self;
    }
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this))
    throw std::invalid_argument("SetParent: an object cannot become a child of itself or its descendant");
  // World values and the scene are read while the old parent is still linked; after the move they
  // would be worked out through the new one.
  Vector3 world = transform_->position();
  Vector3 worldScale = transform_->lossyScale();
  Scene* scene = this->scene();
  GameObject* oldParent = parent_;
  auto self = DetachFromOwner();
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
    newParent->ChildrenChanged();
  } else {
    parent_ = nullptr;
    scene_ = scene ? scene : &Engine::Get().activeScene();
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    Vector3 parentScale = newParent ? newParent->transform_->lossyScale() : Vector3::one();
    // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
    // local scale of 3. An axis on which the parent's scale is 0 gets 0 instead of a division by
    // zero.
    transform_->localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
    transform_->SetPosition(world);
  }
  ++Engine::inheritedEpoch_;
  if (oldParent) oldParent->NotifyHierarchyChanged();
  if (newParent) newParent->NotifyHierarchyChanged();
  NotifyHierarchyChanged();
  // Runs last, so the hooks it triggers see the finished tree. An object moved under an inactive
  // parent is deactivated, and one moved out from under it is activated if its own flag allows.
  bool shouldBeActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (shouldBeActive && !activeInHierarchy_)
    ActivateAndNotify();
  else if (!shouldBeActive && activeInHierarchy_)
    Deactivate();
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. Inactive
// children match too. The first living child of a name is taken without backtracking: if two
// children are called "a" and only the second has a "b", "a/b" gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->children_) {
      if (c->IsAlive() && c->name == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInScenes(std::string_view nameOrPath) {
  Engine* engine = Engine::Find();
  if (!engine) return nullptr;
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  std::string_view rootName = nameOrPath.substr(0, nameOrPath.find('/'));
  for (Scene* s : engine->scenes()) {
    for (auto& r : s->roots()) {
      if (!r->IsAlive()) continue;
      if (isPath) {
        if (r->name != rootName) continue;
        // Skips the root's name and the slash: for "root/a/b" the name has 4 characters, so the
        // search goes on from position 5 with "a/b". If it fails, later roots of the same name are
        // still tried.
        GameObject* g = r->Find(nameOrPath.substr(rootName.size() + 1));
        if (g && g->activeInHierarchy()) return g;
        continue;
      }
      // Depth-first by name, active objects only.
      std::vector<GameObject*> stack{r.get()};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        if (g->name == nameOrPath) return g;
        // Pushed in reverse so that the first child is popped first, which gives the order of the
        // tree from top to bottom.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
      }
    }
  }
  return nullptr;
}

std::string GameObject::GetPath() const {
  std::string path = name;
  for (const GameObject* g = parent_; g; g = g->parent_) path = g->name + "/" + path;
  return path;
}

void GameObject::TearDown() {
  if (!IsAlive()) return;
  // Disable first, over the whole tree, then destroy hooks, so OnDestroy sees siblings intact.
  if (activeInHierarchy_) Deactivate();
  if (parent_) parent_->ChildrenChanged();
  // A flat list with parents before their children, used by both passes below.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
  }
  Engine* engine = Engine::Find();
  for (GameObject* g : order) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
      if (!b || b->destroyed_) continue;
      // Set before OnDestroy, so a nested DestroyImmediate on this behaviour does not call the
      // hook again and StartRoutine refuses.
      b->destroyed_ = true;
      b->StopAllRoutines();
      if (b->awoken_) Guarded([&] { b->OnDestroy(); });
      if (engine) engine->Unregister(b);
    }
  }
  // Marking waits for a second pass, so during the OnDestroy hooks above, handles into the subtree
  // are not yet cleared by this teardown.
  for (GameObject* g : order) {
    for (auto& c : g->components_) c->MarkDestroyed();
    g->MarkDestroyed();
  }
}

// ---- destruction ----

void Destroy(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  Engine* engine = Engine::Find();
  if (!engine) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // A game object is queued by this function only once. Components have no such flag.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  }
  engine->QueueDestroy(obj);
}

void Destroy(Object* obj, float seconds) {
  // Written as a negation so that NaN also takes the immediate path, along with 0 and negative
  // values.
  if (!(seconds > 0)) return Destroy(obj);
  if (!obj || !obj->IsAlive()) return;
  // Leaves destroyPending_ unset, so a plain Destroy can still queue the object sooner.
  if (Engine* engine = Engine::Find()) engine->QueueDestroy(obj, seconds);
}

void DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  Engine* engine = Engine::Find();
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Memory is released only when the outermost destroy ends, so hooks that destroy other
    // objects never pull an object out from under a teardown in progress.
    if (engine) ++engine->destroyDepth_;
    go->TearDown();
    std::unique_ptr<GameObject> self;
    GameObject* parent = go->parent_;
    // Under a parent that is already destroyed the object stays in the parent's list and is freed
    // with it.
    if (!parent || parent->IsAlive()) self = go->DetachFromOwner();
    if (parent && parent->IsAlive()) parent->NotifyHierarchyChanged();
    if (engine) {
      if (self) engine->graveyard_.push_back(std::move(self));
      // If a hook destroys a second object, the depth goes from 1 to 2 and back to 1 without
      // freeing; only the outer call reaches 0 and empties both graveyards.
      if (--engine->destroyDepth_ == 0) {
        engine->graveyard_.clear();
        engine->componentGraveyard_.clear();
      }
    }
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) throw std::logic_error("A transform cannot be destroyed apart from its object");
  GameObject* go = c->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (!b->destroyed_) {
      if (b->enableCalled_) b->RunDisable();
      b->StopAllRoutines();
      // Set after OnDisable but before OnDestroy, so the behaviour does not yet count as destroyed
      // while it is being disabled.
      b->destroyed_ = true;
      if (b->awoken_) Guarded([&] { b->OnDestroy(); });
      if (auto* e = Engine::Find()) e->Unregister(b);
    }
  }
  c->MarkDestroyed();
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Held past the erase: during a teardown it is parked in the graveyard, otherwise it is
      // freed on return.
      auto keep = std::move(*it);
      list.erase(it);
      ++go->componentsVersion_;
      if (engine && engine->destroyDepth_ > 0) engine->componentGraveyard_.push_back(std::move(keep));
      return;
    }
  }
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj || !obj->IsAlive()) return;
  GameObject* root = obj;
  while (root->parent_) root = root->parent_;
  Engine& engine = Engine::Get();
  Scene* target = &engine.persistentScene();
  if (root->scene_ == target) return;
  auto self = root->DetachFromOwner();
  if (!self) return;
  // Changed only after the detach, which finds the old list through scene_.
  root->scene_ = target;
  target->roots_.push_back(std::move(self));
}

// ---- Component / Behaviour ----

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  return gameObject_ ? gameObject_->name : none;
}

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject() && gameObject()->activeInHierarchy_;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_ || !gameObject() || !gameObject()->activeInHierarchy_) return;
  if (enabled && !enableCalled_) {
    // Awake may still be due when a sibling's Awake enables this behaviour before the walk in
    // Activate has reached it.
    if (!awoken_) RunAwake();
    RunEnable();
  } else if (!enabled && enableCalled_) {
    RunDisable();
  }
}

void Behaviour::RunAwake() {
  awoken_ = true;
  Guarded([&] { Awake(); });
}

void Behaviour::RunEnable() {
  enableCalled_ = true;
  Guarded([&] { OnEnable(); });
  // OnEnable may have disabled or destroyed the behaviour, in which case no start is queued.
  if (!started_ && enableCalled_ && !destroyed_) Engine::Get().QueueStart(this);
}

void Behaviour::RunDisable() {
  enableCalled_ = false;
  Guarded([&] { OnDisable(); });
}

// Refuses with a warning and an empty handle instead of throwing. enabled_ is not tested, so a
// disabled behaviour on an active object can still start routines.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (destroyed_ || !gameObject() || !gameObject()->activeInHierarchy_) {
    Debug::LogWarning("A routine could not be started because the game object '" +
                      (gameObject() ? gameObject()->name : std::string("?")) + "' is inactive");
    return {};
  }
  return Engine::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  auto s = handle.state();
  // A handle to another behaviour's routine is ignored.
  if (!s || s->owner != this) return;
  if (Engine* e = Engine::Find()) e->StopRoutine(s);
}

void Behaviour::StopAllRoutines() {
  if (routineCount_ == 0) return;
  if (Engine* e = Engine::Find()) e->StopRoutinesOf(this);
}

}  // namespace engine
