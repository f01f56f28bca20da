/*
 * Runs the resource check over the whole fixtures folder and compares the files it reports with
 * the JSON files under Broken, in both directions: each broken file must be reported and no other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SceneFixture.h"
#include "engine/scene/ResourceCheck.h"

namespace engine::scenetest {
namespace {

TEST_F(SceneTest, ResourceCheckFindsEveryBrokenFixture) {
  std::set<std::string> expected;
  for (auto& entry : std::filesystem::recursive_directory_iterator(FixturesDir() / "Broken"))
    if (entry.path().extension() == ".json") expected.insert(entry.path().string());
  ASSERT_EQ(expected.size(), 5u);

  std::set<std::string> reported;
  for (const std::string& problem : ResourceCheck::CheckFolder(FixturesDir())) {
    bool known = false;
    for (const std::string& file : expected) {
      // True only when the problem starts with this file's path and a colon.
      if (problem.rfind(file + ":", 0) == 0) {
        reported.insert(file);
        known = true;
      }
    }
    EXPECT_TRUE(known) << "a sound fixture was reported: " << problem;
  }
  EXPECT_EQ(reported, expected);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine::scenetest
