/*
 * Keeps the signed-in user's record in step with server replies and edits its class list. Sign-in
 * and account update share CopyUser, while the character list fills separate fields.
 */
#include "net/packets/UserInfo.h"

#include <algorithm>

#include "net/packets/AccountPackets.h"

void UserInfo::CopyUser(const SignInUser& user) {
  uid = user.uid;
  udid = user.udid;
  instituteCode = user.instituteCode;
  // Derived from instituteCode on every copy so that the two agree; code that sets one alone would
  // part them.
  academyType = static_cast<AcademyType>(user.instituteCode);
  email = user.email;
  serverTime = user.serverTime;
  last_login = user.last_login;
  p_type = user.p_type;
  phone = user.phone;
  kakao_auid = user.kakao_auid;
  kakao_sync = user.kakao_sync;
}

void UserInfo::OnSC_Login(const SC_Login& reply) { CopyUser(reply); }

void UserInfo::OnSC_UpdateAccount(const SC_UpdateAccount& reply) { CopyUser(reply); }

void UserInfo::OnSC_GetCharList(const SC_GetCharList& reply) {
  _charCount = reply.charCount;
  nation = reply.nation;
  _serverTime = reply.serverTime;
  _avataList = reply.avataList;
}

void UserInfo::AddClass(const std::shared_ptr<ClassData>& classData) {
  // The first add turns "none" into a real list.
  if (!classDatas) classDatas.emplace();
  if (std::find(classDatas->begin(), classDatas->end(), classData) == classDatas->end())
    classDatas->push_back(classData);
}

void UserInfo::RemoveClass(const std::shared_ptr<ClassData>& classData) {
  if (!classDatas) return;
  auto it = std::find(classDatas->begin(), classDatas->end(), classData);
  // Removing the last class leaves an empty list, not "none", so a test of the optional still says
  // the classes are known.
  if (it != classDatas->end()) classDatas->erase(it);
}

NetUser UserInfo::ToNetUser() const {
  NetUser user;
  user.uid = uid;
  user.ssid = ssid;
  user.suid = suid;
  user.instituteCode = instituteCode;
  return user;
}
