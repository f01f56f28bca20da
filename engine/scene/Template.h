#pragma once

// Templates and scenes: trees of objects stored as JSON files under the resource folder.
//
// A template file (resources/Prefabs/Alert.json, resource path "Prefabs/Alert"):
//   {"template": NODE}
// A scene file (resources/Scenes/Login.json, loaded by SceneManager as "Login"):
//   {"scene": [NODE, NODE, ...]}
//
// NODE (every key optional):
//   {
//     "name": "panel",        default: the file's name for a template root, else "GameObject"
//     "active": true,         default true
//     "transform": {"type": "Transform", "localPosition": [0, 0, 0], ...},
//                             the transform and its fields; "type" defaults to "Transform"
//     "rect": {...},          the same with "type" defaulting to "RectTransform"
//     "components": [{"type": "Image", "enabled": true, "sprite": "Common/bg", ...}, ...],
//                             registered type names; "enabled" only for behaviours; the other
//                             keys are the type's declared fields
//     "children": [NODE, ...]
//   }
//
// Field values: true/false; numbers (integers, floats, enum values); strings (also enum names);
// Vector2 [x, y] or {"x": .., "y": ..}; Vector3 [x, y], [x, y, z] or {"x": ..}; Color "#RRGGBB",
// "#RRGGBBAA", [r, g, b], [r, g, b, a] (0 to 1) or {"r": ..}; Rect [x, y, width, height] or
// {"x": .., "width": ..}; lists as arrays (null is an empty list); structs as objects.
//
// References are paths inside the same file. In a template they start at the root: "panel/btnOk"
// ("." is the root itself); in a scene at a root object's name: "Canvas/panel". A component is
// named after a colon, "panel/btnOk:Button"; without one, the first component of the field's
// type is taken. "[n]" picks the n-th of several (from 0): "panel/btnOk:Button[1]", or
// "list/item[2]" for the third child named "item". "" or null is no reference.
//
// Parsing checks the JSON and this shape; component types, field values and references are
// checked when the tree is built (Instantiate), which throws TemplateError naming the file and
// the object path.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Value.h"

namespace engine {

// A template or scene that cannot be read or built: names the file and the object in it.
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string file, std::string objectPath, std::string problem);
  const std::string& file() const { return file_; }
  const std::string& objectPath() const { return objectPath_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string objectPath_;
  std::string problem_;
};

class Template;
using TemplateHandle = std::shared_ptr<const Template>;

// A parsed template or scene file. Immutable; shared by the resource cache and its users.
class Template {
 public:
  enum class Kind { Object, Scene };

  // Reads a file's text. file names it in messages; name is the default name of a template's
  // root (the resource's last path segment). Throws TemplateError for bad JSON or shape.
  static TemplateHandle Parse(std::string_view text, std::string file, std::string name);

  Kind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& name() const { return name_; }
  // The root nodes: one for a template, the root objects of a scene.
  const std::vector<const json::Value*>& roots() const { return roots_; }

  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

 private:
  Template() = default;
  void CheckNode(const json::Value& node, const std::string& path) const;

  Kind kind_ = Kind::Object;
  std::string file_;
  std::string name_;
  json::Value doc_;
  std::vector<const json::Value*> roots_;
};

}  // namespace engine
