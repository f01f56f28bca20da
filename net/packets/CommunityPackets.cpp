/*
 * Builds the board and profile requests, reads their replies and registers the reply handlers.
 * Requests that carry a picture rebuild their form sections in Serialize, while the other values
 * are appended as text fields. Both board replies go through ReadBoard, which turns rows into
 * StudyTalkData, and both profile replies go through ReadProfile. SC_SetProfile reads the reply
 * envelope itself instead of calling the base, because one of its error codes must not raise the
 * alert. RegisterCommunityHandlers links protocol names to the static handlers.
 */
#include "net/packets/CommunityPackets.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/runtime/Debug.h"
#include "net/CallbackQeue.h"
#include "net/packets/JsonRead.h"
#include "net/packets/LibraryPackets.h"
#include "ui/Utils.h"

using jsonread::ObjectOf;
using jsonread::ObjectsOf;
using jsonread::ReplaceAll;

// Reads one board row. resDomain must already be in its final form, since it is put in front of
// the file path as it stands.
StudyTalkData::StudyTalkData(const JSONObject& json, const std::string& resDomain) {
  totalCount = json.GetInt("totalCount");
  userEmail = json.GetStr("userID");
  userName = json.GetStr("userName");
  // An unreadable date only causes a warning; the rest of the post is still read.
  if (!engine::DateTime::TryParse(json.GetStr("regDate"), regDate))
    engine::Debug::LogWarning("\"regDate\" is not a date: " + json.GetStr("regDate"));
  title = json.GetStr("title");
  contents = json.GetStr("contents");
  boardSeq = json.GetInt("boardSeq");
  // Any nonzero value counts as true for these two flags, whereas the reply and empathy flags
  // below are true only for exactly 1.
  isHidden = json.GetInt("isHidden") != 0;
  isDeclare = json.GetInt("isDeclare") != 0;
  // Escaped slashes are undone before the domain is added, so \/a\/b.png becomes /a/b.png. The
  // domain is added only to a non-empty path; otherwise isImage() would report a picture for every
  // post.
  fileUrl = ReplaceAll(json.GetStr("fileUrl"), "\\/", "/");
  if (!fileUrl.empty()) fileUrl = resDomain + fileUrl;
  isMine = json.GetStr("isMine") == "Y";
  userId = json.GetInt("uid");
  // A missing or unknown profile code falls back to None instead of dropping the post.
  state = jsonread::EnumOf<ProfileState>(json, "profileCode").value_or(ProfileState::None);
  imgPath = json.GetStr("imgPath");
  isReply = json.GetInt("replyCount") == 1;
  replySeq = json.GetInt("replySeq");
  replyUserName = json.GetStr("replyUserName");
  replyContents = json.GetStr("replyContents");
  replyFileUrl = json.GetStr("replyFileUrl");
  empathyCount = json.GetInt("empathyCount");
  isEmpathy = json.GetInt("myEmpathy") == 1;
  isReplyOpen = json.GetInt("replyIsOpen") == 1;
  isReplyDeclare = json.GetInt("replyIsDeclare") == 1;
  isReplySecret = json.GetInt("replyIsSecret") == 1;
  if (!contents.empty()) urls = Utils::ExtraLinks(contents);
}

// --- Requests.

namespace {

// The upload's one file section, built afresh on every serialisation so a resent request still
// carries exactly one. A path that is not a readable regular file sends no section.
std::vector<FormSection> PictureSection(const std::string& path) {
  std::vector<FormSection> sections;
  // An empty path means that no picture was chosen, so it returns without a warning.
  if (path.empty()) return sections;
  std::error_code ec;
  std::ifstream in;
  // The error_code overload reports a filesystem error as false instead of throwing. Directories
  // fail the test too, and binary mode keeps the bytes unchanged.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open() || !in) {
    engine::Debug::LogWarning("The picture " + path + " cannot be read; it is not sent");
    return sections;
  }
  // The extra parentheses around the first argument stop this from being parsed as a function
  // declaration. Stream buffer iterators also keep whitespace bytes, which formatted reading would
  // skip.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the last path component is sent as the name: /tmp/pics/a.png gives a.png.
  const std::string name = std::filesystem::path(path).filename().string();
  engine::Debug::Log("Upload file: " + name);
  sections.push_back(FormSection::File("file", name, "image/png", std::move(bytes)));
  return sections;
}

}  // namespace

std::string CS_CommunityList::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "page", page);
  AppendField(text, "courseid", courseId);
  AppendField(text, "pagesize", pageSize);
  return text;
}

