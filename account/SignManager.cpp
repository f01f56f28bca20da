/*
 * Runs the provider sign-ins and reports each account found to the screen's handlers. A press goes
 * to the platform bridge, whose text answer comes back through a callback. For Naver, Facebook,
 * Google and Apple, _curType picks the reader of that answer; Naver, Facebook and Google then need
 * further requests to the provider, while Apple's answer already holds the account. These four end
 * in Report. Kakao has its own callback and handler list, since it delivers a whole profile.
 */
#include "account/SignManager.h"

#include <cctype>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/AT.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "engine/runtime/Debug.h"
#include "net/Ask.h"
#include "net/FormText.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/SignInProviderPackets.h"
#include "ui/Alert.h"
#include "ui/JSONObject.h"
#include "ui/Lt.h"

namespace {

const char* ProviderName(LoginType type) {
  switch (type) {
    case LoginType::Naver: return "Naver";
    case LoginType::FaceBook: return "Facebook";
    case LoginType::Google: return "Google";
    case LoginType::Apple: return "Apple";
    case LoginType::Kakao: return "Kakao";
    default: return "unknown provider";
  }
}

// The key-value pairs of a redirect address's query or fragment.
JSONObject PairsOf(std::string_view text) {
  JSONObject out;
  for (auto& pair : FormText::Parse(text)) {
    const std::string key = pair.first;
    // The first value of a repeated key wins: "code=a&code=b" keeps "a".
    if (!out.GetValue(key)) out.SetStr(key, pair.second);
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts to unsigned char are needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char above 127 can become.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// A bridge set on this driver comes before the model's. The result can be null, so callers test it
// before use.
MobileManager* SignManager::Bridge() {
  if (bridge) return bridge.get();
  Model* model = Model::instance();
  return model ? model->mobileManager() : nullptr;
}

// Adds a new component on each call and does not look for an existing driver, so the caller has to
// keep the returned one.
SignManager* SignManager::Load(engine::GameObject* parent, SignInCompleteDelegate onCompleteSignIn) {
  if (!parent) throw std::invalid_argument("SignManager::Load needs an owner object");
  SignManager* driver = parent->AddComponent<SignManager>();
  driver->AddSignInHandler(std::move(onCompleteSignIn));
  return driver;
}

SignManager* SignManager::Load(engine::GameObject* parent, SignInKakaoCompleteDelegate onCompleteKakaoSignIn) {
  if (!parent) throw std::invalid_argument("SignManager::Load needs an owner object");
  SignManager* driver = parent->AddComponent<SignManager>();
  driver->AddKakaoSignInHandler(std::move(onCompleteKakaoSignIn));
  return driver;
}

void SignManager::Install() {
  // The driver made here has no handlers yet; ScreenSignInDriver adds the one for the pressed
  // kind. A null owner gives null here, where the two Load functions throw.
  SignInDriver::Load = [](engine::GameObject* owner) -> SignInDriver* {
    return owner ? owner->AddComponent<SignManager>() : nullptr;
  };
}

void SignManager::AddSignInHandler(SignInCompleteDelegate onCompleteSignIn) {
  if (!onCompleteSignIn) return;
  // Copied into the list first, because the next line moves the delegate away. The list gathers
  // all handlers, while the bridge's single slot holds the one assigned last.
  _onCompleteSignIn.push_back(onCompleteSignIn);
  if (MobileManager* mm = Bridge()) mm->OnCompleteLogin = std::move(onCompleteSignIn);
}

void SignManager::AddKakaoSignInHandler(SignInKakaoCompleteDelegate onCompleteKakaoSignIn) {
  if (onCompleteKakaoSignIn) _onCompleteKakaoSignIn.push_back(std::move(onCompleteKakaoSignIn));
}

void SignManager::StartProviderSignIn(LoginType type) {
  AT::SendEvent(ATType::USER_LOGIN_START, {{"LoginType", type}});
  // Must be set before the bridge is called, since OnComplete_SignIn chooses the reader by it.
  _curType = type;
  MobileManager* mm = Bridge();
  if (!mm) {
    engine::Debug::LogWarning(std::string(ProviderName(type)) + " sign-in cannot start: no platform bridge");
    return;
  }
  // The provider's answer can arrive after the screen and its driver are gone, so the callback
  // holds a Ref and tests it instead of using a bare this.
  engine::Ref<SignManager> self(this);
  auto onComplete = [self](std::string text) {
    if (self) self->OnComplete_SignIn(std::move(text));
  };
  switch (type) {
    case LoginType::Naver: mm->SignInWithNaver(onComplete); break;
    case LoginType::FaceBook: mm->SignInWithFacebook(onComplete); break;
    case LoginType::Google: mm->SignInWithGoogle(onComplete); break;
    case LoginType::Apple: mm->SignInWithApple(onComplete); break;
    default: break;
  }
}

void SignManager::NaverSignIn() { StartProviderSignIn(LoginType::Naver); }
void SignManager::FacebookSignIn() { StartProviderSignIn(LoginType::FaceBook); }
void SignManager::GoogleSignIn() { StartProviderSignIn(LoginType::Google); }
void SignManager::AppleSignIn() { StartProviderSignIn(LoginType::Apple); }

// Leaves _curType alone and sends no USER_LOGIN_START event; the answer goes straight to
// KakaoLogin_CompleteHandler.
void SignManager::KakaoSignIn() {
  MobileManager* mm = Bridge();
  if (!mm) {
    engine::Debug::LogWarning("Kakao sign-in cannot start: no platform bridge");
    return;
  }
  engine::Ref<SignManager> self(this);
  mm->KakaoSignIn([self](std::string text) {
    if (self) self->KakaoLogin_CompleteHandler(std::move(text));
  });
}

void SignManager::OnComplete_SignIn(std::string text) {
  engine::Debug::Log(std::string("Sign-in answer read for ") + ProviderName(_curType));
  switch (_curType) {
    case LoginType::FaceBook: OnComplete_FacebookSignIn(std::move(text)); break;
    case LoginType::Google: OnComplete_GoogleSignIn(std::move(text)); break;
    case LoginType::Naver: OnComplete_NaverSignIn(std::move(text)); break;
    case LoginType::Apple: OnComplete_AppleSignIn(std::move(text)); break;
    default: break;
  }
}

void SignManager::OnComplete_NaverSignIn(std::string text) { StartRoutine(ConverNaverAuthData(std::move(text))); }
void SignManager::OnComplete_FacebookSignIn(std::string text) { StartRoutine(ConvertFacebookAuthData(std::move(text))); }
void SignManager::OnComplete_GoogleSignIn(std::string text) { StartRoutine(ConvertGoogleAuthData(std::move(text))); }

void SignManager::OnComplete_AppleSignIn(std::string text) {
  std::optional<JSONObject> json = JSONObject::Parse(text);
  if (!json) {
    engine::Debug::LogWarning("Apple sign-in answer is not a JSON object");
    return;
  }
  // A missing "result" becomes an empty object, so the user id reads empty and Report stops there.
  JSONObject result = json->GetObject("result").value_or(JSONObject());
  Report(result.GetStr("sub"), result.GetStr("email"), LoginType::Apple);
}

// Takes two requests: the code in the answer is exchanged for a token, then the token for the
// profile. Each step ends the routine quietly if its input is missing or its request gives no
// reply.
engine::Routine SignManager::ConverNaverAuthData(std::string text) {
  // The plugin may hand the JSON over as a quoted text with escaped quotes.
  if (!text.empty() && text.front() == '"') text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  std::string plain;
  // Removes every backslash, so that {\"a\":\"b\"} becomes {"a":"b"} and can be parsed.
  for (char c : text)
    if (c != '\\') plain += c;
  std::optional<JSONObject> json = JSONObject::Parse(plain);
  if (!json) {
    engine::Debug::LogWarning("Naver sign-in answer is not a JSON object");
    co_return;
  }
  const std::string resultCode = json->GetStr("result_code");
  // Only an explicit "fail" in any letter case stops here; an answer without a result_code goes on
  // to the check for a code.
  if (!resultCode.empty() && EqualsIgnoreCase(resultCode, "fail")) {
    engine::Debug::Log("Naver sign-in reported a failure");
    co_return;
  }
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  // Done before the first Ask, as on the Facebook and Google paths.
  RegisterSignInProviderHandlers(conn->callbackQeue);

  auto tokenReq = std::make_shared<CS_NaverAccessTokenPacket>(*json);
  if (tokenReq->authCode.empty()) {
    engine::Debug::LogWarning("Naver sign-in answer holds no authorisation code");
    co_return;
  }
  std::shared_ptr<SC_NaverAccessTokenPacket> token = co_await Ask<SC_NaverAccessTokenPacket>(tokenReq);
  if (!token) co_return;

  auto profileReq = std::make_shared<CS_NaverUserProfile>(token->resultJson);
  if (profileReq->accessToken.empty()) {
    engine::Debug::LogWarning("Naver token answer holds no access token");
    co_return;
  }
  std::shared_ptr<SC_NaverUserProfile> profile = co_await Ask<SC_NaverUserProfile>(profileReq);
  if (!profile) co_return;
  ProgressNaverSignIn(profile->jsonProfile);
}

void SignManager::ProgressNaverSignIn(std::string profile) {
  // Text that does not parse becomes an empty object, which lacks the "00" result and so takes the
  // same alert path as a refusal.
  JSONObject json = JSONObject::Parse(profile).value_or(JSONObject());
  if (json.GetStr("resultcode") != "00") {
    Alert::Show(Lt::text("NOTICE"), Lt::text("FAIL_NAVER_LOGIN"), AlertType::YesNo);
    return;
  }
  JSONObject response = json.GetObject("response").value_or(JSONObject());
  Report(response.GetStr("id"), response.GetStr("email"), LoginType::Naver);
}

// Expects a redirect address: an "error" key in the query means refusal, and the access token is
// looked for in the fragment after "#".
engine::Routine SignManager::ConvertFacebookAuthData(std::string text) {
  bool accepted = true;
  const std::size_t q = text.find('?');
  const std::size_t hash = text.find('#');
  if (q != std::string::npos) {
    // The query ends at a "#" that follows the "?". In "r?s=1#t=2" q is 1 and hash is 5, so the
    // three characters "s=1" are read. Without such a "#" it runs to the end of the text.
    const std::size_t end = hash != std::string::npos && hash > q ? hash : text.size();
    if (PairsOf(std::string_view(text).substr(q + 1, end - q - 1)).GetValue("error")) accepted = false;
  }
  JSONObject access;
  if (accepted && hash != std::string::npos) access = PairsOf(std::string_view(text).substr(hash + 1));
  // After a refusal or without a fragment, access is still empty, so both cases leave through the
  // one token check below.
  auto req = std::make_shared<CS_FBUserProfile>(access);
  if (req->accessToken.empty()) {
    engine::Debug::Log(accepted ? "Facebook sign-in answer holds no access token" : "Facebook sign-in was refused");
    co_return;
  }
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  RegisterSignInProviderHandlers(conn->callbackQeue);
  std::shared_ptr<SC_FBUserProfile> profile = co_await Ask<SC_FBUserProfile>(req);
  if (!profile) co_return;
  ProgressFacebookSignIn(profile->jsonProfile);
}

void SignManager::ProgressFacebookSignIn(std::string profile) {
  JSONObject json = JSONObject::Parse(profile).value_or(JSONObject());
  Report(json.GetStr("id"), json.GetStr("email"), LoginType::FaceBook);
}

engine::Routine SignManager::ConvertGoogleAuthData(std::string text) {
  const std::size_t q = text.find('?');
  // Without a "?" the whole text is taken as the query, so a bare "code=abc" works as well as a
  // full address.
  const std::string_view query = q == std::string::npos ? std::string_view(text) : std::string_view(text).substr(q + 1);
  auto req = std::make_shared<CS_GoogleAccecssToken>();
  req->code = PairsOf(query).GetStr("code");
  if (req->code.empty()) {
    engine::Debug::Log("Google sign-in answer holds no authorisation code");
    co_return;
  }
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  RegisterSignInProviderHandlers(conn->callbackQeue);
  std::shared_ptr<SC_GoogleAccessToken> token = co_await Ask<SC_GoogleAccessToken>(req);
  if (!token) co_return;
  // The token reply already carries the user id and e-mail, so no profile request follows as it
  // does for Naver and Facebook.
  Report(token->uid, token->email, LoginType::Google);
}

void SignManager::KakaoLogin_CompleteHandler(std::string text) {
  std::optional<JSONObject> json = JSONObject::Parse(text);
  if (!json) {
    engine::Debug::LogWarning("Kakao sign-in answer is not a JSON object");
    return;
  }
  const std::string auid = json->GetStr("auid");
  // The user id is the one field that must be present; the others are passed on as read, even when
  // empty.
  if (auid.empty()) {
    engine::Debug::Log("Kakao sign-in gave no user id; nothing is reported");
    return;
  }
  if (_onCompleteKakaoSignIn.empty()) return;
  // Loops over a copy, because a handler that adds another would change the vector during the loop
  // and could invalidate its iterators.
  const auto handlers = _onCompleteKakaoSignIn;
  for (const auto& handler : handlers)
    handler(json->GetStr("nickname"), json->GetStr("profile_image"), json->GetStr("name"), json->GetStr("email"),
            json->GetStr("phone_number"), auid, json->GetStr("channel_yn"), json->GetStr("opt_term_yn"));
}

// The shared end of the Naver, Facebook, Google and Apple paths. An empty user id is logged and
// reaches no handler, while an empty e-mail is passed on.
void SignManager::Report(const std::string& uid, const std::string& email, LoginType type) {
  if (uid.empty()) {
    engine::Debug::Log(std::string(ProviderName(type)) + " sign-in gave no user id; nothing is reported");
    return;
  }
  // Copied for the same reason as the Kakao list: a handler may add to the original while it runs.
  const auto handlers = _onCompleteSignIn;
  for (const auto& handler : handlers) handler(uid, email, type);
}
