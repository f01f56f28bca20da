#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/Value.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Template.h"

namespace engine {

// The objects a reference path may start from: a template's root, or a scene's roots by name.
struct RefScope {
  std::vector<std::pair<std::string, GameObject*>> roots;  // (name in the file, object)
  bool scene = false;
};

// The object or component a reference path names (the path syntax is in Template.h); null with
// the reason in error when there is none or it is not what the field wants.
Object* ResolveRefPath(const RefScope& scope, std::string_view path, const RefTarget& target, std::string& error);

// Builds the objects of a template or scene file: Instantiate, the scene manager and the
// resource check share it.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(const Template& t) : t_(t) {}

  // Builds every root inactive under parent (null: the active scene), with fields set and
  // references resolved; a template root's name gets rootSuffix. Throws TemplateError, leaving
  // nothing of the build behind.
  const std::vector<GameObject*>& Build(GameObject* parent, std::string_view rootSuffix = "");
  // Activates the built roots that the file marks active: Awake and OnEnable run in tree order.
  void ActivateRoots();

 private:
  struct Pending {
    std::string objectPath;
    std::string component;
    FieldReadContext::PendingRef ref;
  };

  GameObject* BuildNode(const json::Value& node, GameObject* parent, std::string path, std::string name,
                        bool root, std::string_view rootSuffix);
  void ReadFields(const FieldSet& fields, Component* c, const json::Object& values, const std::string& path,
                  const std::string& label, std::initializer_list<std::string_view> skip);
  void ResolveAll();

  const Template& t_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> rootNames_;
  std::vector<bool> rootActive_;
  std::vector<Pending> pending_;
};

}  // namespace engine
