/*
 * Writes the account and log requests as form text and reads their replies. Requests that act for
 * the signed-in user start from ReqPacket::Serialize, while several others start with an empty
 * text and their own first field. On the reply side, an OnSC_ handler passes the raw text to
 * Deliver, which parses it and hands the reply to the transport. A Deserialize override lets the
 * base judge the code first and reads its fields only after a success; SC_UpdateAccount judges its
 * code itself.
 */
#include "net/packets/AccountPackets.h"

#include <cctype>
#include <cmath>
#include <exception>

#include "app/SceneBase.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/Debug.h"
#include "net/FormText.h"
#include "net/NetContext.h"
#include "net/NetHooks.h"

namespace {

std::string Number(LoginType type) { return std::to_string(static_cast<int>(type)); }

std::string Upper(std::string s) {
  // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The object under key, or an empty one.
JSONObject ObjectOf(const JSONObject& parent, std::string_view key) {
  std::optional<JSONObject> o = parent.GetObject(key);
  return o ? *o : JSONObject();
}

// The objects of the array under key, in order; other elements are left out.
std::vector<JSONObject> ObjectsOf(const JSONObject& parent, std::string_view key) {
  std::vector<JSONObject> out;
  std::optional<JSONArray> array = parent.GetArray(key);
  if (!array) return out;
  for (std::size_t i = 0; i < array->Length(); ++i)
    if (std::optional<JSONObject> o = (*array)[i].Obj()) out.push_back(*o);
  return out;
}

// An enum read from a number or a member name; none, silently, for anything else. Bad outside
// values are skipped here rather than reported as faults of the app.
template <class E>
std::optional<E> EnumOf(const JSONObject& o, std::string_view key) {
  const engine::json::Value* v = o.GetValue(key);
  if (!v) return std::nullopt;
  std::optional<E> e;
  // The bound keeps the number well inside int, so the cast is defined; a fraction is cut, 2.7
  // becoming 2. NaN fails the comparison and yields none.
  if (v->IsNumber() && std::fabs(v->AsNumber()) < 1e9)
    e = static_cast<E>(static_cast<int>(v->AsNumber()));
  else if (v->IsString())
    e = NCore::ParseEnum<E>(o.GetStr(key));
  // A number can be cast to the enum without naming a member, so the result is checked before it
  // is returned.
  if (e && NCore::IsDefined(*e)) return e;
  return std::nullopt;
}

// Empty when no scene is current, so a log sent that early still has its field.
std::string CurrentSceneName() {
  SceneBase* scene = SceneBase::curScene();
  return scene ? scene->sceneType().ToString() : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Requests.

std::string CS_AddErrorLog::CutToFit(std::string_view text, std::size_t encodedBudget) {
  if (FormText::Encode(text).size() <= encodedBudget) return std::string(text);
  const std::size_t total = engine::Utf8::CountCodePoints(text);
  // Room for the mark, whose count has at most as many digits as the whole length.
  const std::string widest = "\n[cut: " + std::to_string(total) + " more characters]";
  // The comparison prevents the unsigned subtraction from wrapping round. With no room at all, the
  // result is the mark alone.
  const std::size_t room = encodedBudget > FormText::Encode(widest).size() ? encodedBudget - FormText::Encode(widest).size() : 0;
  std::string kept;
  std::size_t used = 0, count = 0, pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // Stepping by code point means a multi-byte character is kept or dropped whole.
    engine::Utf8::Next(text, pos);
    const std::size_t cost = FormText::Encode(text.substr(start, pos - start)).size();
    // Stops at the first character that does not fit, even if a cheaper one follows, so the kept
    // part is an unbroken start of the text.
    if (used + cost > room) break;
    used += cost;
    kept.append(text.substr(start, pos - start));
    ++count;
  }
  return kept + "\n[cut: " + std::to_string(total - count) + " more characters]";
}

// The order matters: the prefix, the scene name and the message are written first, so their
// encoded size is known when the description gets the remainder.
std::string CS_AddErrorLog::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "pathInfo", CurrentSceneName());
  AppendField(text, "queryString", CutToFit(msg, kMaxMessageText));
  // What is left of the bound goes to the trace; its start, with the innermost calls, is kept.
  const std::size_t used = text.size() + std::string_view("&description=").size();
  // A budget of 0 replaces a subtraction that would wrap to a huge number once the bound is used
  // up.
  AppendField(text, "description", CutToFit(description, kMaxFormText > used ? kMaxFormText - used : 0));
  return text;
}

