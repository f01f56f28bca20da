/*
 * Creates new object trees, either from a Template through TemplateBuilder or by copying a live
 * tree. Copying takes two passes: CopyStructure makes the objects and components and enters each
 * original with its copy in a map, then CopyAll copies the declared fields, with references looked
 * up in the finished map. On both routes activation is the last step, after the tree has been
 * built. InstantiateComponent uses the same map to find the copy of one component.
 */
#include "engine/scene/Instantiate.h"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateBuilder.h"

namespace engine {
namespace {

constexpr const char* kCloneSuffix = "(Clone)";

class TreeCloneMap : public CloneMap {
 public:
  Object* Map(Object* original) const override {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }
  void Add(Object* original, Object* copy) { map_[original] = copy; }

 private:
  std::unordered_map<Object*, Object*> map_;
};

// The tree as it stands before copying, so that a copy placed inside the original is not copied.
struct Node {
  GameObject* object;
  std::vector<Node> children;
};

Node Snapshot(GameObject* go) {
  Node n{go, {}};
  for (auto& c : go->children())
    if (c->IsAlive()) n.children.push_back(Snapshot(c.get()));
  return n;
}

struct Copied {
  const ComponentRegistry::Type* type;
  Component* original;
  Component* copy;
};

GameObject* CopyStructure(const Node& node, GameObject* parent, bool root, TreeCloneMap& map,
                          std::vector<Copied>& components, std::vector<GameObject*>& made) {
  GameObject* original = node.object;
  GameObject* go = GameObject::Create(root ? original->name + kCloneSuffix : original->name, parent);
  // Recorded before anything below can throw, so that CloneTree can destroy a half-built tree.
  made.push_back(go);
  // The root stays inactive while the tree is incomplete; a child only takes over the original's
  // own flag.
  if (root || !original->activeSelf()) go->SetActive(false);
  map.Add(original, go);

  Transform* from = original->transform();
  const ComponentRegistry::Type* transformType = ComponentRegistry::Of(*from);
  if (!transformType)
    throw TemplateError("", original->GetPath(), std::string("transform type ") + typeid(*from).name() + " is not registered");
  Transform* to = go->transform();
  // The new object comes with a transform of its own, which is replaced when the original's type
  // differs; the map must get the pointer that install returns.
  if (std::type_index(typeid(*to)) != transformType->type) to = transformType->install(*go);
  map.Add(from, to);
  components.push_back({transformType, from, to});

  for (auto& c : original->components()) {
    if (!c->IsAlive() || c.get() == from) continue;
    const ComponentRegistry::Type* type = ComponentRegistry::Of(*c);
    if (!type) {
      const Component& unknown = *c;
      throw TemplateError("", original->GetPath(),
                          std::string("component type ") + typeid(unknown).name() +
                              " is not registered, so it cannot be copied");
    }
    Component* copy = go->AddComponentObject(type->create());
    // Copied here because CopyAll covers only declared fields.
    if (type->isBehaviour)
      static_cast<Behaviour*>(copy)->SetEnabled(static_cast<Behaviour*>(c.get())->enabled());
    map.Add(c.get(), copy);
    components.push_back({type, c.get(), copy});
  }
  for (const Node& child : node.children) CopyStructure(child, go, false, map, components, made);
  return go;
}

GameObject* CloneTree(GameObject* original, GameObject* parent, TreeCloneMap& map) {
  if (!original || !original->IsAlive()) throw std::invalid_argument("Instantiate: the object to copy is null or destroyed");
  Node tree = Snapshot(original);
  std::vector<Copied> components;
  std::vector<GameObject*> made;
  GameObject* root = nullptr;
  try {
    root = CopyStructure(tree, parent, true, map, components, made);
    // Runs after the whole structure exists, since a field in the first object may refer to a
    // component in the last.
    for (const Copied& c : components) c.type->fields.CopyAll(c.original, c.copy, map);
  } catch (...) {
    // The front entry is the root, and the other objects were created beneath it.
    if (!made.empty()) DestroyImmediate(made.front());
    throw;
  }
  // An inactive original leaves its copy inactive, as the flag set in CopyStructure stands.
  if (original->activeSelf()) root->SetActive(true);
  return root;
}

}  // namespace

GameObject* Instantiate(const Template& original, GameObject* parent) {
  if (original.kind() != Template::Kind::Object)
    throw std::invalid_argument("Instantiate: " + original.file() + " is a scene, not a template");
  TemplateBuilder builder(original);
  GameObject* root = builder.Build(parent, kCloneSuffix).front();
  builder.ActivateRoots();
  return root;
}

GameObject* Instantiate(const TemplateHandle& original, GameObject* parent) {
  if (!original) throw std::invalid_argument("Instantiate: the template is null");
  return Instantiate(*original, parent);
}

GameObject* Instantiate(GameObject* original, GameObject* parent) {
  TreeCloneMap map;
  return CloneTree(original, parent, map);
}

namespace detail {

Component* InstantiateComponent(Component* original, GameObject* parent) {
  // A live component is sure to be entered in the map when its object is copied, so Map below
  // returns the copy and not the original itself.
  if (!original || !original->IsAlive() || !original->gameObject())
    throw std::invalid_argument("Instantiate: the component to copy is null or destroyed");
  TreeCloneMap map;
  CloneTree(original->gameObject(), parent, map);
  return static_cast<Component*>(map.Map(original));
}

}  // namespace detail
}  // namespace engine
