#pragma once

#include <string>

#include "app/HBBehaviour.h"
#include "app/SceneType.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

class Atlas;
class UIBridge;

// Base of the scene objects of the login and lobby scenes: entry and exit, the back key with the
// quit confirmation, and the deep-link walker.
class SceneBase : public HBBehaviour {
 public:
  static constexpr double kBackPressWindow = 0.5;

  static void DeclareFields(engine::FieldList<SceneBase>& f);

  // The scene object of the loaded scene; null between a scene's exit and the next registration.
  static SceneBase* curScene() { return curScene_.get(); }
  // The current scene's atlases, the second place sprites are looked up.
  static inline engine::Ref<Atlas> curAtlas;
  static inline int _deepLinkDepth = 0;

  UIBridge* uiBridge() const { return uiBridge_.get(); }
  // Set in the scene; when unset the first atlas under the scene object is taken.
  engine::Ref<Atlas> uiAtlas;
  // The scene's own entry has finished; the loader waits for it.
  bool isInit = false;
  // Back with nothing to close asks before quitting (true) or quits on a second press within
  // half a second (false). A scene setting.
  bool isShowQuitPopup = true;

  virtual const SceneType& sceneType() const = 0;
  virtual void OnEnter();
  virtual void OnLeave();
  // The back key, once per frame.
  void Update() override;
  // True when the press was handled (always).
  virtual bool OnBack();
  // The next "/"-separated segment of the pending deep link; "End" past the last one, which
  // also empties the link.
  virtual std::string ProgressDeepLink();

  // Ignores the press while the overlay is up, else closes the top popup, else runs the quit
  // step; true only in the last case.
  bool CheckForQuittingApp();

  void SwitchScene(const SceneType* type);
  void SwitchScene(const SceneType& type) { SwitchScene(&type); }

 protected:
  static inline engine::Ref<SceneBase> curScene_;
  engine::Ref<UIBridge> uiBridge_;

 private:
  void QuitStep();
  engine::Routine CoResetBackPress();
  int _backPressCount = 0;
};
