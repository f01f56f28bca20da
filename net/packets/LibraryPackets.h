#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/BookInfo.h"
#include "engine/runtime/DateTime.h"
#include "lobby/ClassData.h"
#include "lobby/HomeWork.h"
#include "lobby/KakaoSyncData.h"
#include "lobby/QNBookCover.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

class CallbackQeue;

// The learner's library and school calls: the shelf, one book's units, the book search, the
// classes, joining and leaving a class, the homework list and one homework's unit.

class CS_QNBookList : public ReqPacket {
 public:
  CS_QNBookList() : ReqPacket(Protocol::QN_BOOK_LIST) {}
};

class CS_QNBookInfo : public ReqPacket {
 public:
  std::int32_t courseId = 0;
  explicit CS_QNBookInfo(std::int32_t courseId) : ReqPacket(Protocol::QN_BOOK_INFO), courseId(courseId) {}
  CS_QNBookInfo(const Protocol& row, std::int32_t courseId) : ReqPacket(row), courseId(courseId) {}
  std::string Serialize() override;
};

class CS_QNBookSearch : public ReqPacket {
 public:
  std::string searchKey;
  explicit CS_QNBookSearch(std::string searchKey)
      : ReqPacket(Protocol::QN_BOOK_SEARCH), searchKey(std::move(searchKey)) {}
  std::string Serialize() override;
};

class CS_VXStudentInfo : public ReqPacket {
 public:
  CS_VXStudentInfo() : ReqPacket(Protocol::QN_STUDENT_INFO) {}
};

class CS_RegsterStudent : public ReqPacket {
 public:
  std::string code;
  explicit CS_RegsterStudent(std::string code) : ReqPacket(Protocol::REG_STUDENT), code(std::move(code)) {}
  std::string Serialize() override;
};

class CS_UnRegsterStudent : public ReqPacket {
 public:
  std::int32_t classID = 0;
  explicit CS_UnRegsterStudent(std::int32_t classID) : ReqPacket(Protocol::UN_REG_STUDENT), classID(classID) {}
  std::string Serialize() override;
};

class CS_GetHomeWork : public ReqPacket {
 public:
  CS_GetHomeWork() : ReqPacket(Protocol::GET_HOMEWORK) {}
};

class CS_HomeWorkBookInfo : public ReqPacket {
 public:
  std::int32_t bookId = 0;
  std::int32_t unitId = 0;
  CS_HomeWorkBookInfo(std::int32_t bookId, std::int32_t unitId)
      : ReqPacket(Protocol::HOMEWORK_BOOK_INFO), bookId(bookId), unitId(unitId) {}
  std::string Serialize() override;
};

// ---------------------------------------------------------------------------------------------

class SC_QNBookList : public ResPacket {
 public:
  SC_QNBookList() : ResPacket(Protocol::QN_BOOK_LIST) {}
  std::string imgDomain;
  std::string resDomain;
  std::vector<QNBookCover> bookCovers;
  KakaoSyncData kakaoSync;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_VXBookList(const std::string& text);
};

class SC_QNBookInfo : public ResPacket {
 public:
  SC_QNBookInfo() : ResPacket(Protocol::QN_BOOK_INFO) {}
  // Another row read the same way; build it with ResPacket::Make(row, text).
  explicit SC_QNBookInfo(const Protocol& row) : ResPacket(row) {}
  std::optional<BookInfo> bookInfo;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_VXBookInfo(const std::string& text);
};

class SC_QNBookSearch : public ResPacket {
 public:
  SC_QNBookSearch() : ResPacket(Protocol::QN_BOOK_SEARCH) {}
  std::string imgDomain;
  std::string resDomain;
  std::vector<QNBookCover> bookList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_QNBookSearch(const std::string& text);
};

class SC_VXStudentInfo : public ResPacket {
 public:
  SC_VXStudentInfo() : ResPacket(Protocol::QN_STUDENT_INFO) {}
  std::optional<std::vector<std::shared_ptr<ClassData>>> classDatas;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_VXStudentInfo(const std::string& text);
};

class SC_RegsterStudent : public ResPacket {
 public:
  SC_RegsterStudent() : ResPacket(Protocol::REG_STUDENT) {}
  std::optional<std::vector<std::shared_ptr<ClassData>>> classDatas;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_RegsterStudent(const std::string& text);
};

class SC_UnRegsterStudent : public ResPacket {
 public:
  SC_UnRegsterStudent() : ResPacket(Protocol::UN_REG_STUDENT) {}
  static void OnSC_UnRegsterStudent(const std::string& text);
};

class SC_GetHomeWork : public ResPacket {
 public:
  SC_GetHomeWork() : ResPacket(Protocol::GET_HOMEWORK) {}
  std::optional<std::vector<std::shared_ptr<HomeWork>>> homeWorkList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetHomeWork(const std::string& text);
};

class SC_HomeWorkBookInfo : public ResPacket {
 public:
  SC_HomeWorkBookInfo() : ResPacket(Protocol::HOMEWORK_BOOK_INFO) {}
  std::int32_t bookId = 0;
  std::int32_t unitId = 0;
  std::string unitName;
  std::string unitSubName;
  BookType type = BookType::VX;
  std::string resUri;
  engine::DateTime resDate;
  std::vector<BookActiInfo> activitiList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_HomeWorkBookInfo(const std::string& text);
};

// Domains of the book list and search: escaped slashes made plain, http made https.
std::string NormaliseDomain(std::string text);
// A homework's resource address: the same, with the package folder of the sound format.
std::string RewriteHomeworkResUri(std::string text);

// Registers the eight reply handlers; a name that already has one is left as it is.
void RegisterLibraryHandlers(CallbackQeue& q);
