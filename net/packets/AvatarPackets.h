/*
 * Declares the request and reply classes for avatar and expression calls, where both halves of a
 * call give the same Protocol row to their base. A caller sets a request's public fields before
 * Serialize reads them. A reply's fields start at their defaults and change only in Deserialize
 * after a successful reply, so a default value alone does not prove that the server sent it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/Avatar.h"
#include "account/ExpData.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"


// Avatar and expression-card calls that no screen of this app makes.

class CS_CreateAvatar : public ReqPacket {
 public:
  std::int32_t year = 0;
  // Sent as the given text, unlike CS_UpdateAvatarInfo, which takes a SexType and sends its name.
  std::string sex;
  std::vector<std::int32_t> favoriteList;
  CS_CreateAvatar() : ReqPacket(Protocol::CREATE_AVATAR) {}
  std::string Serialize() override;
};

class SC_CreateAvatar : public ResPacket {
 public:
  SC_CreateAvatar() : ResPacket(Protocol::CREATE_AVATAR) {}
  // Stays 0 until a successful reply brings a readable id.
  std::int32_t charId = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_CreateAvatar(const std::string& text);
};

// The only request that starts without the common prefix.
class CS_DeleteAvatar : public ReqPacket {
 public:
  std::int32_t charId = 0;
  CS_DeleteAvatar() : ReqPacket(Protocol::DELETE_AVATAR) {}
  std::string Serialize() override;
};

// Has no fields and no Deserialize of its own, so the base class reads the entire reply.
class SC_DeleteAvatar : public ResPacket {
 public:
  SC_DeleteAvatar() : ResPacket(Protocol::DELETE_AVATAR) {}
  static void OnSC_DeleteAvatar(const std::string& text);
};

class CS_UpdateAvatarInfo : public ReqPacket {
 public:
  SexType sex = SexType::M;
  std::int32_t charType = 0;
  std::string nickName;
  CS_UpdateAvatarInfo() : ReqPacket(Protocol::UPDATE_AVATAR_INFO) {}
  std::string Serialize() override;
};

class SC_UpdateAvatarInfo : public ResPacket {
 public:
  SC_UpdateAvatarInfo() : ResPacket(Protocol::UPDATE_AVATAR_INFO) {}
  static void OnSC_UpdateAvatarInfo(const std::string& text);
};

// Adds no fields; the text from ReqPacket::Serialize is the complete request.
class CS_GetAvatarInfo : public ReqPacket {
 public:
  CS_GetAvatarInfo() : ReqPacket(Protocol::GET_AVATAR_INFO) {}
};

class SC_GetAvatarInfo : public ResPacket {
 public:
  SC_GetAvatarInfo() : ResPacket(Protocol::GET_AVATAR_INFO) {}
  // Filled from the reply's "collections", while favorite comes from "favorites"; both are
  // replaced as a whole.
  std::vector<std::int32_t> trophyList;
  std::vector<std::int32_t> favorite;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetAvatarInfo(const std::string& text);
};

class CS_GetAvatarExpression : public ReqPacket {
 public:
  CS_GetAvatarExpression() : ReqPacket(Protocol::GET_AVATAR_EXPRESSION) {}
};

class SC_GetAvatarExpression : public ResPacket {
 public:
  SC_GetAvatarExpression() : ResPacket(Protocol::GET_AVATAR_EXPRESSION) {}
  // One entry for each object in the reply's "data" array, in the order sent.
  std::vector<ExpData> expressionList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetAvatarExpression(const std::string& text);
};

class CS_StudyExpression : public ReqPacket {
 public:
  std::int32_t expId = 0;
  CS_StudyExpression() : ReqPacket(Protocol::STUDY_EXPRESSION) {}
  std::string Serialize() override;
};

class SC_StudyExpression : public ResPacket {
 public:
  SC_StudyExpression() : ResPacket(Protocol::STUDY_EXPRESSION) {}
  // Taken from the reply's own "exp_seq", not copied from the request that was sent.
  std::int32_t expId = 0;
  std::int32_t studyCnt = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_StudyExpression(const std::string& text);
};

class CS_ExpressionGameResult : public ReqPacket {
 public:
  // Goes out as "exp_seq", the same key that CS_StudyExpression uses for expId; type goes out as
  // "game_method".
  std::int32_t id = 0;
  std::string type;
  CS_ExpressionGameResult() : ReqPacket(Protocol::EXPRESSION_GAME_RESULT) {}
  std::string Serialize() override;
};

class SC_ExpressionGameResult : public ResPacket {
 public:
  SC_ExpressionGameResult() : ResPacket(Protocol::EXPRESSION_GAME_RESULT) {}
  // Read from "item_money", which lies beside "data" in the reply rather than inside it.
  std::int32_t gold = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_ExpressionGameResult(const std::string& text);
};

