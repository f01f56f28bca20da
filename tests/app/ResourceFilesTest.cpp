#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppComponents.h"
#include "engine/scene/ResourceCheck.h"
#include "engine/testing/EngineTest.h"

namespace {

class ResourceFilesTest : public engine::testing::EngineTest {};

// Every template and scene the app ships must build: known component types, readable field
// values, references that resolve.
TEST_F(ResourceFilesTest, EveryResourceFileBuilds) {
  RegisterAppComponents();
  std::filesystem::path root = QUENDLE_RESOURCE_DIR;
  ASSERT_TRUE(std::filesystem::exists(root)) << root;
  for (const std::string& problem : engine::ResourceCheck::CheckFolder(root)) ADD_FAILURE() << problem;
}

}  // namespace
