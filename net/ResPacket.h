#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "net/Packet.h"

// Base of every reply. A reply reads the envelope of the JSON reply, {"result": {"code",
// "message", "data"}}, and judges the code once, when it is built.
//
// Replies are built in two steps, because a base constructor cannot reach the subclass's
// parser: construct (the subclass's constructor binds its row), then Deserialize. Make does
// both:
//
//   auto reply = ResPacket::Make<SC_Login>(text);
//
// A subclass's Deserialize runs ResPacket::Deserialize first and reads its own fields from the
// returned "result" only when the code is a success.
class ResPacket : public Packet, public std::enable_shared_from_this<ResPacket> {
 public:
  ResPacket() = default;
  explicit ResPacket(const Protocol& row) : Packet(row) {}

  std::int32_t errCode = 0;
  std::string errMsg;
  bool isError = false;
  // The reply was not a JSON object with a "result" object holding a numeric "code". Nothing was judged and no alert
  // shown; the transport treats it like a failed transfer.
  bool malformed = false;
  // Set once the reply has been handed to the transport, so it is never handed over twice.
  bool handedOver = false;

  template <class T>
    requires std::is_base_of_v<ResPacket, T>
  static std::shared_ptr<T> Make(std::string_view text) {
    auto reply = std::make_shared<T>();
    reply->Deserialize(text);
    return reply;
  }
  // The same on another row, for a reply class read the same way on several rows. Never parse
  // in a constructor: an error reply hands itself over, which needs the shared owner.
  template <class T>
    requires std::is_base_of_v<ResPacket, T> && std::is_constructible_v<T, const Protocol&>
  static std::shared_ptr<T> Make(const Protocol& row, std::string_view text) {
    auto reply = std::make_shared<T>(row);
    reply->Deserialize(text);
    return reply;
  }
  // Builds the reply and hands it to the transport unless judging the code already did.
  template <class T>
    requires std::is_base_of_v<ResPacket, T>
  static std::shared_ptr<T> Deliver(std::string_view text) {
    auto reply = Make<T>(text);
    reply->HandOver();
    return reply;
  }

  std::string Serialize() override { return {}; }
  // Reads "result", its "code" and "message", judges the code and shows the generic alert when
  // the code asks for one. Returns "result"; none for a malformed reply.
  std::optional<JSONObject> Deserialize(std::string_view text) override;

  // The "code" of a "result" object: none when it is missing or not a whole number in range, so
  // an unreadable code is never taken for success.
  static std::optional<std::int32_t> ReadCode(const engine::json::Value& result);

  // Judges errCode for the host of the row: true when the generic alert is due. Every code but
  // the host's success code (0 on the main API, 1000 on the second) sets isError. On the main
  // API an error reply is handed over at once (its waiter completes before any alert opens);
  // 50 shows nothing and 300 the server's message. On the second API 3000 shows the server's
  // message.
  bool CheckError();
  // The generic alert: the localised text of the code's NetError (or NetError_v2) name, and the
  // code in parentheses.
  void ShowError();
  void ShowASPError();
  void ShowServerMessage();

  // Hands the reply to the transport once.
  void HandOver();
  // Where replies are handed over: the transport's Recieve. Until one is set a hand-over is
  // logged and dropped.
  static void SetReceiver(std::function<void(std::shared_ptr<ResPacket>)> receiver);

  // The text key of a code: its member name, or its decimal digits when it has none.
  static std::string ErrorName(std::int32_t code, bool secondHost);
  static std::string ErrorText(std::int32_t code, bool secondHost);

 private:
  bool IsSecondHost() const { return protocol && protocol->uriType == UriType::Asp; }
  void ShowAlert(std::string text);
};
