#include "net/ReplyHandlers.h"

#include "net/CallbackQeue.h"
#include "net/Dispatcher.h"
#include "net/Protocol.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/AvatarPackets.h"
#include "net/packets/CommunityPackets.h"
#include "net/packets/FNPackets.h"
#include "net/packets/GameDataPackets.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/RewardPackets.h"
#include "net/packets/SignInProviderPackets.h"

void RegisterReplyHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) { q.AddDispatch(row.name, std::move(handler)); };

  // Start-up, logs, the account and the rows nothing on the screens sends.
  add(Protocol::ASP_ADD_ERROR_LOG, &SC_AddErrorLog::OnSC_AddErrorLog);
  add(Protocol::IP_CHECK, &Dispatcher::OnSC_IPCheck);
  add(Protocol::SERVER_CHECK, &Dispatcher::OnSC_ServerCheck);
  add(Protocol::GET_LOCALE_DATA, &Dispatcher::OnSC_GetLocaleData);
  add(Protocol::GET_GAME_DATA, &Dispatcher::OnSC_GetGameData);
  add(Protocol::GET_MY_ROOM_DATA, &Dispatcher::OnSC_GetMyRoomData);
  add(Protocol::REGISTER, &SC_Register::OnSC_Register);
  add(Protocol::LOGIN, &Dispatcher::OnSC_Login);
  add(Protocol::LOGOUT, &Dispatcher::OnSC_Logout);
  add(Protocol::GUEST_LOGIN, &SC_GuestLogin::OnSC_GuestLogin);
  add(Protocol::SESSION_LOGIN, &SC_SessionLogin::OnSC_SessionLogin);
  add(Protocol::GET_CHAR_LIST, &Dispatcher::OnSC_GetCharList);
  add(Protocol::GET_All_EVENT_LIST, &SC_GetAllEventList::OnSC_GetAllEventList);
  add(Protocol::CREATE_AVATAR, &SC_CreateAvatar::OnSC_CreateAvatar);
  add(Protocol::DELETE_AVATAR, &SC_DeleteAvatar::OnSC_DeleteAvatar);
  add(Protocol::SEND_LOG, &SC_SendLog::OnSC_SendLog);
  add(Protocol::CREATE_CHARACTER, &SC_CreateCharacter::OnSC_CreateCharacter);
  add(Protocol::UPDATE_AVATAR_INFO, &SC_UpdateAvatarInfo::OnSC_UpdateAvatarInfo);
  add(Protocol::GET_ROOM_INFO, &SC_GetRoomInfo::OnSC_GetRoomInfo);
  add(Protocol::GET_POST_LIST, &SC_GetPostList::OnSC_GetPostList);
  add(Protocol::GET_POST, &SC_GetPost::OnSC_GetPost);
  add(Protocol::GET_AVATAR_EXPRESSION, &SC_GetAvatarExpression::OnSC_GetAvatarExpression);
  add(Protocol::STUDY_EXPRESSION, &SC_StudyExpression::OnSC_StudyExpression);
  add(Protocol::EXPRESSION_GAME_RESULT, &SC_ExpressionGameResult::OnSC_ExpressionGameResult);
  add(Protocol::GET_ATTENF_INFO, &SC_GetAttenfInfo::OnSC_GetAttenfInfo);
  add(Protocol::SET_DAILY_QUEST_DONE, &SC_SetDailyQuestDone::OnSC_SetDailyQuestDone);
  // Classes and homework.
  add(Protocol::REG_STUDENT, &SC_RegsterStudent::OnSC_RegsterStudent);
  add(Protocol::UN_REG_STUDENT, &SC_UnRegsterStudent::OnSC_UnRegsterStudent);
  add(Protocol::GET_HOMEWORK, &SC_GetHomeWork::OnSC_GetHomeWork);
  add(Protocol::GET_HOMEWORK_GOLD, &SC_GetHomeWorkGold::OnSC_GetHomeWorkGold);
  add(Protocol::HOMEWORK_BOOK_INFO, &SC_HomeWorkBookInfo::OnSC_HomeWorkBookInfo);
  // The library and the sibling service's content.
  add(Protocol::BOOK_LIKE, &SC_BookLike::OnSC_BookLike);
  add(Protocol::BOOK_LIKE_DEL, &SC_BookLikeDelete::OnSC_BookLikeDelete);
  add(Protocol::QN_BOOK_LIST, &SC_QNBookList::OnSC_VXBookList);
  add(Protocol::QN_BOOK_INFO, &SC_QNBookInfo::OnSC_VXBookInfo);
  add(Protocol::QN_BOOK_SEARCH, &SC_QNBookSearch::OnSC_QNBookSearch);
  add(Protocol::QN_STUDENT_INFO, &SC_VXStudentInfo::OnSC_VXStudentInfo);
  add(Protocol::FN_MAIN, &SC_FNMain::OnSC_FNMain);
  add(Protocol::FN_LEVELLIST, &SC_FNLevelList::OnSC_FNLevelList);
  add(Protocol::FN_BOOKLIST, &SC_FNBookList::OnSC_FNBookList);
  add(Protocol::FN_BOOK_INFO, &SC_FNBookInfo::OnSC_FNBookInfo);
  add(Protocol::FN_BOOK_LIKE_LIST, &SC_FNBookLikeList::OnSC_FNBookLikeList);
  add(Protocol::FN_RECENT_CONTENTS, &SC_FNRecent::OnSC_FNRecent);
  add(Protocol::FN_BRAND_INFO, &SC_FNBrandInfo::OnSC_FNBrandInfo);
  // The activities.
  RegisterActivityHandlers(q);
  // The community rows.
  RegisterCommunityHandlers(q);
  add(Protocol::GET_AVATAR_INFO, &SC_GetAvatarInfo::OnSC_GetAvatarInfo);
  add(Protocol::UPDATE_ACCOUNT, &SC_UpdateAccount::OnSC_UpdateAccount);
  // The sign-in providers.
  RegisterSignInProviderHandlers(q);
  add(Protocol::GET_USER_REG_TYPE, &SC_GetUserRegistType::OnSC_GetUserRegistType);
  add(Protocol::ASP_KAKAO_UNLINK, &SC_KakaoUnLink::OnSC_KakaoUnLink);
  add(Protocol::ASP_KAKAO_ROLLBACK, &SC_KakaoRollback::OnSC_KakaoRollback);
  add(Protocol::GET_USER_FIRST_LOGIN, &SC_GetUserFirstLogin::OnSC_GetUserFirstLogin);
  add(Protocol::USER_WITHDRAWAL, &SC_WithdrawUser::OnSC_WithdrawUser);
  // Any library row registered here already is left as it is.
  RegisterLibraryHandlers(q);
}
