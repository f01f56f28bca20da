#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {

// Checks resource files the way loading them would, without running any hook: every component
// type known, every field value readable, every reference resolved. Needs a running engine.
class ResourceCheck {
 public:
  // Builds the template or scene under an inactive scratch object and throws it away. Throws
  // TemplateError for the first problem.
  static void Check(const Template& file);
  // Every .json file under root: each must be valid JSON; each with a top-level "template" or
  // "scene" key (and every file under Scenes/) must build. One line per problem; empty when all
  // pass.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& root);
};

}  // namespace engine
