#include "net/Protocol.h"

#include "app/Settings.h"

Protocol::Protocol(std::string packetId, MethodType type, UriType uriType, bool hasID, bool isJson, NetErrLv errLv,
                   bool isRespones, FromData fromData)
    : packetId(std::move(packetId)),
      type(type),
      uriType(uriType),
      hasID(hasID),
      isJson(isJson),
      errLv(errLv),
      isRespones(isRespones),
      fromData(fromData) {}

// The providers' endpoints are settings, read once the settings are loaded.
Protocol::Protocol(DirectRow row)
    : Protocol("", MethodType::POST, UriType::Direct, false, false, NetErrLv::Stay, true, FromData::None) {
  addressSetting = row.setting;
}

const Protocol* Protocol::GetFromPacketName(std::string_view name) {
  for (auto& [ordinal, row] : Values())
    if (row->name == name) return row;
  return nullptr;
}

const Protocol* Protocol::GetFromPacketId(std::string_view path) {
  for (auto& [ordinal, row] : Values())
    if (row->packetId == path) return row;
  return nullptr;
}

void Protocol::LoadDirectAddresses() {
  for (auto& [ordinal, row] : Values())
    if (row->uriType == UriType::Direct && !row->addressSetting.empty())
      row->packetId = Settings::Get(row->addressSetting);
}

