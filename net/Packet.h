#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/Protocol.h"
#include "ui/JSONObject.h"

// Base of every request and reply: the registry row of its call.
class Packet {
 public:
  Packet() = default;
  explicit Packet(const Protocol& row) : protocol(&row) {}
  virtual ~Packet() = default;

  const Protocol* protocol = nullptr;

  // The row's path, and its name: the dispatch key. Empty without a row.
  std::string packetId() const { return protocol ? protocol->packetId : std::string(); }
  std::string packetName() const { return protocol ? protocol->name : std::string(); }

  virtual std::string Serialize() = 0;
  virtual std::optional<JSONObject> Deserialize(std::string_view text) = 0;

  // What closing this call's error alert (or cancelling its retry) does: only the sign-out level
  // acts, signing out and returning to the login scene.
  void PacketResultAction() const { ResultAction(protocol); }
  static void ResultAction(const Protocol* row);
};
