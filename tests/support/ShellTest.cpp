#include "tests/support/ShellTest.h"

#include <fstream>

#include "app/AppHooks.h"
#include "app/ShellComponents.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/GuiFields.h"
#include "engine/gui/HorizontalLayoutGroup.h"
#include "engine/gui/RectTransform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/gui/SpriteAtlas.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace shelltest {

namespace {

template <class T, class Declare>
void RegisterIfMissing(const char* name, Declare declare) {
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name, declare);
}

}  // namespace

void EnsureGuiTypes() {
  using namespace engine;
  if (!ComponentRegistry::Find("Image")) RegisterGuiGraphicsComponents();
  RegisterIfMissing<RectTransform>("RectTransform", [](FieldList<RectTransform>& f) {
    f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    f.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    f.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    f.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    f.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    f.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    f.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
  });
  RegisterIfMissing<Canvas>("Canvas", [](FieldList<Canvas>& f) {
    f.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
    f.Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
  });
  RegisterIfMissing<CanvasScaler>("CanvasScaler", [](FieldList<CanvasScaler>& f) {
    f.Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
    f.Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor);
    f.Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution);
    f.Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode);
    f.Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
    f.Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
               &CanvasScaler::SetReferencePixelsPerUnit);
  });
  if (!ComponentRegistry::Find("Button")) ComponentRegistry::Register<Button>();
  RegisterIfMissing<HorizontalLayoutGroup>("HorizontalLayoutGroup", [](FieldList<HorizontalLayoutGroup>& f) {
    using G = HorizontalOrVerticalLayoutGroup;
    f.Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::SetChildAlignment);
    f.Property("spacing", &G::spacing, &G::SetSpacing);
    f.Property("childControlWidth", &G::childControlWidth, &G::SetChildControlWidth);
    f.Property("childControlHeight", &G::childControlHeight, &G::SetChildControlHeight);
    f.Property("childForceExpandWidth", &G::childForceExpandWidth, &G::SetChildForceExpandWidth);
    f.Property("childForceExpandHeight", &G::childForceExpandHeight, &G::SetChildForceExpandHeight);
  });
}

void TestScene::DeclareFields(engine::FieldList<TestScene>& f) {
  SceneBase::DeclareFields(f);
  f.Add("scene", &TestScene::scene);
  f.Add("initOnEnter", &TestScene::initOnEnter);
}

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
  return R"({"scene": [
  {"name": ")" + name + R"(", "rect": {},
   "components": [
     {"type": "Canvas"},
     {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
     {"type": "TestScene", "scene": ")" + name + R"("}
   ]}
]})";
}

}  // namespace

void ShellTest::SetUp() {
  UiTest::SetUp();
  EnsureGuiTypes();
  RegisterShellComponents();
  engine::ComponentRegistry::Register<TestScene>();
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
  WriteResource("Scenes/Login", SceneJson("Login"));
  WriteResource("Scenes/Lobby", SceneJson("Lobby"));
  engine::Resources::SetRoot(resources_->path());
}

void ShellTest::TearDown() {
  UIPopup::ClearPopup();
  UiTest::TearDown();
  engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
  resources_.reset();
}

void ShellTest::WriteResource(const std::string& path, const std::string& json) {
  std::filesystem::path file = resources_->path() / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
  engine::Resources::ClearCache();
}

TestScene* ShellTest::StartInLogin() {
  if (!engine::SceneManager::LoadScene("Login")) return nullptr;
  auto* scene = dynamic_cast<TestScene*>(SceneBase::curScene());
  if (scene) scene->OnEnter();
  return scene;
}

}  // namespace shelltest