// clang-format off
Protocol Protocol::IP_CHECK{"ZDUsers/getCountryCode", MethodType::POST, UriType::None, false, false, NetErrLv::Quit, true, FromData::None};
Protocol Protocol::SERVER_CHECK{"ZDConfig/quendle_info", MethodType::POST, UriType::None, false, false, NetErrLv::Quit, true, FromData::None};
Protocol Protocol::GET_LOCALE_DATA{"", MethodType::GET, UriType::CDN, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_GAME_DATA{"ZDConfig/getOpeningDataALL", MethodType::POST, UriType::None, false, false, NetErrLv::Quit, true, FromData::None};
Protocol Protocol::GET_MY_ROOM_DATA{"ZDContents/getMyRoomData", MethodType::POST, UriType::None, false, false, NetErrLv::Quit, true, FromData::None};
Protocol Protocol::REGISTER{"ZDUsers/register", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LOGIN{"ZDUsers/login", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LOGOUT{"ZDUsers/logout", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GUEST_LOGIN{"ZDUsers/loginAsGuest", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SESSION_LOGIN{"ZDUsers/loginByXRSESSION", MethodType::POST, UriType::None, false, false, NetErrLv::SignOut, true, FromData::None};
Protocol Protocol::GET_CHAR_LIST{"ZDUsers/getCharList", MethodType::POST, UriType::None, false, false, NetErrLv::SignOut, true, FromData::None};
Protocol Protocol::GET_All_EVENT_LIST{"ZDContents/getAllEventList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::CREATE_AVATAR{"ZDUsers/addCharacterWithFavoriteList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::DELETE_AVATAR{"ZDUsers/delChar", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_ROOM_INFO{"ZDContents/getRoomInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SEND_LOG{"ZDConfig/send_log", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, false, FromData::None};
Protocol Protocol::CREATE_CHARACTER{"ZDUsers/createCharacter", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::REG_STUDENT{"quendle/reg_student", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UN_REG_STUDENT{"quendle/del_student", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_HOMEWORK{"quest/list_v2", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_HOMEWORK_GOLD{"quest/get_gold", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::HOMEWORK_BOOK_INFO{"quest/unit_data", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_AVATAR_INFO{"ZDUsers/updateCharInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_POST_LIST{"ZDUsers/getGiftMailList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_POST{"ZDUsers/ProcessCharGift", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_AVATAR_WORD{"ZDContents/getWordCards", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_AVATAR_EXPRESSION{"ZDContents/getExpCardsAll", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WORDCARD_EXP_UP{"ZDContents/addWordEXP", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::STUDY_EXPRESSION{"ZDContents/setExpCardStudied", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::EXPRESSION_GAME_RESULT{"ZDContents/setExpCardMade", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_ATTENF_INFO{"ZDContents/getAttenfInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SET_DAILY_QUEST_DONE{"ZDUsers/setDailyQuestDone", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_FAVORITE{"ZDUsers/updateFavoriteList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_LOBBY_UPDATES{"ZDUsers/getLobbyUpdates", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_AVATAR_BIRTH{"ZDUsers/updateCharBirthYear", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_WORD_STAGE_LIST{"ZDContents/getStageList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_WORD_STAGE_JOIN{"ZDContents/actJoinStage", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_WORD_STAGE_INFO{"ZDContents/actJoinStage", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_PIPKIN_PICK{"ZDContents/pipkinsPickList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_SERIES_LIST{"ZDContents/seriesList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_VIDEO_LIST{"ZDContents/videoList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::VIDEO_SEARCH_POPULAR{"ZDContents/getTopSearchList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_VIDEO_PRODUCT{"ZDContents/getLibrFirstList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_VIDEO{"ZDContents/getRecommendedList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_RELATED_VIDEO{"ZDContents/getRelatedContents", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_VIDEOINFO{"ZDContents/videoInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SET_LIKEVIDEO{"ZDContents/getFunnyHeartyn", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::VIDEO_END{"ZDContents/evalContent", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QN_BOOK_LIST{"quendle/book_list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QN_BOOK_INFO{"quendle/book_info", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QN_BOOK_SEARCH{"quendle/book_search_list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_LIKE{"vexmoor/like/add", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_LIKE_DEL{"vexmoor/like/delete", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QN_STUDENT_INFO{"quendle/student_info", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_MAIN{"fennrows/main", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_LEVELLIST{"fennrows/level_info", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_BOOKLIST{"fennrows/content_list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_BOOK_INFO{"fennrows/book_info", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_BOOK_LIKE_LIST{"vexmoor/like/list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_RECENT_CONTENTS{"fennrows/recent_contents", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::FN_BRAND_INFO{"fennrows/brand_info", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_ACTI_RESULT{"quendle/save_result", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WORD_FLASH{"vexmoor/word_flash", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WORD_MATCH{"vexmoor/word_match", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UNSCRAMBLE{"vexmoor/unscramble", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_QUIZ{"vexmoor/quiz", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SUMMARY{"vexmoor/summary", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_AUDIO{"vexmoor/audio", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LISTEN_REPEAT{"vexmoor/lnr", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WORD_CHECK{"vexmoor/word_check", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_VIDEO{"quendle/video", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SEQUENCE_TELLING{"quendle/sequence_telling", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::PICTURE_NARRATION{"quendle/picture_narration", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GAP_FIL{"quendle/gap_fill", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BOOK_INTRO{"quendle/intro", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SHADOWING{"quendle/shadowing_contents", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::PS_MAIN{"experience/main", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::PS_MONTHLIST{"experience/month_list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::PS_WEEKCONTENT{"experience/week_content", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BUY_AVATAR_ITEMS{"ZDUsers/buyCharItems", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_GIFTICON_LIST{"shop2/get_item_list", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::BUY_GIFTICON{"shop2/buy_item", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WEAR_AVATAR_ITEM{"ZDUsers/updateEquipItemStat", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_CHAR_BG{"ZDUsers/updateCharBG", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LNR_THEME_LIST{"ZDContents/getLnRTheme", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LNR_THEME_INFO{"ZDContents/getLnRDetail", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SEND_STT_LOG{"ZDConfig/send_stt_log", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, false, FromData::None};
Protocol Protocol::QS_QUIZLIST{"ZDContents/getQuizList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QS_ROUND_CLEAR{"ZDContents/getQuizShowStageReward", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::QS_TOTAL_RESULT{"ZDContents/setQuizResult219", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_RANKING_THIS_WEEK{"ZDContents/getThisWeekRanking", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_RANKING_LAST_WEEK{"ZDContents/getLastWeekRanking", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_GAME_RULE{"ZDContents/getWordAnswerList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_GAME_LOG_LIST{"ZDContents/getChallLogList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_GAME_START{"ZDContents/getChallengeGameStart", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_GAME_RESULT{"ZDContents/addChallengeWordAnswerList", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::WC_GET_REWARD{"ZDContents/getChallengeReward", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_AVATAR_INFO{"ZDUsers/getProfileInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_ACCOUNT{"ZDUsers/updateAccount", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_CUR_EXPRESSION{"ZDUsers/getPipkinInfo", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::START_EF_GAME{"ZDUsers/startPipkinStage", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::UPDATE_EF_GAME{"ZDUsers/updatePipkinStage", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_LW_MAIN{"ZDContents/lowbridge_main", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_LW_CONTENTS{"ZDContents/lowbridge_contents", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LW_ATTENDANCE{"ZDUsers/lowbridge_log", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, false, FromData::None};
Protocol Protocol::LT_RESULT{"ZDUsers/levelTestResult", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::LT_CHECK_NEED{"ZDUsers/getNeedLevelTest", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::NAVER_ACCESS_TOKEN{DirectRow{"provider.naver.tokenUrl"}};
Protocol Protocol::NAVER_USER_PROFILE{DirectRow{"provider.naver.profileUrl"}};
Protocol Protocol::FBOOK_USER_PROFILE{DirectRow{"provider.facebook.profileUrl"}};
Protocol Protocol::GOOGLE_ACCESS_TOKEN{DirectRow{"provider.google.tokenUrl"}};
Protocol Protocol::SendErrorLog{"ZDConfig/logClientError", MethodType::POST, UriType::None, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::ASP_ADD_ERROR_LOG{"User/AddErrorLog", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::ROLE_PLAYING{"Quendle/SelectSubtypeContents/vxlp", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::COMMUNITY_LIST{"Quendle/CommunityList", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::COMMUNITY_NOTICE{"Quendle/CommunityList", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::COMMUNITY_WRITE{"Quendle/CommunityWrite", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::File};
Protocol Protocol::COMMUNITY_HIDDEN{"Quendle/CommunityHidden", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::COMMUNITY_DECLARE{"Quendle/CommunityDeclareWrite", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_PROFILE{"Quendle/Profile", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::SET_PROFILE{"Quendle/SetProfile", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::File};
Protocol Protocol::GET_USER_REG_TYPE{"Quendle/GetUserRegType", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::ADD_EMPATHY{"Quendle/AddEmpathy", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::ASP_KAKAO_UNLINK{"User/UserKaKaoUnLink", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::ASP_KAKAO_ROLLBACK{"User/RollbackAccount", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::GET_USER_FIRST_LOGIN{"User/GetUserFirstLoginInfo", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
Protocol Protocol::USER_WITHDRAWAL{"User/UserWithdrawProc", MethodType::POST, UriType::Asp, false, false, NetErrLv::Stay, true, FromData::None};
// clang-format on

NCORE_ENUM_INIT(Protocol);
