/*
 * Builds a LobbyMenu from one JSON row, with the three dates going through ReadDate so that a bad
 * one costs just that field, while exceptions from the other getters are not caught here.
 */
#include "lobby/LobbyMenu.h"

#include <exception>

#include "engine/runtime/Debug.h"

namespace {

engine::DateTime ReadDate(const JSONObject& json, std::string_view key) {
  try {
    return json.GetDate(key);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Lobby menu: \"" + std::string(key) + "\" is not a date (" + e.what() + ")");
    return engine::DateTime::MinValue;
  }
}

}  // namespace

LobbyMenu::LobbyMenu(const JSONObject& json) {
  // The cast checks nothing: a number with no enumerator, say 7, is stored as it is, so code that
  // switches on type must allow for it.
  type = static_cast<LobbyMenuType>(json.GetInt("menu_id"));
  name = json.GetStr("menu_name");
  desc = json.GetStr("menu_desc");
  imgUri = json.GetStr("menu_image");
  startTime = ReadDate(json, "menu_opens_at");
  endTime = ReadDate(json, "menu_closes_at");
  changeTime = ReadDate(json, "menu_updated_at");
  hasEvent = json.GetBool("has_tooltip");
  remainSec = json.GetInt("tooltip_remain_sec");
  eventTitle = json.GetStr("event_title");
  order = json.GetInt("menu_order");
}
