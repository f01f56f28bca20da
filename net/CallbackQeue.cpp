#include "net/CallbackQeue.h"

#include <stdexcept>
#include <utility>

void CallbackQeue::AddDispatch(std::string packetName, Handler handler) {
  if (!handler) throw std::logic_error("CallbackQeue: empty handler for " + packetName);
  if (dispathcers.count(packetName)) throw std::logic_error("CallbackQeue: " + packetName + " is registered twice");
  dispathcers.emplace(std::move(packetName), std::move(handler));
}

bool CallbackQeue::HasDispatch(std::string_view packetName) const {
  return dispathcers.find(packetName) != dispathcers.end();
}

void CallbackQeue::AddRecieve(JSONObject object) {
  // A handler that threw left the flag set with nothing queued; dispatching goes on.
  if (reciveList.empty()) bUpdate = false;
  reciveList.push_back(std::move(object));
  Update();
}

void CallbackQeue::Update() {
  if (bUpdate) return;
  bUpdate = true;
  while (!reciveList.empty()) {
    JSONObject object = std::move(reciveList.front());
    reciveList.pop_front();
    auto it = dispathcers.find(object.GetStr("packet_name"));
    if (it == dispathcers.end()) continue;
    // Copied: a handler may not change the table, but the call must not depend on that.
    Handler handler = it->second;
    handler(object.ToString());
  }
  bUpdate = false;
}
