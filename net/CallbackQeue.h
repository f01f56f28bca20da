#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ui/JSONObject.h"

// The received replies and the handlers that turn each into its typed reply, by packet name.
class CallbackQeue {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // True while the queue is being drained.
  bool bUpdate = false;
  std::deque<JSONObject> reciveList;
  std::map<std::string, Handler, std::less<>> dispathcers;

  // Registers the handler of a packet name. Throws std::logic_error when the name already has one
  // or the handler is empty: the table is part of the program's set-up.
  void AddDispatch(std::string packetName, Handler handler);
  bool HasDispatch(std::string_view packetName) const;

  // Queues a decorated reply and drains the queue.
  void AddRecieve(JSONObject object);
  // Hands each queued reply, written out as text, to the handler of its "packet_name"; a reply
  // whose name has none is dropped.
  void Update();
};
