#include "net/ReplyHandlers.h"

#include "net/CallbackQeue.h"
#include "net/Dispatcher.h"
#include "net/Protocol.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/CommunityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/SignInProviderPackets.h"

void RegisterReplyHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) { q.AddDispatch(row.name, std::move(handler)); };

  // Start-up, logs and the account.
  add(Protocol::ASP_ADD_ERROR_LOG, &SC_AddErrorLog::OnSC_AddErrorLog);
  add(Protocol::SERVER_CHECK, &Dispatcher::OnSC_ServerCheck);
  add(Protocol::REGISTER, &SC_Register::OnSC_Register);
  add(Protocol::LOGIN, &Dispatcher::OnSC_Login);
  add(Protocol::LOGOUT, &Dispatcher::OnSC_Logout);
  add(Protocol::GUEST_LOGIN, &SC_GuestLogin::OnSC_GuestLogin);
  add(Protocol::SESSION_LOGIN, &SC_SessionLogin::OnSC_SessionLogin);
  add(Protocol::GET_CHAR_LIST, &Dispatcher::OnSC_GetCharList);
  add(Protocol::SEND_LOG, &SC_SendLog::OnSC_SendLog);
  add(Protocol::CREATE_CHARACTER, &SC_CreateCharacter::OnSC_CreateCharacter);
  add(Protocol::GET_ROOM_INFO, &SC_GetRoomInfo::OnSC_GetRoomInfo);
  add(Protocol::UPDATE_ACCOUNT, &SC_UpdateAccount::OnSC_UpdateAccount);
  add(Protocol::GET_USER_REG_TYPE, &SC_GetUserRegistType::OnSC_GetUserRegistType);
  add(Protocol::ASP_KAKAO_UNLINK, &SC_KakaoUnLink::OnSC_KakaoUnLink);
  add(Protocol::ASP_KAKAO_ROLLBACK, &SC_KakaoRollback::OnSC_KakaoRollback);
  add(Protocol::GET_USER_FIRST_LOGIN, &SC_GetUserFirstLogin::OnSC_GetUserFirstLogin);
  add(Protocol::USER_WITHDRAWAL, &SC_WithdrawUser::OnSC_WithdrawUser);

  // The library, classes and homework; the activities; the sign-in providers.
  RegisterLibraryHandlers(q);
  RegisterActivityHandlers(q);
  RegisterSignInProviderHandlers(q);
  RegisterCommunityHandlers(q);
}
