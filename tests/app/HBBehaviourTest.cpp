#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/ShellTest.h"
#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "engine/scene/ResourceCheck.h"
#include "engine/scene/Resources.h"
#include "ui/Alert.h"
#include "ui/UICommonAtlas.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;

class HBBehaviourTest : public ShellTest {};

// The shell's own templates build with every reference resolved.
TEST_F(HBBehaviourTest, ShellTemplatesBuild) {
  for (const char* path : {"Prefabs/SceneLoading", "Prefabs/ScreenLoading", "Prefabs/Alert", "Atlas/CommonAtlas"}) {
    SCOPED_TRACE(path);
    engine::TemplateHandle tmpl = engine::Resources::Load(path);
    ASSERT_TRUE(tmpl);
    EXPECT_NO_THROW(engine::ResourceCheck::Check(*tmpl));
  }
}

}  // namespace
