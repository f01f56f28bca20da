#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Settings.h"
#include "net/Protocol.h"

namespace {

struct RowCase {
  const Protocol* row;
  const char* name;
  const char* path;
  MethodType method;
  UriType kind;
  NetErrLv level;
  bool awaited;
  bool multipart;
};

TEST(ProtocolTest, RowsCarryTheirColumns) {
  const RowCase cases[] = {
      {&Protocol::IP_CHECK, "IP_CHECK", "ZDUsers/getCountryCode", MethodType::POST, UriType::None, NetErrLv::Quit, true, false},
      {&Protocol::SERVER_CHECK, "SERVER_CHECK", "ZDConfig/quendle_info", MethodType::POST, UriType::None, NetErrLv::Quit, true, false},
      {&Protocol::GET_LOCALE_DATA, "GET_LOCALE_DATA", "", MethodType::GET, UriType::CDN, NetErrLv::Stay, true, false},
      {&Protocol::SESSION_LOGIN, "SESSION_LOGIN", "ZDUsers/loginByXRSESSION", MethodType::POST, UriType::None, NetErrLv::SignOut, true, false},
      {&Protocol::SEND_LOG, "SEND_LOG", "ZDConfig/send_log", MethodType::POST, UriType::None, NetErrLv::Stay, false, false},
      {&Protocol::GET_All_EVENT_LIST, "GET_All_EVENT_LIST", "ZDContents/getAllEventList", MethodType::POST, UriType::None, NetErrLv::Stay, true, false},
      {&Protocol::BOOK_ACTI_RESULT, "BOOK_ACTI_RESULT", "quendle/save_result", MethodType::POST, UriType::None, NetErrLv::Stay, true, false},
      {&Protocol::GAP_FIL, "GAP_FIL", "quendle/gap_fill", MethodType::POST, UriType::None, NetErrLv::Stay, true, false},
      {&Protocol::SendErrorLog, "SendErrorLog", "ZDConfig/logClientError", MethodType::POST, UriType::None, NetErrLv::Stay, true, false},
      {&Protocol::ROLE_PLAYING, "ROLE_PLAYING", "Quendle/SelectSubtypeContents/vxlp", MethodType::POST, UriType::Asp, NetErrLv::Stay, true, false},
      {&Protocol::COMMUNITY_WRITE, "COMMUNITY_WRITE", "Quendle/CommunityWrite", MethodType::POST, UriType::Asp, NetErrLv::Stay, true, true},
      {&Protocol::SET_PROFILE, "SET_PROFILE", "Quendle/SetProfile", MethodType::POST, UriType::Asp, NetErrLv::Stay, true, true},
      {&Protocol::USER_WITHDRAWAL, "USER_WITHDRAWAL", "User/UserWithdrawProc", MethodType::POST, UriType::Asp, NetErrLv::Stay, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.row->name, c.name);
    EXPECT_EQ(c.row->ToString(), c.name);
    EXPECT_EQ(c.row->packetId, c.path);
    EXPECT_EQ(c.row->type, c.method);
    EXPECT_EQ(c.row->uriType, c.kind);
    EXPECT_EQ(c.row->errLv, c.level);
    EXPECT_EQ(c.row->isRespones, c.awaited);
    EXPECT_EQ(c.row->fromData == FromData::File, c.multipart);
    EXPECT_FALSE(c.row->hasID);
    EXPECT_FALSE(c.row->isJson);
  }
  EXPECT_EQ(Protocol::GET_LOCALE_DATA.typeStr(), "GET");
  EXPECT_EQ(Protocol::LOGIN.typeStr(), "POST");
}

TEST(ProtocolTest, OrdinalsFollowDeclarationOrder) {
  struct Case {
    const Protocol* row;
    int ordinal;
  };
  const Case cases[] = {
      {&Protocol::IP_CHECK, 0},        {&Protocol::SERVER_CHECK, 1},     {&Protocol::GET_LOCALE_DATA, 2},
      {&Protocol::REGISTER, 5},        {&Protocol::GET_POST, 24},        {&Protocol::GET_AVATAR_WORD, 25},
      {&Protocol::VIDEO_END, 47},      {&Protocol::QN_BOOK_LIST, 48},    {&Protocol::FN_MAIN, 54},
      {&Protocol::BOOK_ACTI_RESULT, 61}, {&Protocol::SHADOWING, 75},    {&Protocol::PS_MAIN, 76},
      {&Protocol::WC_GET_REWARD, 96},  {&Protocol::GET_AVATAR_INFO, 97}, {&Protocol::UPDATE_ACCOUNT, 98},
      {&Protocol::LT_CHECK_NEED, 106}, {&Protocol::NAVER_ACCESS_TOKEN, 107}, {&Protocol::GOOGLE_ACCESS_TOKEN, 110},
      {&Protocol::SendErrorLog, 111},  {&Protocol::ASP_ADD_ERROR_LOG, 112}, {&Protocol::USER_WITHDRAWAL, 126},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row->name);
    EXPECT_EQ(c.row->enumVal, c.ordinal);
    EXPECT_EQ(&Protocol::ValueOf(c.ordinal), c.row);
  }
  // Ordinals are consecutive from 0 with no gap.
  int expected = 0;
  for (auto& [ordinal, row] : Protocol::Values()) {
    EXPECT_EQ(ordinal, expected++);
    EXPECT_EQ(row->enumVal, ordinal);
  }
  EXPECT_EQ(expected, 127);
}

