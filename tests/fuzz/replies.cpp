// Every reply family's reader on any text. The first byte picks the reply type from the table;
// the rest is the reply body. A reply that cannot be read, or whose code is missing or no
// number, is marked as malformed and as an error, never taken for a success.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/json/Json.h"
#include "net/ResPacket.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/SignInProviderPackets.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

namespace {

template <class T>
std::shared_ptr<ResPacket> Read(std::string_view text) {
  return ResPacket::Make<T>(text);
}

struct Family {
  std::shared_ptr<ResPacket> (*read)(std::string_view);
  bool enveloped;  // the backend's {"result":{"code":...}} envelope; sign-in providers send their own
};

constexpr Family kReplies[] = {
    {Read<SC_AddErrorLog>, true},        {Read<SC_CreateCharacter>, true},
    {Read<SC_FBUserProfile>, false},     {Read<SC_GetCharList>, true},
    {Read<SC_GetHomeWork>, true},        {Read<SC_GetRoomInfo>, true},
    {Read<SC_GetUserFirstLogin>, true},  {Read<SC_GetUserRegistType>, true},
    {Read<SC_GoogleAccessToken>, false}, {Read<SC_GuestLogin>, true},
    {Read<SC_HomeWorkBookInfo>, true},   {Read<SC_KakaoRollback>, true},
    {Read<SC_KakaoUnLink>, true},        {Read<SC_Login>, true},
    {Read<SC_Logout>, true},             {Read<SC_NaverAccessTokenPacket>, false},
    {Read<SC_NaverUserProfile>, false},  {Read<SC_QNBookInfo>, true},
    {Read<SC_QNBookList>, true},         {Read<SC_QNBookSearch>, true},
    {Read<SC_Register>, true},           {Read<SC_RegsterStudent>, true},
    {Read<SC_SendLog>, true},            {Read<SC_ServerCheck>, true},
    {Read<SC_SessionLogin>, true},       {Read<SC_UnRegsterStudent>, true},
    {Read<SC_UpdateAccount>, true},      {Read<SC_VXStudentInfo>, true},
    {Read<SC_WithdrawUser>, true},
    {Read<SC_BookActiResult>, true},  {Read<SC_BookAudioInfo>, true},
    {Read<SC_BookIntroInfo>, true},  {Read<SC_BookQuizInfo>, true},
    {Read<SC_BookVideoInfo>, true},  {Read<SC_GapFilInfo>, true},
    {Read<SC_PictureNarrationInfo>, true},  {Read<SC_RolePlaying>, true},
    {Read<SC_SequenceTellingInfo>, true},  {Read<SC_ShadowingInfo>, true},
    {Read<SC_SummaryInfo>, true},  {Read<SC_UnscrambleInfo>, true},
    {Read<SC_WordCheck>, true},  {Read<SC_WordFlashInfo>, true},
    {Read<SC_WordMatchInfo>, true},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const Family& family = kReplies[data[0] % std::size(kReplies)];
  const std::shared_ptr<ResPacket> reply = family.read(fuzz::Text(data + 1, size - 1));
  FUZZ_CHECK(reply != nullptr);
  if (reply->malformed) FUZZ_CHECK(reply->isError);
  if (reply->malformed || !family.enveloped) return 0;
  // Read as a reply: its "result" holds a numeric code, and the code read is that number.
  const engine::json::ParseResult parsed = engine::json::Parse(fuzz::Text(data + 1, size - 1));
  FUZZ_CHECK(parsed.Ok());
  const engine::json::Value* result = parsed.value.Find("result");
  FUZZ_CHECK(result && result->IsObject());
  const engine::json::Value* code = result->Find("code");
  FUZZ_CHECK(code && code->IsNumber() && code->AsNumber() == reply->errCode);
  return 0;
}
