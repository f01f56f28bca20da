#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumText.h"
#include "engine/runtime/DateTime.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"
#include "ui/JSONObject.h"

class CallbackQeue;

// The course board on the second API host: its pages of posts, the notices, writing, hiding,
// reporting and liking posts, and the learner's board profile.

// The kind of a board profile picture; the number is the wire value.
enum class ProfileState { None = 0, Def_man = 1, Def_woman = 2, Custom = 3, NotChange = 4 };
NCORE_ENUM_NAMES(ProfileState, None, Def_man, Def_woman, Custom, NotChange);

// One post or notice of the board, or a post the learner has just sent.
class StudyTalkData {
 public:
  std::int32_t totalCount = 0;
  std::string userEmail;
  std::string userName;
  engine::DateTime regDate;
  std::string title;
  std::string contents;
  std::int32_t boardSeq = 0;
  bool isHidden = false;
  bool isDeclare = false;
  std::string fileUrl;
  bool isMine = false;
  std::int32_t userId = 0;
  ProfileState state = ProfileState::None;
  std::string imgPath;
  bool isReply = false;
  std::int32_t replySeq = 0;
  std::string replyUserName;
  std::string replyContents;
  std::string replyFileUrl;
  std::int32_t empathyCount = 0;
  bool isEmpathy = false;
  bool isReplyOpen = true;
  bool isReplyDeclare = false;
  bool isReplySecret = false;
  std::string imagePath;
  std::string sendText;
  std::vector<std::string> urls;

  StudyTalkData() = default;
  // One element of a list or notice reply's "content", with the reply's resource domain.
  StudyTalkData(const JSONObject& json, const std::string& resDomain);

  bool isImage() const { return !fileUrl.empty() || !imagePath.empty(); }
};

class CS_CommunityList : public ReqPacket {
 public:
  std::int32_t page = 1;
  std::int32_t courseId = 0;
  std::int32_t pageSize = 0;
  CS_CommunityList(std::int32_t page, std::int32_t courseId, std::int32_t pageSize)
      : ReqPacket(Protocol::COMMUNITY_LIST), page(page), courseId(courseId), pageSize(pageSize) {}
  std::string Serialize() override;
};

class CS_CommunityNotice : public ReqPacket {
 public:
  // Notices belong to no course; the backend keeps them under this one.
  static constexpr std::int32_t kNoticeCourseId = 2000;
  std::int32_t page = 1;
  std::int32_t pageSize = 0;
  CS_CommunityNotice(std::int32_t page, std::int32_t pageSize)
      : ReqPacket(Protocol::COMMUNITY_NOTICE), page(page), pageSize(pageSize) {}
  std::string Serialize() override;
};

class CS_CommunityWrite : public ReqPacket {
 public:
  std::int32_t courseId = 0;
  // The post text as typed; the field encoder form-encodes it once.
  std::string contents;
  std::string filePath;
  std::int32_t replySeq = 0;
  CS_CommunityWrite(std::int32_t courseId, std::string contents, std::string filePath, std::int32_t replySeq)
      : ReqPacket(Protocol::COMMUNITY_WRITE),
        courseId(courseId),
        contents(std::move(contents)),
        filePath(std::move(filePath)),
        replySeq(replySeq) {}
  std::string Serialize() override;
};

class CS_CommunityHidden : public ReqPacket {
 public:
  std::int32_t seq = 0;
  bool isHidden = false;
  CS_CommunityHidden(std::int32_t seq, bool isHidden)
      : ReqPacket(Protocol::COMMUNITY_HIDDEN), seq(seq), isHidden(isHidden) {}
  std::string Serialize() override;
};

class CS_CommunityDeclare : public ReqPacket {
 public:
  std::int32_t seq = 0;
  explicit CS_CommunityDeclare(std::int32_t seq) : ReqPacket(Protocol::COMMUNITY_DECLARE), seq(seq) {}
  std::string Serialize() override;
};

class CS_AddEmpathy : public ReqPacket {
 public:
  std::int32_t seq = 0;
  bool isEmpathy = false;
  CS_AddEmpathy(std::int32_t seq, bool isEmpathy) : ReqPacket(Protocol::ADD_EMPATHY), seq(seq), isEmpathy(isEmpathy) {}
  std::string Serialize() override;
};

class CS_GetProfile : public ReqPacket {
 public:
  CS_GetProfile() : ReqPacket(Protocol::GET_PROFILE) {}
};

class CS_SetProfile : public ReqPacket {
 public:
  ProfileState state = ProfileState::None;
  std::string file;
  std::string nick;
  CS_SetProfile(ProfileState state, std::string file, std::string nick)
      : ReqPacket(Protocol::SET_PROFILE), state(state), file(std::move(file)), nick(std::move(nick)) {}
  std::string Serialize() override;
};

// ---------------------------------------------------------------------------------------------

class SC_CommunityList : public ResPacket {
 public:
  SC_CommunityList() : ResPacket(Protocol::COMMUNITY_LIST) {}
  std::optional<std::vector<StudyTalkData>> datas;
  std::string bookName;
  std::string resDomain;
  std::string noticeDomain;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_CommunityList(const std::string& text);
};

class SC_CommunityNotice : public ResPacket {
 public:
  SC_CommunityNotice() : ResPacket(Protocol::COMMUNITY_NOTICE) {}
  std::optional<std::vector<StudyTalkData>> datas;
  std::string resDomain;
  std::string noticeDomain;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_CommunityNotice(const std::string& text);
};

class SC_CommunityWrite : public ResPacket {
 public:
  SC_CommunityWrite() : ResPacket(Protocol::COMMUNITY_WRITE) {}
  std::int32_t boardSeq = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_CommunityWrite(const std::string& text);
};

class SC_CommunityHidden : public ResPacket {
 public:
  SC_CommunityHidden() : ResPacket(Protocol::COMMUNITY_HIDDEN) {}
  static void OnSC_CommunityHidden(const std::string& text);
};

class SC_CommunityDeclare : public ResPacket {
 public:
  SC_CommunityDeclare() : ResPacket(Protocol::COMMUNITY_DECLARE) {}
  static void OnSC_CommunityDeclare(const std::string& text);
};

class SC_AddEmpathy : public ResPacket {
 public:
  SC_AddEmpathy() : ResPacket(Protocol::ADD_EMPATHY) {}
  std::int32_t resultCount = 0;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_AddEmpathy(const std::string& text);
};

class SC_SetProfile;

class SC_GetProfile : public ResPacket {
 public:
  SC_GetProfile() : ResPacket(Protocol::GET_PROFILE) {}
  ProfileState state = ProfileState::None;
  std::string imgPath;
  std::string nick;
  bool hasCustomImage = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  // Takes over a profile just set.
  void SetData(const SC_SetProfile& set);
  static void OnSC_GetProfile(const std::string& text);
};

class SC_SetProfile : public ResPacket {
 public:
  // The nickname is taken; the profile editor tells the learner, so no alert is shown.
  static constexpr std::int32_t kAlreadyNickname = 5000;
  SC_SetProfile() : ResPacket(Protocol::SET_PROFILE) {}
  ProfileState state = ProfileState::None;
  std::string imgPath;
  std::string nick;
  // Reads the envelope itself: every failing code but kAlreadyNickname shows the usual alert.
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_SetProfile(const std::string& text);
};

// Registers the eight reply handlers; a name that already has one is left as it is.
void RegisterCommunityHandlers(CallbackQeue& q);
