/*
 * Builds login requests for provider accounts; without a Model the request is still returned, with
 * deviceInfo left as the packet made it.
 */
#include "account/KakaoProfile.h"

#include "app/Model.h"
#include "net/packets/AccountPackets.h"

std::shared_ptr<CS_Login> ProviderLoginRequest(LoginType type, const std::string& udid, const std::string& email) {
  auto req = std::make_shared<CS_Login>();
  req->type = type;
  req->udid = udid;
  req->email = email;
  if (Model* model = Model::instance()) req->deviceInfo = model->GetDeviceInfo();
  return req;
}

// The account is identified by auid here, where the other providers fill udid. The profile's
// nickname is not copied into the request.
std::shared_ptr<CS_Login> KakaoLoginRequest(const KakaoProfile& profile) {
  auto req = std::make_shared<CS_Login>();
  req->type = LoginType::Kakao;
  req->auid = profile.auid;
  req->user_name = profile.name;
  req->profile_image = profile.profile_image;
  req->channel_yn = profile.channel_yn;
  req->opt_term_yn = profile.opt_term_yn;
  if (Model* model = Model::instance()) req->deviceInfo = model->GetDeviceInfo();
  req->email = profile.email;
  req->phoneNum = profile.phone_number;
  return req;
}
