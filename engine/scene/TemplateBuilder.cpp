/*
 * Builds the live objects of a parsed file in two passes. Build makes each root inactive, and
 * BuildNode goes through transform, components and children while ReadFields sets the fields and
 * collects references in pending_. Once all objects exist, ResolveAll looks up each path with
 * ResolveRefPath and assigns what it finds, so a reference may point to an object later in the
 * file. A throw in either pass destroys the roots made so far. Activation is a separate step,
 * ActivateRoots, to be called after Build.
 */
#include "engine/scene/TemplateBuilder.h"

#include <charconv>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "engine/runtime/Component.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// "name[2]" -> ("name", 2); false when the text has no such index.
bool SplitIndex(std::string_view s, std::string_view& base, std::size_t& index) {
  if (s.size() < 3 || s.back() != ']') return false;
  auto open = s.rfind('[');
  // Refuses empty brackets: in "ab[]" open is 2, and 4 is greater than 3. "ab[0]" passes, as 4 is
  // not greater than 4.
  if (open == std::string_view::npos || open + 2 > s.size() - 1) return false;
  std::string_view digits = s.substr(open + 1, s.size() - open - 2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Trailing characters as in "[1x]", a sign, or a number too big for size_t all make this false.
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  base = s.substr(0, open);
  return true;
}

// Tries the whole segment as a plain name first, so an object really called "item[2]" wins over
// the third "item". nameOf gives a name and an object; a null object is skipped and not counted.
template <class List, class NameOf>
GameObject* PickByName(const List& list, std::string_view segment, NameOf nameOf) {
  for (auto& item : list)
    if (nameOf(item).second && nameOf(item).first == segment) return nameOf(item).second;
  std::string_view base;
  std::size_t index = 0;
  if (!SplitIndex(segment, base, index)) return nullptr;
  for (auto& item : list) {
    auto [name, go] = nameOf(item);
    // The index counts down only on a name match: for "item[2]" it is 2, 1, then 0 at the third
    // "item", which is returned.
    if (go && name == base && index-- == 0) return go;
  }
  return nullptr;
}

GameObject* ChildNamed(const GameObject* parent, std::string_view segment) {
  return PickByName(parent->children(), segment, [](const std::unique_ptr<GameObject>& c) {
    // A destroyed child still in the list is given as null, so it can neither be found nor shift
    // the indexes.
    return std::pair<std::string_view, GameObject*>(c->name, c->IsAlive() ? c.get() : nullptr);
  });
}

}  // namespace