std::string CS_SendLog::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "log_type", static_cast<int>(type));
  AppendField(text, "log_value1", value01);
  AppendField(text, "log_value2", value02);
  AppendField(text, "log_value3", value03);
  AppendField(text, "log_value4", value04);
  return text;
}

std::string CS_Login::Serialize() {
  // Starts empty because user_id below is the account being signed in to; the common prefix would
  // add the uid of a user who is already signed in.
  std::string text;
  AppendFirstField(text, "p_type", Number(type));
  AppendField(text, "user_id", userId);
  AppendField(text, "pwd", pwd);
  AppendField(text, "udid", udid);
  AppendField(text, "email", email);
  AppendField(text, "device_info", deviceInfo.ToString());
  AppendField(text, "phone_num", phoneNum);
  AppendField(text, "user_name", user_name);
  AppendField(text, "profile_image", profile_image);
  AppendField(text, "channel_yn", channel_yn);
  AppendField(text, "opt_term_yn", opt_term_yn);
  AppendField(text, "auid", auid);
  return text;
}

std::string CS_GuestLogin::Serialize() {
  std::string text = ReqPacket::Serialize();
  // The prefix may be empty, and the first field takes no "&". Signed out, the text starts
  // "p_type=1&udid="; with user 7 and no avatar it starts "user_id=7&p_type=1&udid=".
  if (text.empty())
    AppendFirstField(text, "p_type", "1");
  else
    AppendField(text, "p_type", 1);
  AppendField(text, "udid", uid);
  // Sent as the member name, unlike the login types, which go out as numbers.
  AppendField(text, "sex", NCore::EnumName(sex));
  AppendField(text, "device_info", deviceInfo.ToString());
  return text;
}

std::string CS_SessionLogin::Serialize() {
  std::string text;
  AppendFirstField(text, "XRSESSION", session);
  AppendField(text, "device_info", deviceInfo.ToString());
  return text;
}

std::string CS_Register::Serialize() {
  // An e-mail account registers with its address as udid too. This overwrites the member, so the
  // request keeps the new value; serializing again gives the same udid.
  if (type == LoginType::Email) udid = email;
  std::string text;
  AppendField(text, "p_type", Number(type));
  AppendField(text, "user_id", uid);
  AppendField(text, "udid", udid);
  AppendField(text, "pwd", pw);
  AppendField(text, "email", email);
  AppendField(text, "phone_num", phoneNum);
  AppendField(text, "event_code", eventCode);
  // Asked for while the text is built, whereas CS_Login sends the device info stored in the
  // request.
  AppendField(text, "device_info", NetHooks::DeviceInfo().ToString());
  AppendField(text, "agree_info", termsJson.ToString());
  AppendField(text, "user_name", name);
  AppendField(text, "profile_image", profile_image);
  AppendField(text, "channel_yn", channel_yn);
  AppendField(text, "opt_term_yn", opt_term_yn);
  AppendField(text, "auid", auid);
  return text;
}

std::string CS_UpdateAccount::Serialize() {
  std::string text = ReqPacket::Serialize();
  // An e-mail account is identified by its address in user_id and sends an empty udid, the reverse
  // of CS_Register, which puts the address in udid. Both members stay changed after the call.
  if (type == LoginType::Email) {
    userId = email;
    udid.clear();
  }
  AppendField(text, "p_type", Number(type));
  AppendField(text, "user_id", userId);
  AppendField(text, "pwd", pwd);
  AppendField(text, "udid", udid);
  AppendField(text, "email", email);
  AppendField(text, "device_info", NetHooks::DeviceInfo().ToString());
  AppendField(text, "user_name", name);
  AppendField(text, "profile_image", profile_image);
  AppendField(text, "channel_yn", channel_yn);
  AppendField(text, "opt_term_yn", opt_term_yn);
  AppendField(text, "auid", auid);
  AppendField(text, "phone_num", phoneNum);
  return text;
}

std::string CS_GetCharList::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "device_info", deviceInfo.ToString());
  AppendField(text, "nation_gb", language);
  return text;
}

std::string CS_CreateCharacter::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "sex", sex);
  return text;
}

std::string CS_GetUserRegistType::Serialize() {
  std::string text;
  AppendFirstField(text, "udid", udid);
  AppendField(text, "auid", auid);
  return text;
}

std::string CS_GetUserFirstLogin::Serialize() {
  std::string text;
  // Signed out, the text stays empty, since this is the only field.
  if (const NetUser* user = NetContext::State().user()) AppendFirstField(text, "userNo", user->uid);
  return text;
}

