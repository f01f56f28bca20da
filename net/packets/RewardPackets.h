/*
 * Declares requests and replies in pairs: a CS_ class and its SC_ partner are constructed with the
 * same Protocol row, which is what ties a reply to its request. A request that carries parameters
 * has public fields, which the caller fills before its Serialize override runs; the others add
 * nothing to ReqPacket. A reply starts from default values, takes the reply text in Deserialize,
 * and has a static OnSC_ function that receives that text. EventData and PostData are the elements
 * of the two list replies.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/BookInfo.h"
#include "core/EnumText.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

// Events, attendance, daily quests, gift mail and homework gold: calls no screen of this app
// makes.

class EventData {
 public:
  std::int32_t id = 0;
  std::int32_t type = 0;
  std::int32_t productLeftNum = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string name;
  std::string desc;
  std::string date;
  // Kept as text, unlike the numeric fields above, so it has to be converted before any
  // arithmetic.
  std::string remainSec;
  std::string productName;
  std::string productImage;
  std::string finishImage;
  std::string uri;
  std::string deepLink;
  std::string giftTitle;
  std::string giftDesc;

  EventData() = default;
  // Explicit, so a JSONObject never turns into an event by accident, for example when one is
  // passed where an EventData is expected.
  explicit EventData(const JSONObject& json);
};

enum class PostItemType { GOLD = 0, ITEM = 1 };
NCORE_ENUM_NAMES(PostItemType, GOLD, ITEM);

// One gift in the gift mail.
class PostData {
 public:
  std::int32_t id = 0;
  // A default-constructed gift reads as GOLD with qty 0, so the type alone does not show that a
  // gift was filled in.
  PostItemType type = PostItemType::GOLD;
  std::int32_t itemId = 0;
  std::int32_t qty = 0;
  std::string title;
  std::string desc;
  std::int32_t order = 0;

  PostData() = default;
  explicit PostData(const JSONObject& json);
};

class CS_GetAllEventList : public ReqPacket {
 public:
  CS_GetAllEventList() : ReqPacket(Protocol::GET_All_EVENT_LIST) {}
};

class SC_GetAllEventList : public ResPacket {
 public:
  SC_GetAllEventList() : ResPacket(Protocol::GET_All_EVENT_LIST) {}
  // Empty until a reply is read, so an empty list does not tell "no events" from "not read yet".
  std::vector<EventData> eventList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetAllEventList(const std::string& text);
};

class CS_GetAttenfInfo : public ReqPacket {
 public:
  CS_GetAttenfInfo() : ReqPacket(Protocol::GET_ATTENF_INFO) {}
};

class SC_GetAttenfInfo : public ResPacket {
 public:
  SC_GetAttenfInfo() : ResPacket(Protocol::GET_ATTENF_INFO) {}
  std::int32_t day = 0;
  std::int32_t gold = 0;
  std::int32_t avatarGold = 0;
  std::string title;
  std::string desc;
  bool isLast = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetAttenfInfo(const std::string& text);
};

class CS_SetDailyQuestDone : public ReqPacket {
 public:
  // Text like questNo in the reply, so a value such as "07" keeps its leading zero.
  std::string questNum;
  CS_SetDailyQuestDone() : ReqPacket(Protocol::SET_DAILY_QUEST_DONE) {}
  std::string Serialize() override;
};

class SC_SetDailyQuestDone : public ResPacket {
 public:
  SC_SetDailyQuestDone() : ResPacket(Protocol::SET_DAILY_QUEST_DONE) {}
  std::string questNo;
  std::int32_t avatarGold = 0;
  bool isReward = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_SetDailyQuestDone(const std::string& text);
};

class CS_GetPostList : public ReqPacket {
 public:
  CS_GetPostList() : ReqPacket(Protocol::GET_POST_LIST) {}
};

class SC_GetPostList : public ResPacket {
 public:
  SC_GetPostList() : ResPacket(Protocol::GET_POST_LIST) {}
  std::vector<PostData> postList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetPostList(const std::string& text);
};

class CS_GetPost : public ReqPacket {
 public:
  std::int32_t postId = 0;
  CS_GetPost() : ReqPacket(Protocol::GET_POST) {}
  std::string Serialize() override;
};

class SC_GetPost : public ResPacket {
 public:
  SC_GetPost() : ResPacket(Protocol::GET_POST) {}
  std::int32_t totalGold = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetPost(const std::string& text);
};

class CS_GetHomeWorkGold : public ReqPacket {
 public:
  std::int32_t homeworkId = 0;
  // Has a usable default, so a caller that forgets to set it asks about VXLSN instead of getting
  // an error.
  BookActiType type = BookActiType::VXLSN;
  CS_GetHomeWorkGold() : ReqPacket(Protocol::GET_HOMEWORK_GOLD) {}
  std::string Serialize() override;
};

class SC_GetHomeWorkGold : public ResPacket {
 public:
  SC_GetHomeWorkGold() : ResPacket(Protocol::GET_HOMEWORK_GOLD) {}
  std::int32_t gold = 0;
  std::int32_t rewardGold = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetHomeWorkGold(const std::string& text);
};