Object* ResolveRefPath(const RefScope& scope, std::string_view path, const RefTarget& target, std::string& error) {
  std::string_view objectPart = path, componentPart;
  bool named = false;
  auto slash = path.rfind('/');
  // Only a colon after the last slash starts a component, so "a:b/panel:Button" splits into
  // "a:b/panel" and "Button".
  auto colon = path.find(':', slash == std::string_view::npos ? 0 : slash + 1);
  if (colon != std::string_view::npos) {
    objectPart = path.substr(0, colon);
    componentPart = path.substr(colon + 1);
    named = true;
  }

  GameObject* go = nullptr;
  std::string walked;
  std::size_t pos = 0;
  auto nextSegment = [&]() -> std::string_view {
    auto end = objectPart.find('/', pos);
    std::string_view seg = objectPart.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // Past the last segment pos becomes size + 1, which ends the loop below. For "Canvas/panel",
    // 12 characters long, pos goes 0, 7, 13.
    pos = end == std::string_view::npos ? objectPart.size() + 1 : end + 1;
    return seg;
  };
  // A scene path spends its first segment on choosing a root. A template path starts at the single
  // root, so its first segment already names a child.
  if (scope.scene) {
    if (objectPart.empty()) {
      error = "a reference in a scene starts with the name of a root object";
      return nullptr;
    }
    std::string_view first = nextSegment();
    go = PickByName(scope.roots, first, [](const std::pair<std::string, GameObject*>& r) {
      return std::pair<std::string_view, GameObject*>(r.first, r.second);
    });
    if (!go) {
      error = "no root object '" + std::string(first) + "' in the scene";
      return nullptr;
    }
    walked = std::string(first);
  } else {
    if (scope.roots.empty()) {
      error = "nothing to resolve against";
      return nullptr;
    }
    go = scope.roots.front().second;
    walked = scope.roots.front().first;
  }
  // An empty object part, as in ":Button", leaves go at the template's root.
  while (pos <= objectPart.size() && !objectPart.empty()) {
    std::string_view seg = nextSegment();
    if (seg.empty() || seg == ".") continue;
    GameObject* child = ChildNamed(go, seg);
    if (!child) {
      error = "no object '" + std::string(seg) + "' under '" + walked + "'";
      return nullptr;
    }
    go = child;
    walked += "/" + std::string(seg);
  }

  if (target.wantsObject) {
    if (named) {
      error = "a GameObject reference names no component";
      return nullptr;
    }
    return go;
  }

  const ComponentRegistry::Type* type = nullptr;
  std::size_t index = 0;
  if (named) {
    std::string_view typeName = componentPart;
    std::string_view base;
    if (SplitIndex(componentPart, base, index)) typeName = base;
    type = ComponentRegistry::Find(typeName);
    if (!type) {
      error = "unknown component type '" + std::string(typeName) + "'";
      return nullptr;
    }
  }
  // The index counts only live components that are of the named type, if one is given, and that
  // the field accepts. With "btn:Button[1]" the first match is compared as 0 and passed over, the
  // second as 1 and returned.
  std::size_t matches = 0;
  Component* wrongType = nullptr;
  for (auto& c : go->components()) {
    if (!c->IsAlive()) continue;
    if (type && !type->isInstance(c.get())) continue;
    if (!target.accepts(c.get())) {
      // Remembered only for the message below, to tell a component of the wrong type from one that
      // is absent.
      if (!wrongType) wrongType = c.get();
      continue;
    }
    if (matches++ == index) return c.get();
  }
  const ComponentRegistry::Type* wanted = target.type ? ComponentRegistry::Find(*target.type) : nullptr;
  std::string wantedName = wanted ? wanted->name : std::string("component of the field's type");
  if (named && wrongType && matches == 0) {
    error = "'" + walked + ":" + std::string(componentPart) + "' is a " + wrongType->TypeName() + ", not a " + wantedName;
  } else if (matches > 0) {
    // Some matched, but fewer than the index needs: one match with index 1 reports 1 matching
    // component and no index 1.
    error = "'" + walked + "' has " + std::to_string(matches) + " matching component(s), no index " + std::to_string(index);
  } else {
    error = "'" + walked + "' has no " + (type ? type->name : wantedName) + (wanted || type ? " component" : "");
  }
  return nullptr;
}

// The result refers to the builder's own list, which the next Build clears. A builder can be used
// again because all state of the last run is reset first.
const std::vector<GameObject*>& TemplateBuilder::Build(GameObject* parent, std::string_view rootSuffix) {
  roots_.clear();
  rootNames_.clear();
  rootActive_.clear();
  pending_.clear();
  try {
    const auto& nodes = t_.roots();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const json::Value& node = *nodes[i];
      std::string name = t_.kind() == Template::Kind::Object ? t_.name() : "GameObject";
      if (const json::Value* n = node.Find("name")) name = fields::TextOf(*n);
      const json::Value* active = node.Find("active");
      // The name is kept without rootSuffix, so error paths and reference lookups use the names in
      // the file. The active flag is kept too, since the root object itself is always made
      // inactive.
      rootNames_.push_back(name);
      rootActive_.push_back(!active || active->AsBool());
      BuildNode(node, parent, name, name, true, t_.kind() == Template::Kind::Object ? rootSuffix : "");
    }
    ResolveAll();
  } catch (...) {
    // BuildNode adds a root to roots_ before reading its fields, so a half-built tree is destroyed
    // here as well.
    for (GameObject* r : roots_) DestroyImmediate(r);
    roots_.clear();
    throw;
  }
  return roots_;
}

void TemplateBuilder::ActivateRoots() {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (rootActive_[i] && roots_[i]->IsAlive()) roots_[i]->SetActive(true);
}

