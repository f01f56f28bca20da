#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiTest.h"

namespace shelltest {

// A scene object for tests: registers itself when it awakes, records its entries and exits, and
// finishes its entry at once unless told to wait.
class TestScene : public SceneBase {
  ENGINE_COMPONENT(TestScene)
 public:
  static void DeclareFields(engine::FieldList<TestScene>& f);

  const SceneType& sceneType() const override;
  void Awake() override;
  void OnEnter() override;
  void OnLeave() override;

  std::string scene = "Login";
  bool initOnEnter = true;

  static inline std::vector<std::string> journal;
};

// A UI test whose resources are a private copy of the app's, with the scenes "Login" and
// "Lobby" replaced by small test scenes whose scene object is a TestScene on a root canvas.
class ShellTest : public engine::testing::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a resource file (path without ".json") into the private resources.
  void WriteResource(const std::string& path, const std::string& json);
  // Loads "Login" at once and enters it, as start-up does. The fixture's own canvas goes with
  // the scene it was made in; sceneCanvas() is the loaded scene's root canvas.
  TestScene* StartInLogin();
  static engine::GameObject* sceneCanvas();

  std::unique_ptr<engine::testing::TempFolder> resources_;
};

}  // namespace shelltest
