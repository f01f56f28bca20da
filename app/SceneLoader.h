#pragma once

#include <string>

#include "app/HBBehaviour.h"
#include "app/SceneType.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// Switches between the scenes behind a full-screen loading screen. The only way to change scenes.
class SceneLoader : public HBBehaviour {
  ENGINE_COMPONENT(SceneLoader)
 public:
  static constexpr double kDotSeconds = 0.3;

  static void DeclareFields(engine::FieldList<SceneLoader>& f);

  // Made from "Prefabs/SceneLoading" on first use and kept across scene switches.
  static SceneLoader* instance();

  // Starts a switch to the scene of type; a switch asked for while one runs is dropped. With
  // bResetLoader a switch that is under way is abandoned first.
  static void Switch(const SceneType* type, bool bResetLoader);
  static void Switch(const SceneType& type, bool bResetLoader) { Switch(&type, bResetLoader); }

  // Releases one show of the loading screen.
  void Hide();
  // A switch is under way.
  bool isLoading() const { return _bLoading; }
  int refCount() const { return _refCount; }

  // The loading screen's canvas (its object is what is shown and hidden) and label.
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Text> lbLoading;

  bool WantsUpdate() const override { return false; }

 private:
  void ShowScreen();
  engine::Routine CoSwitch(std::string sceneName);
  engine::Routine CoLoadingText();
  // Ends a switch that cannot go on: the loading screen goes and further switches are taken.
  void Abandon();

  std::string startTxt;
  bool hasStartTxt_ = false;
  int _refCount = 0;
  bool _bLoading = false;
  engine::RoutineHandle dots_;
  engine::RoutineHandle switch_;
};