std::string CS_CommunityNotice::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "page", page);
  AppendField(text, "courseid", kNoticeCourseId);
  AppendField(text, "pagesize", pageSize);
  return text;
}

std::string CS_CommunityWrite::Serialize() {
  // The course id travels as a request header here, not as a form field. Assigning a whole new map
  // means that serialising again leaves no older entries behind.
  customHeader = std::map<std::string, std::string>{{"courseid", std::to_string(courseId)}};
  formData = PictureSection(filePath);
  std::string text = ReqPacket::Serialize();
  AppendField(text, "contents", contents);
  AppendField(text, "replySeq", replySeq);
  return text;
}

std::string CS_CommunityHidden::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "seq", seq);
  // The flag is sent as 1 or 0, so the same request both hides a post and shows it again.
  AppendField(text, "isHidden", isHidden ? 1 : 0);
  return text;
}

std::string CS_CommunityDeclare::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "seq", seq);
  return text;
}

std::string CS_AddEmpathy::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "seq", seq);
  AppendField(text, "isEmpathy", isEmpathy ? 1 : 0);
  return text;
}

std::string CS_SetProfile::Serialize() {
  // With an empty file path no section is made, and only the code and nickname are sent.
  formData = PictureSection(file);
  std::string text = ReqPacket::Serialize();
  // Sends the enum's number, for example 3 for Custom, so the values of ProfileState must not be
  // renumbered.
  AppendField(text, "code", static_cast<int>(state));
  AppendField(text, "profileName", nick);
  return text;
}

// --- Replies.

namespace {

void ReadBoard(const JSONObject& data, std::optional<std::vector<StudyTalkData>>& datas, std::string& resDomain,
               std::string& noticeDomain) {
  // The resource domain has to be set before the loop, because each row's constructor uses it.
  resDomain = NormaliseDomain(data.GetStr("resourceDomain"));
  noticeDomain = NormaliseDomain(data.GetStr("noticeDomain"));
  std::vector<StudyTalkData> list;
  for (const JSONObject& row : ObjectsOf(data, "content")) list.emplace_back(row, resDomain);
  // datas gets a value even when "content" has no rows. An empty list therefore means an empty
  // board, while an unset datas means the reply failed.
  datas = std::move(list);
}

// The profile replies carry "profileCode" as a text holding a number; a bare number is taken
// too. Anything else is outside input: no profile, with a warning.
ProfileState ProfileCodeOf(const JSONObject& profile) {
  const engine::json::Value* v = profile.GetValue("profileCode");
  // -1 matches no ProfileState, so a missing value or one of another type ends in the warning
  // below.
  int code = -1;
  if (v && v->IsString()) {
    const std::string text = profile.GetStr("profileCode");
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, code);
    // from_chars stores 3 for "3x" before it stops at the x, so code must be set back to -1. A
    // text such as "3" passes and becomes Custom.
    if (ec != std::errc() || at != end) code = -1;
  } else if (v && v->IsNumber()) {
    code = profile.GetInt("profileCode");
  }
  // An enum class has int as its underlying type, so this cast is defined for any int; IsDefined
  // then rejects numbers without an enumerator.
  const auto state = static_cast<ProfileState>(code);
  if (NCore::IsDefined(state)) return state;
  engine::Debug::LogWarning("The profile's \"profileCode\" is missing or no known number; no profile is taken");
  return ProfileState::None;
}

// "profile" of the reply's data: the nickname and the picture kind; none without it.
void ReadProfile(const JSONObject& data, ProfileState& state, std::string& nick, std::string& imgPath) {
  if (std::optional<JSONObject> profile = data.GetObject("profile")) {
    state = ProfileCodeOf(*profile);
    nick = profile->GetStr("profileName");
  } else {
    state = ProfileState::None;
    nick.clear();
  }
  // Set with or without a "profile" object. When "img" is empty the result is the domain alone, so
  // a non-empty imgPath does not prove that there is a picture.
  imgPath = data.GetStr("domain") + data.GetStr("img");
}

}  // namespace

std::optional<JSONObject> SC_CommunityList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // A failed reply returns before the board is read, which leaves datas unset.
  if (!result || isError) return result;
  const JSONObject data = ObjectOf(*result, "data");
  ReadBoard(data, datas, resDomain, noticeDomain);
  bookName = data.GetStr("bookName");
  return result;
}

void SC_CommunityList::OnSC_CommunityList(const std::string& text) { ResPacket::Deliver<SC_CommunityList>(text); }

std::optional<JSONObject> SC_CommunityNotice::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || isError) return result;
  ReadBoard(ObjectOf(*result, "data"), datas, resDomain, noticeDomain);
  return result;
}