TEST(ProtocolTest, FlagsSetOnlyOnTheirRows) {
  std::set<std::string> notAwaited, signOut, quit, multipart;
  for (auto& [ordinal, row] : Protocol::Values()) {
    if (!row->isRespones) notAwaited.insert(row->name);
    if (row->errLv == NetErrLv::SignOut) signOut.insert(row->name);
    if (row->errLv == NetErrLv::Quit) quit.insert(row->name);
    if (row->fromData == FromData::File) multipart.insert(row->name);
    if (row->name != "GET_LOCALE_DATA") {
      EXPECT_EQ(row->type, MethodType::POST) << row->name;
    }
  }
  EXPECT_EQ(notAwaited, (std::set<std::string>{"SEND_LOG", "SEND_STT_LOG", "LW_ATTENDANCE"}));
  EXPECT_EQ(signOut, (std::set<std::string>{"SESSION_LOGIN", "GET_CHAR_LIST"}));
  EXPECT_EQ(quit, (std::set<std::string>{"IP_CHECK", "SERVER_CHECK", "GET_GAME_DATA", "GET_MY_ROOM_DATA"}));
  EXPECT_EQ(multipart, (std::set<std::string>{"COMMUNITY_WRITE", "SET_PROFILE"}));
}

TEST(ProtocolTest, LookupsGiveTheFirstRowInOrdinalOrder) {
  EXPECT_EQ(Protocol::GetFromPacketName("LOGIN"), &Protocol::LOGIN);
  EXPECT_EQ(Protocol::GetFromPacketName("login"), nullptr);
  EXPECT_EQ(Protocol::GetFromPacketName("NO_SUCH_ROW"), nullptr);
  // Two rows share each of these paths; their names keep them apart.
  EXPECT_EQ(Protocol::GetFromPacketId("Quendle/CommunityList"), &Protocol::COMMUNITY_LIST);
  EXPECT_EQ(Protocol::GetFromPacketId("ZDContents/actJoinStage"), &Protocol::GET_WORD_STAGE_JOIN);
  EXPECT_NE(Protocol::COMMUNITY_LIST.name, Protocol::COMMUNITY_NOTICE.name);
  EXPECT_EQ(Protocol::GetFromPacketId("nowhere/at_all"), nullptr);
}

TEST(ProtocolTest, ProviderRowsTakeTheirAddressesFromSettings) {
  Settings::Clear();
  Protocol::LoadDirectAddresses();
  EXPECT_EQ(Protocol::NAVER_ACCESS_TOKEN.packetId, Settings::Get("provider.naver.tokenUrl"));
  EXPECT_EQ(Protocol::FBOOK_USER_PROFILE.packetId, Settings::Get("provider.facebook.profileUrl"));
  EXPECT_TRUE(Protocol::GOOGLE_ACCESS_TOKEN.packetId.starts_with("https://"));
  EXPECT_EQ(Protocol::GOOGLE_ACCESS_TOKEN.uriType, UriType::Direct);
}

}  // namespace
