#include "net/packets/GameDataPackets.h"

#include <charconv>

#include "net/NetContext.h"
#include "net/packets/ReplyRead.h"

std::optional<JSONObject> SC_IPCheck::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = replyread::Success(*this, result)) localeCode = ok->GetStr("geoplugin_countryCode");
  return result;
}

std::optional<JSONObject> SC_GetLocaleData::Deserialize(std::string_view text) {
  std::string error;
  table = JSONObject::Parse(text, &error);
  if (!table) {
    malformed = true;
    isError = true;
    engine::Debug::LogWarning("Reply [" + packetName() + "] is not a JSON object: " + error);
  }
  return table;
}

std::string CS_GetGameData::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "nat_cd", nation);
  AppendField(text, "lan_cd", language);
  AppendField(text, "client_tp", clientType);
  AppendField(text, "s_ver", avatarShopVer);
  AppendField(text, "w_ver", wordVer);
  AppendField(text, "f_ver", freeTalkVer);
  AppendField(text, "t_ver", trophyVer);
  return text;
}

std::optional<JSONObject> SC_GetGameData::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (result) gameData = *result;
  return result;
}

std::string CS_GetMyRoomData::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "nation_gb", language);
  return text;
}

std::string CS_SendErrorLog::Serialize() {
  uid = 0;
  if (const NetUser* user = NetContext::State().user()) {
    const std::string& id = user->uid;
    std::from_chars(id.data(), id.data() + id.size(), uid);
  }
  std::string text = ReqPacket::Serialize();
  AppendField(text, "uid", uid);
  AppendField(text, "condition", condition);
  AppendField(text, "stacktrace", stacktrace);
  return text;
}

void SC_SendErrorLog::OnSC_SendErrorLog(const std::string& text) { ResPacket::Deliver<SC_SendErrorLog>(text); }