std::string CS_KakaoUnLink::Serialize() {
  std::string text;
  // The account is named by this id alone, with no user prefix; CS_KakaoRollback sends the prefix
  // as well.
  AppendFirstField(text, "kakao_auid", auid);
  AppendField(text, "service_type", "QUENDLE");
  return text;
}

std::string CS_KakaoRollback::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "kakao_auid", auid);
  return text;
}

std::string CS_WithdrawUser::Serialize() {
  std::string text;
  if (const NetUser* user = NetContext::State().user()) AppendFirstField(text, "user_id", user->uid);
  AppendField(text, "appType", "QUENDLE");
  return text;
}

// ---------------------------------------------------------------------------------------------
// Replies.

std::optional<JSONObject> SC_ServerCheck::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // For a failed code the base has already set isError and dealt with any alert, so what remains
  // is to leave the fields at their defaults. The replies below follow the same pattern.
  if (!result || errCode != 0) return result;
  JSONObject data = ObjectOf(*result, "data");
  connCountry = Upper(data.GetStr("country_code"));
  JSONObject service = ObjectOf(data, "service_status");
  // A missing or unknown status code becomes None, and the rest of the reply is still read.
  status = EnumOf<ServerStatus>(service, "code").value_or(ServerStatus::None);
  message = service.GetStr("message");
  for (const JSONObject& agreement : ObjectsOf(data, "agreement")) {
    // An id that names no terms page changes no address.
    if (std::optional<TermType> id = EnumOf<TermType>(agreement, "id"))
      Address::SetTermsURI(*id, agreement.GetStr("link"));
  }
  // The hook is optional. When it is set it is called on every success, with an empty object if
  // the reply has no such section.
  if (NetHooks::setSpeechRecognize) NetHooks::setSpeechRecognize(ObjectOf(data, "speech_recognize"));
  langVer = ObjectOf(data, "last_update").GetStr("language_pack");
  return result;
}

// Overwrites all the fields it reads, so callers use it only after a success; otherwise an error
// reply would replace them with whatever an empty object yields.
void SignInUser::ReadUser(const JSONObject& user) {
  uid = user.GetStr("user_no");
  udid = user.GetStr("udid");
  instituteCode = user.GetInt("sns_institute_pid");
  email = user.GetStr("EMAIL");
  serverTime = user.GetStr("server_time");
  last_login = user.GetStr("last_login");
  p_type = user.GetInt("platform_type");
  phone = user.GetStr("PHONE");
  kakao_auid = user.GetStr("kakao_auid");
  kakao_sync = user.GetStr("kakao_sync");
}

std::optional<JSONObject> SC_Login::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  // The user sits at result.data.user; a missing level is read as an empty object and does not
  // stop the parse.
  ReadUser(ObjectOf(ObjectOf(*result, "data"), "user"));
  return result;
}

// The pointer Deliver returns can be dropped, because the receiver was given its own share of the
// reply.
void SC_Register::OnSC_Register(const std::string& text) { ResPacket::Deliver<SC_Register>(text); }

std::optional<JSONObject> SC_GuestLogin::Deserialize(std::string_view text) {
  // Goes through SC_Login so that the user fields are read and the code is judged once; calling
  // the base here too could open the alert twice.
  std::optional<JSONObject> result = SC_Login::Deserialize(text);
  if (!result || errCode != 0) return result;
  newUser = ObjectOf(*result, "data").GetBool("create_character");
  return result;
}

void SC_GuestLogin::OnSC_GuestLogin(const std::string& text) { ResPacket::Deliver<SC_GuestLogin>(text); }

void SC_SessionLogin::OnSC_SessionLogin(const std::string& text) { ResPacket::Deliver<SC_SessionLogin>(text); }

// Repeats the base's reading of the envelope because codes 105 and 107 must raise no alert, and
// the base would show one before this class could step in.
std::optional<JSONObject> SC_UpdateAccount::Deserialize(std::string_view text) {
  constexpr std::int32_t kExistUdid = 105;
  constexpr std::int32_t kExistAuid = 107;
  std::optional<JSONObject> root = JSONObject::Parse(text);
  const engine::json::Value* resultValue = root ? root->GetValue("result") : nullptr;
  // The base reader marks and logs a reply it cannot read.
  if (!resultValue || !resultValue->IsObject() || !ReadCode(*resultValue)) return ResPacket::Deserialize(text);
  std::optional<JSONObject> result = root->GetObject("result");
  // The check above proved that the code is readable, so the optional can be dereferenced.
  errCode = *ReadCode(*resultValue);
  errMsg = result->GetStr("message");
  // Returned unjudged: isError stays false and no alert opens, so users of the reply must look at
  // errCode to notice these two. Deliver still hands it over.
  if (errCode == kExistUdid || errCode == kExistAuid) return result;
  // Other codes take the usual main-host path, where an error is handed over before its alert
  // opens.
  if (CheckError()) ShowError();
  if (errCode == 0) ReadUser(ObjectOf(ObjectOf(*result, "data"), "user"));
  return result;
}

