#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/RequestLog.h"

namespace devserver {

// Stand-ins for the sign-in providers' public web endpoints (Naver's token and profile, Facebook's
// profile, Google's token exchange), served under /provider/ so that the app's provider steps run
// against something real. A test plays the provider's sign-in screen with NaverSignIn,
// FacebookSignIn or GoogleSignIn, hands what it gives to the app as the native plugin would, and
// the endpoints then answer only for what was issued, as the providers do.
//
// Safe to call from any thread.
class Providers {
 public:
  static constexpr std::string_view kPrefix = "/provider/";

  // The app registration each provider knows.
  struct Clients {
    std::string naverClientId;
    std::string naverClientSecret;
    std::string googleClientId;
    std::string googleClientSecret;
    std::string googleRedirectUri;
    // Signs the Google identity tokens (HS256): a development key, not Google's.
    std::string googleSigningKey = "dev-google-id-token-key";
  };
  // A provider account.
  struct Member {
    std::string id;
    std::string email;
    std::string name;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
  };
  // What the Naver sign-in screen hands the app: a one-use code and the state it belongs to.
  struct NaverGrant {
    std::string code;
    std::string state;
  };

  explicit Providers(Clients clients);

  static bool Handles(std::string_view path);

  NaverGrant NaverSignIn(const Member& member);
  // The Facebook access token.
  std::string FacebookSignIn(const Member& member);
  // The Google server authorisation code.
  std::string GoogleSignIn(const Member& member);

  // The answer to a request under kPrefix; none for other paths. Unknown provider paths get 404.
  std::optional<Reply> Answer(const RequestRecord& request);

 private:
  Reply NaverToken(const RequestRecord& request);
  Reply NaverProfile(const RequestRecord& request);
  Reply FacebookProfile(const RequestRecord& request);
  Reply GoogleToken(const RequestRecord& request);
  std::string IdToken(const Member& member) const;
  std::string NewSecret(std::string_view prefix);

  Clients clients_;
  std::mutex mutex_;
  std::map<std::string, std::pair<std::string, Member>, std::less<>> naverCodes_;  // code -> state, member
  std::map<std::string, Member, std::less<>> naverTokens_;
  std::map<std::string, Member, std::less<>> facebookTokens_;
  std::map<std::string, Member, std::less<>> googleCodes_;
  unsigned long long counter_ = 0;
};

}  // namespace devserver
