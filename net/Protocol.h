#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"
#include "core/NEnum.h"
#include "net/NetError.h"

// The HTTP method of a call; the member's name is the method sent.
enum class MethodType { POST = 0, GET = 1, DELETE = 2 };
// Where a call goes: the main API host, the second API host (whose form text also travels in
// the query), the content-delivery root, or an address of its own.
enum class UriType { None = 0, Asp = 1, CDN = 2, Direct = 3 };
// The body: the form text, or the request's multipart sections.
enum class FromData { None = 0, File = 1 };

NCORE_ENUM_NAMES(MethodType, POST, GET, DELETE);
NCORE_ENUM_NAMES(UriType, None, Asp, CDN, Direct);
NCORE_ENUM_NAMES(FromData, None, File);

// Every backend call the app knows, one row each. A row's name is its packet name: the key of
// its waiter and of its reply's dispatch.
class Protocol : public NCore::NEnum<Protocol> {
 public:
  // The path under the host of the row's address kind, or the whole address for Direct rows.
  std::string packetId;
  MethodType type = MethodType::POST;
  UriType uriType = UriType::None;
  bool hasID = false;
  bool isJson = false;
  NetErrLv errLv = NetErrLv::Stay;
  // The reply is awaited (loading overlay, waiter, dispatch); otherwise it is ignored.
  bool isRespones = true;
  FromData fromData = FromData::None;
  // For Direct rows: the setting that holds the endpoint address.
  std::string addressSetting;

  Protocol(std::string packetId, MethodType type, UriType uriType, bool hasID, bool isJson, NetErrLv errLv,
           bool isRespones, FromData fromData);

  std::string_view typeStr() const { return NCore::EnumName(type); }

  // The first row, in ordinal order, with that name or path; null when none has it.
  static const Protocol* GetFromPacketName(std::string_view name);
  static const Protocol* GetFromPacketId(std::string_view path);
  // Fills the endpoint addresses of the Direct rows from the settings.
  static void LoadDirectAddresses();