void SC_UpdateAccount::OnSC_UpdateAccount(const std::string& text) { ResPacket::Deliver<SC_UpdateAccount>(text); }

std::optional<JSONObject> SC_GetCharList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  charCount = result->GetInt("char_count");
  nation = result->GetStr("nation");
  maxCharCount = result->GetInt("char_max_count");
  const std::int64_t ticks = result->GetLong("server_now");
  // Only ticks in DateTime's range are converted. With -1, for example, serverTime keeps its
  // earlier value, a warning is logged and the characters are still read.
  if (ticks >= 0 && ticks <= engine::DateTime::MaxTicks)
    serverTime = engine::DateTime(ticks);
  else
    engine::Debug::LogWarning("Character list: \"server_now\" is no date (" + std::to_string(ticks) + ")");
  // Entries are appended and the list is not cleared, so a reply object should be parsed only
  // once.
  for (const JSONObject& character : ObjectsOf(*result, "data")) avataList.emplace_back(character);
  return result;
}

std::optional<JSONObject> SC_CreateCharacter::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  // Runs on every success, so newAvatar then holds a value even when "data" is missing; it is
  // built from an empty object in that case.
  newAvatar.emplace(ObjectOf(*result, "data"));
  return result;
}

void SC_CreateCharacter::OnSC_CreateCharacter(const std::string& text) { ResPacket::Deliver<SC_CreateCharacter>(text); }

std::optional<JSONObject> SC_GetRoomInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  // Appends as well, so a second parse of the same reply would double the menus.
  for (const JSONObject& menu : ObjectsOf(ObjectOf(*result, "data"), "lobby_menu")) lobbyMenuList.emplace_back(menu);
  return result;
}

void SC_GetRoomInfo::OnSC_GetRoomInfo(const std::string& text) { ResPacket::Deliver<SC_GetRoomInfo>(text); }

std::optional<JSONObject> SC_GetUserRegistType::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // Tests isError in place of a fixed code, which fits either host: CheckError sets it for
  // anything but that host's own success code.
  if (!result || isError) return result;
  // Only an exact "Y" counts as registered; "N", "y" or a missing value gives false.
  alreadyRegist = ObjectOf(*result, "data").GetStr("result") == "Y";
  return result;
}

void SC_GetUserRegistType::OnSC_GetUserRegistType(const std::string& text) {
  ResPacket::Deliver<SC_GetUserRegistType>(text);
}

std::optional<JSONObject> SC_GetUserFirstLogin::Deserialize(std::string_view text) {
  constexpr std::int32_t kSuccessV2 = 1000;
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // Success is 1000 for this reply, the second API's code, so the comparison with 0 used above
  // would skip the fields of every good reply.
  if (!result || errCode != kSuccessV2) return result;
  JSONObject data = ObjectOf(*result, "data");
  isFirst = data.GetStr("isFirst") == "Y";
  isKakao = data.GetStr("isKakao") == "Y";
  return result;
}

void SC_GetUserFirstLogin::OnSC_GetUserFirstLogin(const std::string& text) {
  ResPacket::Deliver<SC_GetUserFirstLogin>(text);
}

// Deliver also hands over a reply that could not be read: the base leaves it unjudged with
// malformed set, and the receiver gets it in that state.
void SC_AddErrorLog::OnSC_AddErrorLog(const std::string& text) { ResPacket::Deliver<SC_AddErrorLog>(text); }
void SC_SendLog::OnSC_SendLog(const std::string& text) { ResPacket::Deliver<SC_SendLog>(text); }
void SC_KakaoUnLink::OnSC_KakaoUnLink(const std::string& text) { ResPacket::Deliver<SC_KakaoUnLink>(text); }
void SC_KakaoRollback::OnSC_KakaoRollback(const std::string& text) { ResPacket::Deliver<SC_KakaoRollback>(text); }
void SC_WithdrawUser::OnSC_WithdrawUser(const std::string& text) { ResPacket::Deliver<SC_WithdrawUser>(text); }
