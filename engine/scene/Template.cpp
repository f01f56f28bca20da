/*
 * Turns JSON text into an immutable Template and refuses the wrong shape, so that TemplateBuilder
 * can rely on it when reading nodes. Parse moves the document into the template, takes pointers to
 * the root nodes inside it, and has CheckNode walk each tree from the root down. The first problem
 * ends the parse with a TemplateError that carries file, object path and problem.
 */
#include "engine/scene/Template.h"

#include "engine/json/Reader.h"
#include "engine/scene/FieldList.h"

namespace engine {
namespace {

// Joins the parts that are not empty with ": ". "a.json", "panel" and "bad" give "a.json: panel:
// bad"; with an empty path the result is "a.json: bad".
std::string Describe(std::string_view file, std::string_view path, std::string_view problem) {
  std::string s(file);
  if (!path.empty()) s += (s.empty() ? "" : ": ") + std::string(path);
  if (!problem.empty()) s += (s.empty() ? "" : ": ") + std::string(problem);
  return s;
}

}  // namespace

TemplateError::TemplateError(std::string file, std::string objectPath, std::string problem)
    : std::runtime_error(Describe(file, objectPath, problem)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      problem_(std::move(problem)) {}

TemplateHandle Template::Parse(std::string_view text, std::string file, std::string name) {
  json::ParseResult parsed = json::Parse(text);
  if (!parsed) throw TemplateError(file, "", "not valid JSON: " + parsed.error);
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Template> t(new Template());
  t->file_ = std::move(file);
  t->name_ = std::move(name);
  // The document must be in its final place before Find: roots_ keeps raw pointers into doc_,
  // which live as long as the template.
  t->doc_ = std::move(parsed.value);
  const json::Value* tmpl = t->doc_.Find("template");
  const json::Value* scene = t->doc_.Find("scene");
  // The comparison is true when both keys or neither are present; the size test also refuses any
  // extra top-level key.
  if (!t->doc_.IsObject() || (tmpl == nullptr) == (scene == nullptr) || t->doc_.Size() != 1)
    throw TemplateError(t->file_, "", "expected {\"template\": {...}} or {\"scene\": [...]}");
  if (tmpl) {
    t->kind_ = Kind::Object;
    t->roots_.push_back(tmpl);
  } else {
    t->kind_ = Kind::Scene;
    if (!scene->IsArray()) throw TemplateError(t->file_, "", std::string("\"scene\" must be a list, got ") + fields::KindOf(*scene));
    // An empty list is accepted and gives a scene with no roots.
    for (std::size_t i = 0; i < scene->Size(); ++i) t->roots_.push_back(&(*scene)[i]);
  }
  for (std::size_t i = 0; i < t->roots_.size(); ++i) {
    const json::Value& node = *t->roots_[i];
    std::string path = t->kind_ == Kind::Scene ? "scene[" + std::to_string(i) + "]" : t->name_;
    if (const json::Value* n = node.Find("name"); n && n->IsString()) path = fields::TextOf(*n);
    t->CheckNode(node, path);
  }
  return t;
}

// Checks one node and, through "children", its whole subtree. Missing keys are fine. Of a
// component only its "type" string is checked here, which BuildNode later reads without a null
// test.
void Template::CheckNode(const json::Value& node, const std::string& path) const {
  if (!node.IsObject()) throw TemplateError(file_, path, std::string("an object must be a JSON object, got ") + fields::KindOf(node));
  for (const json::Member& m : *node.AsObject()) {
    std::string_view key = m.key;
    const json::Value& v = m.value;
    // Always throws, so the lines after a fail call can count on the check having passed.
    auto fail = [&](std::string problem) { throw TemplateError(file_, path, "\"" + std::string(key) + "\": " + problem); };
    if (key == "name") {
      if (!v.IsString()) fail(std::string("expected a string, got ") + fields::KindOf(v));
    } else if (key == "active") {
      if (!v.IsBool()) fail(std::string("expected true or false, got ") + fields::KindOf(v));
    } else if (key == "transform" || key == "rect") {
      if (!v.IsObject()) fail(std::string("expected an object, got ") + fields::KindOf(v));
      if (const json::Value* type = v.Find("type"); type && !type->IsString()) fail("\"type\" must be a string");
    } else if (key == "components") {
      if (!v.IsArray()) fail(std::string("expected a list, got ") + fields::KindOf(v));
      for (std::size_t i = 0; i < v.Size(); ++i) {
        const json::Value* type = v[i].Find("type");
        if (!v[i].IsObject() || !type || !type->IsString())
          fail("entry " + std::to_string(i) + " must be an object with a \"type\" string");
      }
    } else if (key == "children") {
      if (!v.IsArray()) fail(std::string("expected a list, got ") + fields::KindOf(v));
      for (std::size_t i = 0; i < v.Size(); ++i) {
        std::string childPath = path + "/";
        const json::Value* n = v[i].Find("name");
        // The child may not even be an object yet; the recursive call checks that and reports it
        // under this path, such as "panel/GameObject".
        childPath += n && n->IsString() ? fields::TextOf(*n) : "GameObject";
        CheckNode(v[i], childPath);
      }
    } else {
      // A misspelt key is an error rather than silently ignored.
      fail("unknown key (known: name, active, transform, rect, components, children)");
    }
  }
  // BuildNode looks at "rect" only when "transform" is absent, so with both given the rect would
  // be lost without a word.
  if (node.Has("transform") && node.Has("rect")) throw TemplateError(file_, path, "give \"transform\" or \"rect\", not both");
}

}  // namespace engine
