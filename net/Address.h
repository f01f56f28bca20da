#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/EnumText.h"

class Protocol;

// The main API server in use; each test member's number is the port of the test host.
enum class ServerType {
  LIVE = 0,
  SE_LIBRARY = 443,
  TEST_38880 = 38880,
  TEST_38881 = 38881,
  TEST_38882 = 38882,
  TEST_38883 = 38883,
};

// The service state the server check reports.
enum class ServerStatus { None = 0, DB_ERROR = 100, CLOSE = 200, READY = 300, NOTICE = 400 };

// The ids of the terms pages in the server check reply.
enum class TermType { QN_AGREE_PLAY = 0, QN_AGREE_PRIVACY = 1, QN_AGREE_MARKETING = 2 };

NCORE_ENUM_NAMES(ServerType, LIVE, SE_LIBRARY, TEST_38880, TEST_38881, TEST_38882, TEST_38883);
NCORE_ENUM_NAMES(ServerStatus, None, DB_ERROR, CLOSE, READY, NOTICE);
NCORE_ENUM_NAMES(TermType, QN_AGREE_PLAY, QN_AGREE_PRIVACY, QN_AGREE_MARKETING);

// Every base address the app talks to and every local folder it writes. The hosts are settings
// (host.*, page.*); the folders sit under the engine's persistent data and cache folders.
class Address {
 public:
  static inline ServerType serverType = ServerType::LIVE;
  static inline std::string serverURI;
  static inline std::string cdnURI;
  static inline std::string appCdnURI;
  static inline std::string constanceUri;
  static inline std::string KakaoPF;
  static inline std::string forgotPWUri;
  static inline std::string avatarImgUri;
  static inline std::string itemImgUri;
  static inline std::string wordcardUri;
  static inline std::string noticeUri;
  static inline std::string storeURL;
  static inline std::string termsPlayUri;
  static inline std::string termsPrivacyUri;
  static inline std::string termsMarketingUri;
  static inline std::string gameDataPath;
  static inline std::string wordDataPath;
  static inline std::string avatarShopDataPath;
  static inline std::string freeTalkDataPath;
  static inline std::string favoriteDataPath;
  static inline std::string trophyDataPath;
  static inline std::string bookdataDir;
  static inline std::string assetBundlePath;
  static inline std::string cacheImgPath;

  static std::string assetUri() { return appCdnURI + "/AssetBundles/Android/"; }

  // Fills the fields once at start-up, after the settings are loaded. lastConnServer is the
  // save record's last main API base; empty means the live one.
  static void Init(std::string_view lastConnServer = {});
  // Back to the state before Init (tests).
  static void Reset();

  // The request address of a row. The transport adds the query of second-API rows.
  static std::string GetURI(const Protocol& row);
  static std::string GetCDNURI(std::string_view fileName);

  static void SetTermsURI(TermType type, std::string uri);
  static void SetServer(ServerType type);
  static void SetPort(int port);

  // The local file of a book's package: bookdataDir/<bookId>/<last segment of resUri>. The
  // file name comes from the server, so one that is not a plain file name ("..", "") gives an
  // empty text and a warning; callers treat that as no file.
  static std::string GetVexmoorPath(std::string_view resUri, std::int64_t bookId);
  template <class BookTypeT>
  static std::string GetVexmoorPath(BookTypeT /*type: not used*/, std::string_view resUri, std::int64_t bookId) {
    return GetVexmoorPath(resUri, bookId);
  }
  // A shelf cover, by its course id and package address.
  template <class Cover>
  static std::string GetVexmoorPath(const Cover& cover) {
    return GetVexmoorPath(cover.resUri, cover.courseId);
  }

  static std::string GetReportURI(std::int64_t avatarId);
  static std::string GetNoticeURI();

 private:
  static std::string TestServer(int port);
  static inline bool initialized_ = false;
};
