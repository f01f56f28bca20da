/*
 * Prepares app state and resources so that scene tests start alike, and supplies a scene object
 * whose entries and exits can be read from a journal. SetUp registers the components, clears
 * static state and points the resource root at a temporary copy holding two generated scenes.
 * StartInLogin then loads one of them, finds its TestScene through curScene_, which Awake sets,
 * and enters it. TearDown undoes the redirection.
 */
#include "tests/support/ShellTest.h"

#include <fstream>

#include "app/AppComponents.h"
#include "app/AppHooks.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace shelltest {

void TestScene::DeclareFields(engine::FieldList<TestScene>& f) {
  SceneBase::DeclareFields(f);
  f.Add("scene", &TestScene::scene);
  f.Add("initOnEnter", &TestScene::initOnEnter);
}

// Any name other than "Lobby" counts as Login.
const SceneType& TestScene::sceneType() const { return scene == "Lobby" ? SceneType::Lobby : SceneType::Login; }

void TestScene::Awake() { curScene_ = this; }

void TestScene::OnEnter() {
  SceneBase::OnEnter();
  journal.push_back("enter " + scene);
  if (initOnEnter) isInit = true;
}

void TestScene::OnLeave() {
  journal.push_back("leave " + scene);
  SceneBase::OnLeave();
}

namespace {

std::string SceneJson(const std::string& name) {
  // The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
  return R"({"scene": [
  {"name": ")" + name + R"(", "rect": {},
   "components": [
     {"type": "Canvas"},
     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
     {"type": "TestScene", "scene": ")" + name + R"("}
   ]}
]})";
}

}  // namespace

void ShellTest::SetUp() {
  UiTest::SetUp();
  RegisterAppComponents();
  engine::ComponentRegistry::Register<TestScene>();
  // The journal is static and would otherwise carry entries over from the previous test.
  TestScene::journal.clear();
  UIPopup::ClearPopup();
  SceneBase::_deepLinkDepth = 0;
  AppHooks::getDeepLink = nullptr;
  AppHooks::setDeepLink = nullptr;
  AppHooks::enterScene = nullptr;
  AppHooks::switchScene = nullptr;
  AppHooks::viemoToken = nullptr;
  Lt::Reset();

  resources_ = std::make_unique<engine::testing::TempFolder>("quendle-shell");
  std::filesystem::copy(QUENDLE_RESOURCE_DIR, resources_->path(), std::filesystem::copy_options::recursive);
  // Written after the copy, so that these replace the app's own scenes of the same names.
  WriteResource("Scenes/Login", SceneJson("Login"));
  WriteResource("Scenes/Lobby", SceneJson("Lobby"));
  engine::Resources::SetRoot(resources_->path());
}

void ShellTest::TearDown() {
  UIPopup::ClearPopup();
  UiTest::TearDown();
  // The root moves back before the temporary folder is deleted, so it never names a folder that is
  // gone.
  engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
  resources_.reset();
}

void ShellTest::WriteResource(const std::string& path, const std::string& json) {
  std::filesystem::path file = resources_->path() / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
  // A resource cached before this write would otherwise hide the new contents.
  engine::Resources::ClearCache();
}

TestScene* ShellTest::StartInLogin() {
  if (!engine::SceneManager::LoadScene("Login")) return nullptr;
  auto* scene = dynamic_cast<TestScene*>(SceneBase::curScene());
  if (scene) scene->OnEnter();
  return scene;
}

engine::GameObject* ShellTest::sceneCanvas() {
  SceneBase* scene = SceneBase::curScene();
  return scene ? scene->gameObject() : nullptr;
}

}  // namespace shelltest
