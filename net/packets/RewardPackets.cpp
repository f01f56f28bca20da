#include "net/packets/RewardPackets.h"

#include "net/packets/ReplyRead.h"

using replyread::Success;
using replyread::SuccessData;

EventData::EventData(const JSONObject& json)
    : id(json.GetInt("EVENT_NO")),
      type(json.GetInt("EVENT_TYPE")),
      productLeftNum(json.GetInt("EVENT_PRODUCT_LEFT_NUM")),
      width(json.GetInt("EVENT_NOTI_WIDTH")),
      height(json.GetInt("EVENT_NOTI_HEIGHT")),
      name(json.GetStr("EVENT_NAME")),
      desc(json.GetStr("EVENT_DESC")),
      date(json.GetStr("EVENT_DATE_END")),
      remainSec(json.GetStr("EVENT_REMAIN_SEC")),
      productName(json.GetStr("EVENT_PRODUCT_NAME")),
      productImage(json.GetStr("EVENT_PRODUCT_IMAGE")),
      finishImage(json.GetStr("EVENT_FINISH_IMAGE")),
      uri(json.GetStr("EVENT_NOTI_IMAGE")),
      deepLink(json.GetStr("TARGET_URL")),
      giftTitle(json.GetStr("GIFT_TITLE")),
      giftDesc(json.GetStr("GIFT_DESC")) {}

PostData::PostData(const JSONObject& json)
    : id(json.GetInt("id")),
      type(jsonread::EnumOf<PostItemType>(json, "type").value_or(PostItemType::GOLD)),
      title(json.GetStr("title")),
      desc(json.GetStr("desc")),
      order(json.GetInt("order_num")) {
  if (type == PostItemType::ITEM) {
    itemId = json.GetInt("value");
    qty = 1;
  } else {
    qty = json.GetInt("value");
  }
}

std::optional<JSONObject> SC_GetAllEventList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = Success(*this, result)) eventList = replyread::RecordsOf<EventData>(*ok, "event_list_238");
  return result;
}

std::optional<JSONObject> SC_GetAttenfInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    const JSONObject attend = jsonread::ObjectOf(*data, "attend");
    day = attend.GetInt("DAYS");
    gold = attend.GetInt("GOLD");
    avatarGold = attend.GetInt("ITEM_MONEY");
    title = attend.GetStr("ATTED_TITLE");
    desc = attend.GetStr("ATTED_DESC");
    isLast = attend.GetStr("LAST_YN") == "Y";
  }
  return result;
}

std::string CS_SetDailyQuestDone::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "qst_seq", questNum);
  return text;
}

std::optional<JSONObject> SC_SetDailyQuestDone::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    questNo = data->GetStr("QUEST_NO");
    avatarGold = data->GetInt("ITEM_MONEY");
    isReward = data->GetStr("REWARD_YN") == "Y";
  }
  return result;
}

std::optional<JSONObject> SC_GetPostList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = Success(*this, result)) postList = replyread::RecordsOf<PostData>(*ok, "gift");
  return result;
}

std::string CS_GetPost::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "g_id", postId);
  return text;
}

std::optional<JSONObject> SC_GetPost::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = Success(*this, result)) totalGold = ok->GetInt("total_gold");
  return result;
}

std::string CS_GetHomeWorkGold::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "homework_id", homeworkId);
  AppendField(text, "type", NCore::EnumName(type));
  return text;
}

std::optional<JSONObject> SC_GetHomeWorkGold::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    gold = data->GetInt("total_gold");
    rewardGold = data->GetInt("reward_gold");
  }
  return result;
}

void SC_GetAllEventList::OnSC_GetAllEventList(const std::string& text) { ResPacket::Deliver<SC_GetAllEventList>(text); }
void SC_GetAttenfInfo::OnSC_GetAttenfInfo(const std::string& text) { ResPacket::Deliver<SC_GetAttenfInfo>(text); }
void SC_SetDailyQuestDone::OnSC_SetDailyQuestDone(const std::string& text) { ResPacket::Deliver<SC_SetDailyQuestDone>(text); }
void SC_GetPostList::OnSC_GetPostList(const std::string& text) { ResPacket::Deliver<SC_GetPostList>(text); }
void SC_GetPost::OnSC_GetPost(const std::string& text) { ResPacket::Deliver<SC_GetPost>(text); }
void SC_GetHomeWorkGold::OnSC_GetHomeWorkGold(const std::string& text) { ResPacket::Deliver<SC_GetHomeWorkGold>(text); }
