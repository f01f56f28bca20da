#pragma once

#include <filesystem>
#include <string>

#include "TestComponents.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/testing/EngineTest.h"

namespace engine::scenetest {

inline std::filesystem::path FixturesDir() {
  return std::filesystem::path(QUENDLE_RESOURCE_DIR).parent_path() / "tests/engine/scene/fixtures";
}

// A fresh engine reading resources from the test fixtures.
class SceneTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
    RegisterTestComponents();
    Resources::SetRoot(FixturesDir());
  }
  void TearDown() override {
    Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    EngineTest::TearDown();
  }
  // A one-root template from text; its root is named "T" unless it names itself.
  static TemplateHandle Inline(const std::string& json) { return Template::Parse(json, "inline.json", "T"); }
  std::size_t RootCount() { return engine().activeScene().GetRootGameObjects().size(); }
};

}  // namespace engine::scenetest
