#pragma once

#include <type_traits>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

// Makes the tree of a template under parent (null: a root of the active scene). The root is
// named after the template's root with "(Clone)" appended. Awake and OnEnable run once the
// whole tree is built with its fields and references set, in tree order, when the template's
// root is active. Throws TemplateError for a template that cannot be built (nothing is left
// behind) and std::invalid_argument for a null template or a scene file.
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateHandle& original, GameObject* parent = nullptr);

// Copies a live object and its children under parent (null: a root of the active scene): the
// copy has the same active flags, transform and components with the same declared field values;
// references that point inside the copied tree point into the copy, others stay as they were.
// The copy's name gets "(Clone)". Every component type in the tree must be registered
// (TemplateError otherwise).
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

// The component of the copy that matches original (the copy is made of original's object).
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, GameObject* parent = nullptr);

// The component T on the root of a new instance of the template; null when the root has none.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const TemplateHandle& original, GameObject* parent = nullptr) {
  GameObject* go = Instantiate(original, parent);
  return go->GetComponent<T>();
}

namespace detail {
// Copies original's object; the result is the copy of original.
Component* InstantiateComponent(Component* original, GameObject* parent);
}  // namespace detail

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, GameObject* parent) {
  return static_cast<T*>(detail::InstantiateComponent(original, parent));
}

}  // namespace engine