  static Protocol IP_CHECK;
  static Protocol SERVER_CHECK;
  static Protocol GET_LOCALE_DATA;
  static Protocol GET_GAME_DATA;
  static Protocol GET_MY_ROOM_DATA;
  static Protocol REGISTER;
  static Protocol LOGIN;
  static Protocol LOGOUT;
  static Protocol GUEST_LOGIN;
  static Protocol SESSION_LOGIN;
  static Protocol GET_CHAR_LIST;
  static Protocol GET_All_EVENT_LIST;
  static Protocol CREATE_AVATAR;
  static Protocol DELETE_AVATAR;
  static Protocol GET_ROOM_INFO;
  static Protocol SEND_LOG;
  static Protocol CREATE_CHARACTER;
  static Protocol REG_STUDENT;
  static Protocol UN_REG_STUDENT;
  static Protocol GET_HOMEWORK;
  static Protocol GET_HOMEWORK_GOLD;
  static Protocol HOMEWORK_BOOK_INFO;
  static Protocol UPDATE_AVATAR_INFO;
  static Protocol GET_POST_LIST;
  static Protocol GET_POST;
  static Protocol GET_AVATAR_WORD;
  static Protocol GET_AVATAR_EXPRESSION;
  static Protocol WORDCARD_EXP_UP;
  static Protocol STUDY_EXPRESSION;
  static Protocol EXPRESSION_GAME_RESULT;
  static Protocol GET_ATTENF_INFO;
  static Protocol SET_DAILY_QUEST_DONE;
  static Protocol UPDATE_FAVORITE;
  static Protocol GET_LOBBY_UPDATES;
  static Protocol UPDATE_AVATAR_BIRTH;
  static Protocol GET_WORD_STAGE_LIST;
  static Protocol GET_WORD_STAGE_JOIN;
  static Protocol GET_WORD_STAGE_INFO;
  static Protocol GET_PIPKIN_PICK;
  static Protocol GET_SERIES_LIST;
  static Protocol GET_VIDEO_LIST;
  static Protocol VIDEO_SEARCH_POPULAR;
  static Protocol GET_VIDEO_PRODUCT;
  static Protocol GET_VIDEO;
  static Protocol GET_RELATED_VIDEO;
  static Protocol GET_VIDEOINFO;
  static Protocol SET_LIKEVIDEO;
  static Protocol VIDEO_END;
  static Protocol QN_BOOK_LIST;
  static Protocol QN_BOOK_INFO;
  static Protocol QN_BOOK_SEARCH;
  static Protocol BOOK_LIKE;
  static Protocol BOOK_LIKE_DEL;
  static Protocol QN_STUDENT_INFO;
  static Protocol FN_MAIN;
  static Protocol FN_LEVELLIST;
  static Protocol FN_BOOKLIST;
  static Protocol FN_BOOK_INFO;
  static Protocol FN_BOOK_LIKE_LIST;
  static Protocol FN_RECENT_CONTENTS;
  static Protocol FN_BRAND_INFO;
  static Protocol BOOK_ACTI_RESULT;
  static Protocol WORD_FLASH;
  static Protocol WORD_MATCH;
  static Protocol UNSCRAMBLE;
  static Protocol BOOK_QUIZ;
  static Protocol SUMMARY;
  static Protocol BOOK_AUDIO;
  static Protocol LISTEN_REPEAT;
  static Protocol WORD_CHECK;
  static Protocol BOOK_VIDEO;
  static Protocol SEQUENCE_TELLING;
  static Protocol PICTURE_NARRATION;
  static Protocol GAP_FIL;
  static Protocol BOOK_INTRO;
  static Protocol SHADOWING;
  static Protocol PS_MAIN;
  static Protocol PS_MONTHLIST;
  static Protocol PS_WEEKCONTENT;
  static Protocol BUY_AVATAR_ITEMS;
  static Protocol GET_GIFTICON_LIST;
  static Protocol BUY_GIFTICON;
  static Protocol WEAR_AVATAR_ITEM;
  static Protocol UPDATE_CHAR_BG;
  static Protocol LNR_THEME_LIST;
  static Protocol LNR_THEME_INFO;
  static Protocol SEND_STT_LOG;
  static Protocol QS_QUIZLIST;
  static Protocol QS_ROUND_CLEAR;
  static Protocol QS_TOTAL_RESULT;
  static Protocol WC_RANKING_THIS_WEEK;
  static Protocol WC_RANKING_LAST_WEEK;
  static Protocol WC_GAME_RULE;
  static Protocol WC_GAME_LOG_LIST;
  static Protocol WC_GAME_START;
  static Protocol WC_GAME_RESULT;
  static Protocol WC_GET_REWARD;
  static Protocol GET_AVATAR_INFO;
  static Protocol UPDATE_ACCOUNT;
  static Protocol GET_CUR_EXPRESSION;
  static Protocol START_EF_GAME;
  static Protocol UPDATE_EF_GAME;
  static Protocol GET_LW_MAIN;
  static Protocol GET_LW_CONTENTS;
  static Protocol LW_ATTENDANCE;
  static Protocol LT_RESULT;
  static Protocol LT_CHECK_NEED;
  static Protocol NAVER_ACCESS_TOKEN;
  static Protocol NAVER_USER_PROFILE;
  static Protocol FBOOK_USER_PROFILE;
  static Protocol GOOGLE_ACCESS_TOKEN;
  static Protocol SendErrorLog;
  static Protocol ASP_ADD_ERROR_LOG;
  static Protocol ROLE_PLAYING;
  static Protocol COMMUNITY_LIST;
  static Protocol COMMUNITY_NOTICE;
  static Protocol COMMUNITY_WRITE;
  static Protocol COMMUNITY_HIDDEN;
  static Protocol COMMUNITY_DECLARE;
  static Protocol GET_PROFILE;
  static Protocol SET_PROFILE;
  static Protocol GET_USER_REG_TYPE;
  static Protocol ADD_EMPATHY;
  static Protocol ASP_KAKAO_UNLINK;
  static Protocol ASP_KAKAO_ROLLBACK;
  static Protocol GET_USER_FIRST_LOGIN;
  static Protocol USER_WITHDRAWAL;

