#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

// The country check, the downloads of the text table and of the game data, the room data and
// the client error log: calls no screen of this app makes.

class CS_IPCheck : public ReqPacket {
 public:
  CS_IPCheck() : ReqPacket(Protocol::IP_CHECK) {}
};

class SC_IPCheck : public ResPacket {
 public:
  SC_IPCheck() : ResPacket(Protocol::IP_CHECK) {}
  std::string localeCode;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class CS_GetLocaleData : public ReqPacket {
 public:
  CS_GetLocaleData() : ReqPacket(Protocol::GET_LOCALE_DATA) {}
};

// The text table itself: no envelope, only the parsed text.
class SC_GetLocaleData : public ResPacket {
 public:
  SC_GetLocaleData() : ResPacket(Protocol::GET_LOCALE_DATA) {}
  std::optional<JSONObject> table;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class CS_GetGameData : public ReqPacket {
 public:
  std::string nation;
  std::string language;
  std::string clientType;
  std::string avatarShopVer;
  std::string wordVer;
  std::string freeTalkVer;
  std::string trophyVer;
  CS_GetGameData() : ReqPacket(Protocol::GET_GAME_DATA) {}
  std::string Serialize() override;
};

class SC_GetGameData : public ResPacket {
 public:
  SC_GetGameData() : ResPacket(Protocol::GET_GAME_DATA) {}
  JSONObject gameData;  // the whole "result", whatever its code
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class CS_GetMyRoomData : public ReqPacket {
 public:
  std::string language;
  CS_GetMyRoomData() : ReqPacket(Protocol::GET_MY_ROOM_DATA) {}
  std::string Serialize() override;
};

class SC_GetMyRoomData : public ResPacket {
 public:
  SC_GetMyRoomData() : ResPacket(Protocol::GET_MY_ROOM_DATA) {}
};

class CS_SendErrorLog : public ReqPacket {
 public:
  std::int64_t uid = 0;  // 0 before sign-in
  std::string condition;
  std::string stacktrace;
  CS_SendErrorLog() : ReqPacket(Protocol::SendErrorLog) {}
  std::string Serialize() override;
};

class SC_SendErrorLog : public ResPacket {
 public:
  SC_SendErrorLog() : ResPacket(Protocol::SendErrorLog) {}
  // Not registered: nothing waits for this reply.
  static void OnSC_SendErrorLog(const std::string& text);
};

// A reply class of no row.
class pp : public ResPacket {
 public:
  pp() = default;
};
