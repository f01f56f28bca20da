#pragma once

#include "core/NEnum.h"

// The two scenes of the app. A value's name is also the name of the scene file to load.
class SceneType : public NCore::NEnum<SceneType> {
 public:
  static SceneType Login;
  static SceneType Lobby;
  NCORE_ENUM_VALUES(SceneType, Login, Lobby)

  // Scenes ship with the app; none comes from a downloaded bundle.
  bool isAssetBundle = false;
};