  NCORE_ENUM_VALUES(Protocol, \
      IP_CHECK, SERVER_CHECK, GET_LOCALE_DATA, GET_GAME_DATA, GET_MY_ROOM_DATA, REGISTER, LOGIN, \
      LOGOUT, GUEST_LOGIN, SESSION_LOGIN, GET_CHAR_LIST, GET_All_EVENT_LIST, CREATE_AVATAR, \
      DELETE_AVATAR, GET_ROOM_INFO, SEND_LOG, CREATE_CHARACTER, REG_STUDENT, UN_REG_STUDENT, \
      GET_HOMEWORK, GET_HOMEWORK_GOLD, HOMEWORK_BOOK_INFO, UPDATE_AVATAR_INFO, GET_POST_LIST, \
      GET_POST, GET_AVATAR_WORD, GET_AVATAR_EXPRESSION, WORDCARD_EXP_UP, STUDY_EXPRESSION, \
      EXPRESSION_GAME_RESULT, GET_ATTENF_INFO, SET_DAILY_QUEST_DONE, UPDATE_FAVORITE, \
      GET_LOBBY_UPDATES, UPDATE_AVATAR_BIRTH, GET_WORD_STAGE_LIST, GET_WORD_STAGE_JOIN, \
      GET_WORD_STAGE_INFO, GET_PIPKIN_PICK, GET_SERIES_LIST, GET_VIDEO_LIST, VIDEO_SEARCH_POPULAR, \
      GET_VIDEO_PRODUCT, GET_VIDEO, GET_RELATED_VIDEO, GET_VIDEOINFO, SET_LIKEVIDEO, VIDEO_END, \
      QN_BOOK_LIST, QN_BOOK_INFO, QN_BOOK_SEARCH, BOOK_LIKE, BOOK_LIKE_DEL, QN_STUDENT_INFO, \
      FN_MAIN, FN_LEVELLIST, FN_BOOKLIST, FN_BOOK_INFO, FN_BOOK_LIKE_LIST, FN_RECENT_CONTENTS, \
      FN_BRAND_INFO, BOOK_ACTI_RESULT, WORD_FLASH, WORD_MATCH, UNSCRAMBLE, BOOK_QUIZ, SUMMARY, \
      BOOK_AUDIO, LISTEN_REPEAT, WORD_CHECK, BOOK_VIDEO, SEQUENCE_TELLING, PICTURE_NARRATION, \
      GAP_FIL, BOOK_INTRO, SHADOWING, PS_MAIN, PS_MONTHLIST, PS_WEEKCONTENT, BUY_AVATAR_ITEMS, \
      GET_GIFTICON_LIST, BUY_GIFTICON, WEAR_AVATAR_ITEM, UPDATE_CHAR_BG, LNR_THEME_LIST, \
      LNR_THEME_INFO, SEND_STT_LOG, QS_QUIZLIST, QS_ROUND_CLEAR, QS_TOTAL_RESULT, \
      WC_RANKING_THIS_WEEK, WC_RANKING_LAST_WEEK, WC_GAME_RULE, WC_GAME_LOG_LIST, WC_GAME_START, \
      WC_GAME_RESULT, WC_GET_REWARD, GET_AVATAR_INFO, UPDATE_ACCOUNT, GET_CUR_EXPRESSION, \
      START_EF_GAME, UPDATE_EF_GAME, GET_LW_MAIN, GET_LW_CONTENTS, LW_ATTENDANCE, LT_RESULT, \
      LT_CHECK_NEED, NAVER_ACCESS_TOKEN, NAVER_USER_PROFILE, FBOOK_USER_PROFILE, \
      GOOGLE_ACCESS_TOKEN, SendErrorLog, ASP_ADD_ERROR_LOG, ROLE_PLAYING, COMMUNITY_LIST, \
      COMMUNITY_NOTICE, COMMUNITY_WRITE, COMMUNITY_HIDDEN, COMMUNITY_DECLARE, GET_PROFILE, \
      SET_PROFILE, GET_USER_REG_TYPE, ADD_EMPATHY, ASP_KAKAO_UNLINK, ASP_KAKAO_ROLLBACK, \
      GET_USER_FIRST_LOGIN, USER_WITHDRAWAL)

 private:
  struct DirectRow {
    const char* setting;
  };
  explicit Protocol(DirectRow row);
};