// Makes one object and then its subtree, depth first. path serves error messages and grows by "/"
// and the child's name at each level; name is what the object is called, plus rootSuffix for a
// root.
GameObject* TemplateBuilder::BuildNode(const json::Value& node, GameObject* parent, std::string path, std::string name,
                                       bool root, std::string_view rootSuffix) {
  GameObject* go = GameObject::Create(root ? name + std::string(rootSuffix) : name, parent);
  if (root) {
    // Built inactive so that no hook runs before every field and reference is set.
    go->SetActive(false);
    roots_.push_back(go);
  } else if (const json::Value* active = node.Find("active"); active && !active->AsBool()) {
    go->SetActive(false);
  }

  const json::Value* spec = node.Find("transform");
  std::string transformType = "Transform";
  if (!spec && (spec = node.Find("rect"))) transformType = "RectTransform";
  if (spec) {
    if (const json::Value* t = spec->Find("type")) transformType = fields::TextOf(*t);
    const ComponentRegistry::Type* type = ComponentRegistry::Find(transformType);
    if (!type) throw TemplateError(t_.file(), path, "unknown transform type '" + transformType + "'");
    if (!type->isTransform) throw TemplateError(t_.file(), path, "'" + transformType + "' is not a transform type");
    Transform* tr = go->transform();
    // typeid on the dereferenced pointer gives the actual type. The transform is replaced only
    // when that differs from the wanted one, and tr must then follow to the installed object so
    // that the fields go there.
    if (std::type_index(typeid(*tr)) != type->type) tr = type->install(*go);
    ReadFields(type->fields, tr, *spec->AsObject(), path, transformType, {"type"});
  }

  if (const json::Value* list = node.Find("components")) {
    for (std::size_t i = 0; i < list->Size(); ++i) {
      const json::Value& c = (*list)[i];
      std::string typeName = fields::TextOf(*c.Find("type"));
      std::string label = "components[" + std::to_string(i) + "] " + typeName;
      const ComponentRegistry::Type* type = ComponentRegistry::Find(typeName);
      if (!type) throw TemplateError(t_.file(), path, label + ": unknown component type '" + typeName + "'");
      if (type->isTransform)
        throw TemplateError(t_.file(), path, label + ": a transform goes in \"transform\" or \"rect\"");
      Component* made = nullptr;
      // An exception from making the component is turned into a TemplateError, so the message
      // names the file, the object and the list entry.
      try {
        made = go->AddComponentObject(type->create());
      } catch (const std::exception& e) {
        throw TemplateError(t_.file(), path, label + ": cannot be made: " + e.what());
      }
      if (const json::Value* enabled = c.Find("enabled")) {
        // This check must come before the static_cast below, which is valid only for a Behaviour.
        // "enabled" is checked here because parsing does not look at it.
        if (!type->isBehaviour) throw TemplateError(t_.file(), path, label + ": only behaviours have \"enabled\"");
        if (!enabled->IsBool()) throw TemplateError(t_.file(), path, label + ": \"enabled\" must be true or false");
        static_cast<Behaviour*>(made)->SetEnabled(enabled->AsBool());
      }
      ReadFields(type->fields, made, *c.AsObject(), path, typeName, {"type", "enabled"});
    }
  }

  if (const json::Value* children = node.Find("children")) {
    for (std::size_t i = 0; i < children->Size(); ++i) {
      const json::Value& child = (*children)[i];
      std::string childName = "GameObject";
      if (const json::Value* n = child.Find("name")) childName = fields::TextOf(*n);
      // Children come after this object's own components and in file order, which also settles
      // what "item[1]" means among children of the same name.
      BuildNode(child, go, path + "/" + childName, childName, false, "");
    }
  }
  return go;
}

void TemplateBuilder::ReadFields(const FieldSet& fields, Component* c, const json::Object& values,
                                 const std::string& path, const std::string& label,
                                 std::initializer_list<std::string_view> skip) {
  FieldReadContext ctx;
  try {
    fields.ReadObject(c, values, ctx, skip);
  } catch (const FieldError& e) {
    throw TemplateError(t_.file(), path, label + "." + e.what());
  } catch (const TemplateError&) {
    throw;
  } catch (const std::exception& e) {
    // A setter refusing a value.
    throw TemplateError(t_.file(), path, label + ": " + e.what());
  }
  // ctx ends with this call, so its references are moved out, each with the object path and type
  // name that ResolveAll needs for its message.
  for (auto& ref : ctx.pending()) pending_.push_back({path, label, std::move(ref)});
}

void TemplateBuilder::ResolveAll() {
  RefScope scope;
  scope.scene = t_.kind() == Template::Kind::Scene;
  // Pairs each object with its name from the file; roots_ and rootNames_ are filled in the same
  // order, one entry per root node.
  for (std::size_t i = 0; i < roots_.size(); ++i) scope.roots.emplace_back(rootNames_[i], roots_[i]);
  for (auto& p : pending_) {
    std::string error;
    Object* found = ResolveRefPath(scope, p.ref.path, p.ref.target, error);
    // The throw reaches the catch in Build, which destroys all roots, including those whose
    // references were already assigned.
    if (!found)
      throw TemplateError(t_.file(), p.objectPath,
                          p.component + "." + p.ref.field + ": reference '" + p.ref.path + "': " + error);
    p.ref.assign(found);
  }
  pending_.clear();
}

}  // namespace engine
