#pragma once

#include <cstdint>
#include <string>

#include "core/EnumText.h"
#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// The lobby menu entries the room-info reply can name.
enum class LobbyMenuType { None = 0, Homework = 1 };

NCORE_ENUM_NAMES(LobbyMenuType, None, Homework);

// One row of the room-info reply's "lobby_menu" array.
class LobbyMenu {
 public:
  LobbyMenuType type = LobbyMenuType::None;
  std::string name;
  std::string desc;
  std::string imgUri;
  engine::DateTime startTime;
  engine::DateTime endTime;
  engine::DateTime changeTime;
  bool hasEvent = false;
  std::int32_t remainSec = 0;
  std::string eventTitle;
  std::int32_t order = 0;

  LobbyMenu() = default;
  // A date that is not in the server's format reads as the minimum date, with a warning.
  explicit LobbyMenu(const JSONObject& json);
};
