// Every reply family's reader on any text. The first byte picks the reply type from the table;
// the rest is the reply body. A reply that cannot be read is marked as malformed and as an
// error, never taken for a success.
#include <cstdint>
#include <memory>
#include <string_view>

#include "net/NetContext.h"
#include "net/ResPacket.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/SignInProviderPackets.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

namespace {

template <class T>
std::shared_ptr<ResPacket> Read(std::string_view text) {
  return ResPacket::Make<T>(text);
}

using Reader = std::shared_ptr<ResPacket> (*)(std::string_view);

constexpr Reader kReplies[] = {
    Read<SC_AddErrorLog>,       Read<SC_CreateCharacter>,     Read<SC_FBUserProfile>,
    Read<SC_GetCharList>,       Read<SC_GetHomeWork>,         Read<SC_GetRoomInfo>,
    Read<SC_GetUserFirstLogin>, Read<SC_GetUserRegistType>,   Read<SC_GoogleAccessToken>,
    Read<SC_GuestLogin>,        Read<SC_HomeWorkBookInfo>,    Read<SC_KakaoRollback>,
    Read<SC_KakaoUnLink>,       Read<SC_Login>,               Read<SC_Logout>,
    Read<SC_NaverAccessTokenPacket>, Read<SC_NaverUserProfile>, Read<SC_QNBookInfo>,
    Read<SC_QNBookList>,        Read<SC_QNBookSearch>,        Read<SC_Register>,
    Read<SC_RegsterStudent>,    Read<SC_SendLog>,             Read<SC_ServerCheck>,
    Read<SC_SessionLogin>,      Read<SC_UnRegsterStudent>,    Read<SC_UpdateAccount>,
    Read<SC_VXStudentInfo>,     Read<SC_WithdrawUser>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const Reader read = kReplies[data[0] % std::size(kReplies)];
  const std::shared_ptr<ResPacket> reply = read(fuzz::Text(data + 1, size - 1));
  FUZZ_CHECK(reply != nullptr);
  if (reply->malformed) FUZZ_CHECK(reply->isError);
  return 0;
}
