/*
 * Holds the storage for the static scene values the class declares.
 */
#include "app/SceneType.h"

SceneType SceneType::Login;
SceneType SceneType::Lobby;
NCORE_ENUM_INIT(SceneType);
