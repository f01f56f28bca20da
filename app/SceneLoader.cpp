/*
 * Switches scenes behind a loading screen that outlives them. Switch shows the screen and starts
 * CoSwitch, which leaves the old scene, loads the new one, enters it and hides the screen once
 * that scene reports isInit. A reference count governs the screen, and _bLoading keeps a second
 * switch from starting meanwhile.
 */
#include "app/SceneLoader.h"

#include <memory>

#include "app/SceneBase.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "ui/UIPopup.h"

namespace {
engine::Ref<SceneLoader>& Instance() {
  static engine::Ref<SceneLoader> instance;
  return instance;
}
}  // namespace

void SceneLoader::DeclareFields(engine::FieldList<SceneLoader>& f) {
  f.Ref("canvas", &SceneLoader::canvas);
  f.Ref("lbLoading", &SceneLoader::lbLoading);
}

SceneLoader* SceneLoader::instance() {
  engine::Ref<SceneLoader>& instance = Instance();
  if (instance) return instance.get();
  engine::TemplateHandle tmpl = LoadTemplate("Prefabs/SceneLoading");
  if (!tmpl) throw newException("SceneLoading Load Fail");
  engine::GameObject* go = engine::Instantiate(tmpl, nullptr);
  SetUI(go);
  std::string& name = go->name;
  // Strips the copy marker, seven characters long, from the name: "SceneLoading(Clone)" becomes
  // "SceneLoading".
  for (std::size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
  auto* loader = go->GetComponent<SceneLoader>();
  if (!loader) {
    engine::DestroyImmediate(go);
    throw newException("SceneLoading Load Fail");
  }
  // The loader has to survive the scene change because the routine carrying it out runs on this
  // object.
  engine::DontDestroyOnLoad(go);
  instance = loader;
  return loader;
}

void SceneLoader::Switch(const SceneType* type, bool bResetLoader) {
  if (!type) {
    engine::Debug::LogError("Scene Type Error");
    return;
  }
  SceneLoader* loader = instance();
  if (bResetLoader) {
    loader->StopAllRoutines();
    // The label may show trailing dots at this moment. CoLoadingText takes its base text from the
    // label when it restarts, so without this the dots would become part of it.
    if (loader->hasStartTxt_ && loader->lbLoading) loader->lbLoading->SetText(loader->startTxt);
    loader->hasStartTxt_ = false;
    loader->_refCount = 0;
    loader->_bLoading = false;
  }
  // A request made during a switch is dropped, not queued.
  if (loader->_bLoading) return;
  loader->_bLoading = true;
  loader->ShowScreen();
  loader->switch_ = loader->StartRoutine(loader->CoSwitch(type->name));
}

void SceneLoader::ShowScreen() {
  ++_refCount;
  if (canvas) canvas->gameObject()->SetActive(true);
  if (!dots_.IsRunning()) dots_ = StartRoutine(CoLoadingText());
}

// Shows the label with 0, 1, 2 and 3 dots in turn, then starts over; it runs until Hide or a reset
// stops it.
engine::Routine SceneLoader::CoLoadingText() {
  startTxt = lbLoading ? lbLoading->text() : std::string();
  hasStartTxt_ = true;
  int dots = 0;
  while (true) {
    if (lbLoading) lbLoading->SetText(startTxt + std::string(static_cast<std::size_t>(dots), '.'));
    dots = (dots + 1) % 4;
    co_await engine::Seconds(kDotSeconds);
  }
}

// The name is taken by value so that it lives in the routine across its waits. OnLeave comes
// before the load because it clears curScene, which the later wait relies on.
engine::Routine SceneLoader::CoSwitch(std::string sceneName) {
  if (SceneBase* scene = SceneBase::curScene()) scene->OnLeave();
  UIPopup::ClearPopup();
  HBBehaviour::SwitchScene();

  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!op) {
    // The scene manager has reported the missing scene; leave the way open for the error alert.
    Abandon();
    co_return;
  }
  co_await engine::Until([op] { return op->isDone(); });
  if (!op->error().empty()) {
    engine::Debug::LogError("Scene Load Error: " + sceneName + ": " + op->error());
    Abandon();
    co_return;
  }
  // A finished load does not yet mean that the scene object has registered itself.
  co_await engine::Until([] { return SceneBase::curScene() != nullptr; });
  SceneBase::curScene()->OnEnter();
  co_await engine::Until([] {
    SceneBase* scene = SceneBase::curScene();
    return scene && scene->isInit;
  });
  Hide();
}

// Undoes one ShowScreen. After two of them the first Hide leaves the count at 1 and the screen up;
// the second takes it down and allows the next switch.
void SceneLoader::Hide() {
  --_refCount;
  if (_refCount >= 1) return;
  _refCount = 0;
  StopRoutine(dots_);
  if (hasStartTxt_ && lbLoading) lbLoading->SetText(startTxt);
  hasStartTxt_ = false;
  if (canvas) canvas->gameObject()->SetActive(false);
  _bLoading = false;
}

void SceneLoader::Abandon() {
  // Zeroing first makes Hide reach -1 and tear the screen down, however many ShowScreen calls are
  // outstanding.
  _refCount = 0;
  Hide();
}
