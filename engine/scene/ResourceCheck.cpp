/*
 * Test-builds templates and scenes to bring out their errors: Check builds one file beneath a
 * throwaway inactive object, and CheckFolder does so for the JSON files under a folder and gathers
 * the failures as text.
 */
#include "engine/scene/ResourceCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/json/Reader.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/TemplateBuilder.h"

namespace engine {

void ResourceCheck::Check(const Template& file) {
  GameObject* scratch = GameObject::Create("[ResourceCheck]");
  // An inactive parent keeps the built objects from becoming active in the hierarchy.
  scratch->SetActive(false);
  try {
    TemplateBuilder(file).Build(scratch);
  } catch (...) {
    DestroyImmediate(scratch);
    throw;
  }
  DestroyImmediate(scratch);
}

std::vector<std::string> ResourceCheck::CheckFolder(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) problems.push_back(root.string() + ": " + ec.message());
  // Directory iteration has no fixed order; sorting keeps the list of problems stable between
  // runs.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // generic_string gives forward slashes on every platform, which the Scenes/ test relies on.
    std::string relative = path.lexically_relative(root).generic_string();
    json::ParseResult parsed = json::Parse(text.str());
    if (!parsed) {
      problems.push_back(path.string() + ": not valid JSON: " + parsed.error);
      continue;
    }
    bool inScenes = relative.rfind("Scenes/", 0) == 0;
    // JSON with neither key is passed over, except under Scenes/, where it still goes on to
    // Template::Parse.
    if (!parsed.value.Has("template") && !parsed.value.Has("scene") && !inScenes) continue;
    try {
      TemplateHandle t = Template::Parse(text.str(), path.string(), path.stem().string());
      if (inScenes && t->kind() != Template::Kind::Scene) {
        problems.push_back(path.string() + ": a file under Scenes/ must be a scene");
        continue;
      }
      Check(*t);
    } catch (const std::exception& e) {
      problems.push_back(e.what());
    }
  }
  return problems;
}

}  // namespace engine