void SC_CommunityNotice::OnSC_CommunityNotice(const std::string& text) {
  ResPacket::Deliver<SC_CommunityNotice>(text);
}

std::optional<JSONObject> SC_CommunityWrite::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || isError) return result;
  boardSeq = ObjectOf(*result, "data").GetInt("boardSeq");
  return result;
}

void SC_CommunityWrite::OnSC_CommunityWrite(const std::string& text) { ResPacket::Deliver<SC_CommunityWrite>(text); }

void SC_CommunityHidden::OnSC_CommunityHidden(const std::string& text) {
  ResPacket::Deliver<SC_CommunityHidden>(text);
}

void SC_CommunityDeclare::OnSC_CommunityDeclare(const std::string& text) {
  ResPacket::Deliver<SC_CommunityDeclare>(text);
}

std::optional<JSONObject> SC_AddEmpathy::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || isError) return result;
  resultCount = ObjectOf(*result, "data").GetInt("result");
  return result;
}

void SC_AddEmpathy::OnSC_AddEmpathy(const std::string& text) { ResPacket::Deliver<SC_AddEmpathy>(text); }

std::optional<JSONObject> SC_GetProfile::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || isError) return result;
  const JSONObject data = ObjectOf(*result, "data");
  ReadProfile(data, state, nick, imgPath);
  // Tests "img" itself, because imgPath also contains the domain and can be non-empty without a
  // picture.
  hasCustomImage = !data.GetStr("img").empty();
  return result;
}

// Copies a set reply into this one so that the profile can be updated without another request.
// That reply keeps no separate "img" value, so hasCustomImage is derived from the state: true for
// Custom, false for Def_man.
void SC_GetProfile::SetData(const SC_SetProfile& set) {
  state = set.state;
  imgPath = set.imgPath;
  nick = set.nick;
  hasCustomImage = set.state == ProfileState::Custom;
}

void SC_GetProfile::OnSC_GetProfile(const std::string& text) { ResPacket::Deliver<SC_GetProfile>(text); }

std::optional<JSONObject> SC_SetProfile::Deserialize(std::string_view text) {
  std::optional<JSONObject> root = JSONObject::Parse(text);
  const engine::json::Value* resultValue = root ? root->GetValue("result") : nullptr;
  // No code results when the text does not parse, when "result" is missing or no object, or when
  // ReadCode finds none. resultValue points into root, so root must stay alive while it is used.
  const std::optional<std::int32_t> code =
      resultValue && resultValue->IsObject() ? ReadCode(*resultValue) : std::nullopt;
  if (!code) {
    malformed = true;
    isError = true;
    engine::Debug::LogWarning("Reply [" + packetName() + "] has no \"result\" object with a numeric \"code\"");
    return std::nullopt;
  }
  // A code exists only if "result" is an object, and the dereference below relies on that.
  std::optional<JSONObject> result = root->GetObject("result");
  // The code and message are stored first, because CheckError and ShowASPError take no arguments
  // and have only the members to work from.
  errCode = *code;
  errMsg = result->GetStr("message");
  // CheckError runs for every code, since it stands first in the condition; only the alert is left
  // out for 5000. The isError test on the next line depends on this order.
  if (CheckError() && errCode != kAlreadyNickname) ShowASPError();
  if (!isError) ReadProfile(ObjectOf(*result, "data"), state, nick, imgPath);
  return result;
}

void SC_SetProfile::OnSC_SetProfile(const std::string& text) { ResPacket::Deliver<SC_SetProfile>(text); }

void RegisterCommunityHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) {
    // The check makes repeated registration harmless: a second call finds the names taken and adds
    // nothing.
    if (!q.HasDispatch(row.name)) q.AddDispatch(row.name, std::move(handler));
  };
  add(Protocol::COMMUNITY_LIST, &SC_CommunityList::OnSC_CommunityList);
  add(Protocol::COMMUNITY_NOTICE, &SC_CommunityNotice::OnSC_CommunityNotice);
  add(Protocol::COMMUNITY_WRITE, &SC_CommunityWrite::OnSC_CommunityWrite);
  add(Protocol::COMMUNITY_HIDDEN, &SC_CommunityHidden::OnSC_CommunityHidden);
  add(Protocol::COMMUNITY_DECLARE, &SC_CommunityDeclare::OnSC_CommunityDeclare);
  add(Protocol::ADD_EMPATHY, &SC_AddEmpathy::OnSC_AddEmpathy);
  add(Protocol::GET_PROFILE, &SC_GetProfile::OnSC_GetProfile);
  add(Protocol::SET_PROFILE, &SC_SetProfile::OnSC_SetProfile);
}
