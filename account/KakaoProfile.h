#pragma once

#include <memory>
#include <string>

#include "app/LoginType.h"

class CS_Login;

// What a Kakao sign-in reports, in the order the driver reports it. The texts are the
// learner's profile: they go to the backend and never into the log.
struct KakaoProfile {
  std::string nickname;
  std::string profile_image;
  std::string name;
  std::string email;
  std::string phone_number;
  std::string auid;
  std::string channel_yn;
  std::string opt_term_yn;
};

// The Kakao sign-in request of the profile, with this device's information.
std::shared_ptr<CS_Login> KakaoLoginRequest(const KakaoProfile& profile);
// The sign-in request of another provider's account, with this device's information.
std::shared_ptr<CS_Login> ProviderLoginRequest(LoginType type, const std::string& udid, const std::string& email);
