#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/FNBookCover.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"
#include "net/packets/LibraryPackets.h"

// Book likes and the content menus of the sibling reading service: calls no screen of this app
// makes.

class CS_BookLike : public ReqPacket {
 public:
  std::int32_t courseId = 0;
  CS_BookLike() : ReqPacket(Protocol::BOOK_LIKE) {}
  std::string Serialize() override;
};

class SC_BookLike : public ResPacket {
 public:
  SC_BookLike() : ResPacket(Protocol::BOOK_LIKE) {}
  static void OnSC_BookLike(const std::string& text);
};

class CS_BookLikeDelete : public ReqPacket {
 public:
  std::int32_t courseId = 0;
  CS_BookLikeDelete() : ReqPacket(Protocol::BOOK_LIKE_DEL) {}
  std::string Serialize() override;
};

class SC_BookLikeDelete : public ResPacket {
 public:
  SC_BookLikeDelete() : ResPacket(Protocol::BOOK_LIKE_DEL) {}
  static void OnSC_BookLikeDelete(const std::string& text);
};

class CS_FNMain : public ReqPacket {
 public:
  CS_FNMain() : ReqPacket(Protocol::FN_MAIN) {}
};

class SC_FNMain : public ResPacket {
 public:
  SC_FNMain() : ResPacket(Protocol::FN_MAIN) {}
  std::vector<FNMenu> menuList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_FNMain(const std::string& text);
};

class CS_FNLevelList : public ReqPacket {
 public:
  std::int32_t id = 0;
  std::int32_t level = 0;
  CS_FNLevelList() : ReqPacket(Protocol::FN_LEVELLIST) {}
  std::string Serialize() override;
};

class SC_FNLevelList : public ResPacket {
 public:
  SC_FNLevelList() : ResPacket(Protocol::FN_LEVELLIST) {}
  std::int32_t level = 0;
  std::string infoImgUri;
  std::vector<FNGrade> gradeList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_FNLevelList(const std::string& text);
};

class CS_FNBookList : public ReqPacket {
 public:
  std::int32_t id = 0;
  CS_FNBookList() : ReqPacket(Protocol::FN_BOOKLIST) {}
  std::string Serialize() override;
};

// The covers of "result"."data"."content"; an e-book cover plays as a hosted video.
class FNCoverListReply : public ResPacket {
 public:
  using ResPacket::ResPacket;
  std::vector<FNBookCover> bookList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class SC_FNBookList : public FNCoverListReply {
 public:
  SC_FNBookList() : FNCoverListReply(Protocol::FN_BOOKLIST) {}
  static void OnSC_FNBookList(const std::string& text);
};

class CS_FNRecent : public ReqPacket {
 public:
  CS_FNRecent() : ReqPacket(Protocol::FN_RECENT_CONTENTS) {}
};

class SC_FNRecent : public FNCoverListReply {
 public:
  SC_FNRecent() : FNCoverListReply(Protocol::FN_RECENT_CONTENTS) {}
  static void OnSC_FNRecent(const std::string& text);
};

class CS_FNBookInfo : public CS_QNBookInfo {
 public:
  explicit CS_FNBookInfo(std::int32_t courseId = 0) : CS_QNBookInfo(Protocol::FN_BOOK_INFO, courseId) {}
};

class SC_FNBookInfo : public SC_QNBookInfo {
 public:
  SC_FNBookInfo() : SC_QNBookInfo(Protocol::FN_BOOK_INFO) {}
  static void OnSC_FNBookInfo(const std::string& text);
};

class CS_FNBookLikeList : public ReqPacket {
 public:
  CS_FNBookLikeList() : ReqPacket(Protocol::FN_BOOK_LIKE_LIST) {}
  std::string Serialize() override;
};

class SC_FNBookLikeList : public ResPacket {
 public:
  SC_FNBookLikeList() : ResPacket(Protocol::FN_BOOK_LIKE_LIST) {}
  static void OnSC_FNBookLikeList(const std::string& text);
};

class CS_FNBrandInfo : public ReqPacket {
 public:
  std::int32_t id = 0;
  CS_FNBrandInfo() : ReqPacket(Protocol::FN_BRAND_INFO) {}
  std::string Serialize() override;
};

class SC_FNBrandInfo : public ResPacket {
 public:
  SC_FNBrandInfo() : ResPacket(Protocol::FN_BRAND_INFO) {}
  std::vector<FNBookLevel> levelList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_FNBrandInfo(const std::string& text);
};
