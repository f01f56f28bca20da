#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/FieldList.h"

// Put first in the body of a component class that templates name. It names the type (TypeName)
// and lets the registry call a private DeclareFields. Leaves the access at public.
//
//   class Image : public Graphic {
//     ENGINE_COMPONENT(Image)
//    public:
//     static void DeclareFields(engine::FieldList<Image>& f);
//     ...
//   };
#define ENGINE_COMPONENT(T)                                         \
 public:                                                            \
  static constexpr const char* kTypeName = #T;                      \
  const char* TypeName() const override { return kTypeName; }       \
  friend class ::engine::ComponentRegistry;

#define ENGINE_SCENE_CONCAT_(a, b) a##b
#define ENGINE_SCENE_CONCAT(a, b) ENGINE_SCENE_CONCAT_(a, b)

// Registers a component type when its object file is linked in. A static library leaves out
// object files that nothing refers to, so every type must also be listed in a registration
// function the program calls: RegisterEngineComponents() for the engine's own types (called by
// the registry itself), and the app's own list for the app's types.
#define ENGINE_REGISTER_COMPONENT(T)                                                      \
  [[maybe_unused]] static const bool ENGINE_SCENE_CONCAT(engineComponentRegistered_, __LINE__) = \
      (::engine::ComponentRegistry::Register<T>(), true);

namespace engine {

// The component types templates can name: how to make each by name and its declared fields.
// Registration is idempotent; registering a second C++ type under a taken name throws
// std::logic_error.
class ComponentRegistry {
 public:
  struct Type {
    std::string name;
    std::type_index type = typeid(void);
    bool isTransform = false;
    bool isBehaviour = false;
    // Makes a component (not for transform types).
    std::function<std::unique_ptr<Component>()> create;
    // Replaces a fresh object's transform with one of this type (transform types only).
    std::function<Transform*(GameObject&)> install;
    // Whether c is of this type or derives from it.
    bool (*isInstance)(const Component* c) = nullptr;
    FieldSet fields;
  };

  // T declares ENGINE_COMPONENT(T) and, when it has fields, DeclareFields(FieldList<T>&).
  template <class T>
  static const Type& Register() {
    static_assert(requires { T::kTypeName; }, "declare ENGINE_COMPONENT(T) in the class, or pass a name");
    return Register<T>(T::kTypeName);
  }

  template <class T>
  static const Type& Register(std::string_view name) {
    return Register<T>(name, [](FieldList<T>& f) {
      if constexpr (requires(FieldList<T>& l) { T::DeclareFields(l); }) {
        T::DeclareFields(f);
      } else {
        static_assert(!requires { &T::DeclareFields; },
                      "DeclareFields must be callable as T::DeclareFields(FieldList<T>&) by the registry "
                      "(public, or private with ENGINE_COMPONENT(T))");
        (void)f;
      }
    });
  }

  // With the field declaration given apart from the class (for types that cannot carry one).
  template <class T, class Declare>
  static const Type& Register(std::string_view name, Declare&& declare) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a registered component is made by name, so it needs a default constructor");
    static_assert(std::is_same_v<decltype(&T::TypeName), const char* (T::*)() const>,
                  "a registered component overrides TypeName() itself: declare ENGINE_COMPONENT(T)");
    if (const Type* known = FindRegistered(typeid(T), name)) return *known;
    auto type = std::make_unique<Type>();
    type->name = std::string(name);
    type->type = typeid(T);
    type->isTransform = std::is_base_of_v<Transform, T>;
    type->isBehaviour = std::is_base_of_v<Behaviour, T>;
    if constexpr (std::is_base_of_v<Transform, T>)
      type->install = [](GameObject& go) -> Transform* { return go.ReplaceTransform<T>(); };
    else
      type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    FieldList<T> list(type->fields);
    declare(list);
    return Add(std::move(type));
  }

  static const Type* Find(std::string_view name);
  static const Type* Find(const std::type_info& type);
  // The registered type of c's dynamic type; null when that type is not registered.
  static const Type* Of(const Component& c);
  // Every registered type, by name.
  static std::vector<const Type*> Types();

 private:
  // The type already registered under this C++ type (checking the name agrees); throws when the
  // name belongs to another type.
  static const Type* FindRegistered(const std::type_info& type, std::string_view name);
  static const Type& Add(std::unique_ptr<Type> type);
};

// The engine's own component types; the registry calls it before its first lookup.
void RegisterEngineComponents();

// Transform's fields: "localPosition", "localEulerAngles", "localScale". A transform subclass
// calls it from its own DeclareFields when it keeps them.
void DeclareTransformFields(FieldList<Transform>& f);

}  // namespace engine
