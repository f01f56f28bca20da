/*
 * Reads the common envelope of a reply, judges its code and routes the outcome. Deserialize checks
 * the shape first, then fills errCode and errMsg, and CheckError decides which alert is due and
 * whether the reply goes to the receiver at once. The receiver is a single function shared by the
 * replies, so SetReceiver has to run before the first hand-over.
 */
#include "net/ResPacket.h"

#include <cmath>
#include <limits>

#include "engine/runtime/Debug.h"
#include "net/NetContext.h"
#include "ui/Lt.h"

namespace {

constexpr std::int32_t kSuccess = 0;
constexpr std::int32_t kNotExistUser = 50;
constexpr std::int32_t kSystemMessage = 300;
constexpr std::int32_t kSuccessV2 = 1000;
constexpr std::int32_t kUndefinedErrorV2 = 3000;

// A function-local static is built on first use, so a receiver can be set even during static
// initialisation elsewhere.
std::function<void(std::shared_ptr<ResPacket>)>& Receiver() {
  static std::function<void(std::shared_ptr<ResPacket>)> receiver;
  return receiver;
}

}  // namespace

std::optional<JSONObject> ResPacket::Deserialize(std::string_view text) {
  std::string error;
  std::optional<JSONObject> root = JSONObject::Parse(text, &error);
  if (!root) {
    malformed = true;
    isError = true;
    engine::Debug::LogWarning("Reply [" + packetName() + "] is not a JSON object: " + error);
    return std::nullopt;
  }
  const engine::json::Value* resultValue = root->GetValue("result");
  if (!resultValue || !resultValue->IsObject()) {
    malformed = true;
    isError = true;
    engine::Debug::LogWarning("Reply [" + packetName() + "] has no \"result\" object");
    return std::nullopt;
  }
  const std::optional<std::int32_t> code = ReadCode(*resultValue);
  if (!code) {
    malformed = true;
    isError = true;
    engine::Debug::LogWarning("Reply [" + packetName() + "] has no numeric \"code\" in its \"result\"");
    return std::nullopt;
  }
  std::optional<JSONObject> result = root->GetObject("result");
  errCode = *code;
  // Read before the code is judged, because CheckError may show this message.
  errMsg = result->GetStr("message");
  if (CheckError()) {
    if (IsSecondHost())
      ShowASPError();
    else
      ShowError();
  }
  return result;
}

std::optional<std::int32_t> ResPacket::ReadCode(const engine::json::Value& result) {
  const engine::json::Value* code = result.Find("code");
  if (!code || !code->IsNumber()) return std::nullopt;
  const double n = code->AsNumber();
  // The range is tested before the cast, which is undefined for a double that does not fit. 200.5
  // fails the whole-number test, 3000000000 the upper limit, and NaN differs even from itself.
  if (n != std::trunc(n) || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(n);
}

bool ResPacket::CheckError() {
  if (IsSecondHost()) {
    if (errCode == kSuccessV2) return false;
    isError = true;
    if (errCode == kUndefinedErrorV2) {
      // The alert is already open, so false keeps Deserialize from opening a second one.
      ShowServerMessage();
      return false;
    }
    return true;
  }
  if (errCode == kSuccess) return false;
  isError = true;
  // This runs inside Deserialize, so the receiver sees the reply before a subclass has gone on to
  // its own fields. A second-host error is not handed over here but waits for Deliver.
  HandOver();
  if (errCode == kNotExistUser) return false;
  if (errCode == kSystemMessage) {
    ShowServerMessage();
    return false;
  }
  return true;
}

std::string ResPacket::ErrorName(std::int32_t code, bool secondHost) {
  // The same number can name different errors on the two hosts, so the host picks the enum.
  std::string_view name = secondHost ? NCore::EnumName(static_cast<NetError_v2>(code))
                                     : NCore::EnumName(static_cast<NetError>(code));
  return name.empty() ? std::to_string(code) : std::string(name);
}

std::string ResPacket::ErrorText(std::int32_t code, bool secondHost) {
  return Lt::text(ErrorName(code, secondHost)) + "(" + std::to_string(code) + ")";
}

void ResPacket::ShowError() { ShowAlert(ErrorText(errCode, false)); }
void ResPacket::ShowASPError() { ShowAlert(ErrorText(errCode, true)); }
void ResPacket::ShowServerMessage() { ShowAlert(errMsg); }

void ResPacket::ShowAlert(std::string text) {
  NetAlert alert;
  alert.text = std::move(text);
  alert.imageName = "im_alert";
  // The row outlives the reply; the reply may be gone when the alert closes.
  const Protocol* row = protocol;
  alert.onClose = [row](bool) { Packet::ResultAction(row); };
  NetContext::Ui().ShowAlert(std::move(alert));
}

void ResPacket::HandOver() {
  if (handedOver) return;
  // Set before the receiver runs, so a nested call returns at once. It also stays set when the
  // reply is dropped below, so there is no second try.
  handedOver = true;
  std::shared_ptr<ResPacket> self = weak_from_this().lock();
  if (!self) {
    engine::Debug::LogWarning("Reply [" + packetName() + "] was not built by ResPacket::Make and cannot be handed over");
    return;
  }
  if (!Receiver()) {
    engine::Debug::LogWarning("Reply [" + packetName() + "] handed over, but no transport receives replies");
    return;
  }
  Receiver()(std::move(self));
}

void ResPacket::SetReceiver(std::function<void(std::shared_ptr<ResPacket>)> receiver) {
  Receiver() = std::move(receiver);
}
