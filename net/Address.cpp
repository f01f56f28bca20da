/*
 * Builds the app's remote addresses and local paths from settings and the engine's folders, and
 * keeps them in static fields. Init fills them, and GetURI runs it on first use if nobody has.
 * After that, SetServer and SetPort change only the main API base, which GetURI reads on every
 * call.
 */
#include "net/Address.h"

#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/SafePath.h"
#include "net/NetContext.h"
#include "net/Protocol.h"

// Overwrites serverURI, so a server picked with SetServer or SetPort has to be picked after this
// has run. The terms addresses are not touched here; they arrive through SetTermsURI.
void Address::Init(std::string_view lastConnServer) {
  serverURI = std::string(lastConnServer);
  // The path is added without a slash, so the "host.asp" setting has to end in one, unlike the
  // web, CDN and publisher hosts below.
  constanceUri = Settings::Get("host.asp") + "upload/api/json/orrinvale_const.json?v=";
  if (serverURI.empty()) serverURI = Settings::Get("host.api.live");

  noticeUri = Settings::Get("host.web.service") + "/app-parents-notice-list/AOS/{0}";
  std::string cdnHost = Settings::Get("host.cdn");
  cdnURI = cdnHost + "/xarrow/orrinvale";
  appCdnURI = cdnHost + "/xarrow/quendle";

  std::string persistent = engine::Application::persistentDataPath();
  gameDataPath = persistent + "/GameData";
  wordDataPath = gameDataPath + "/word.txt";
  avatarShopDataPath = gameDataPath + "/avatarshop.txt";
  freeTalkDataPath = gameDataPath + "/freetalk.txt";
  favoriteDataPath = gameDataPath + "/favorite.txt";
  trophyDataPath = gameDataPath + "/trophy.txt";
  wordcardUri = cdnURI + "/word/";
  bookdataDir = persistent + "/BookData";
  assetBundlePath = persistent + "/AssetBundle/";
  cacheImgPath = engine::Application::temporaryCachePath() + "/";

  forgotPWUri = Settings::Get("host.web.publisher") + "/quendle/find_pw/";
  // GetCDNURI reads appCdnURI, so these two lines must stay below its assignment.
  avatarImgUri = GetCDNURI("avatar/");
  itemImgUri = GetCDNURI("items/");
  storeURL = Settings::Get("page.store");
  KakaoPF = Settings::Get("page.kakaoChannel");

  Protocol::LoadDirectAddresses();
  initialized_ = true;
}

// Clears the flag as well as the fields, so the next GetURI runs Init again and starts from the
// live server.
void Address::Reset() {
  serverType = ServerType::LIVE;
  for (std::string* s : {&serverURI, &cdnURI, &appCdnURI, &constanceUri, &KakaoPF, &forgotPWUri, &avatarImgUri,
                         &itemImgUri, &wordcardUri, &noticeUri, &storeURL, &termsPlayUri, &termsPrivacyUri,
                         &termsMarketingUri, &gameDataPath, &wordDataPath, &avatarShopDataPath, &freeTalkDataPath,
                         &favoriteDataPath, &trophyDataPath, &bookdataDir, &assetBundlePath, &cacheImgPath})
    s->clear();
  initialized_ = false;
}

std::string Address::GetURI(const Protocol& row) {
  // This late Init gets no last server and therefore settles on the live one.
  if (!initialized_) Init();
  switch (row.uriType) {
    case UriType::Asp: {
      bool china = NetContext::State().connLocale() == "CN";
      return Settings::Get(china ? "host.asp.cn" : "host.asp") + row.packetId;
    }
    case UriType::Direct:
      // An address already in packetId wins; the named setting is looked up only when packetId is
      // empty.
      if (row.packetId.empty() && !row.addressSetting.empty()) return Settings::Get(row.addressSetting);
      return row.packetId;
    case UriType::CDN:
      return cdnURI + "/" + row.packetId;
    case UriType::None:
    default:
      // Rows of an unknown kind are treated as main API rows.
      return serverURI + "/" + row.packetId;
  }
}

std::string Address::GetCDNURI(std::string_view fileName) { return appCdnURI + "/" + std::string(fileName); }

void Address::SetTermsURI(TermType type, std::string uri) {
  switch (type) {
    case TermType::QN_AGREE_PLAY: termsPlayUri = std::move(uri); break;
    case TermType::QN_AGREE_PRIVACY: termsPrivacyUri = std::move(uri); break;
    case TermType::QN_AGREE_MARKETING: termsMarketingUri = std::move(uri); break;
    default: break;
  }
}

std::string Address::TestServer(int port) {
  return "https://" + Settings::Get("host.api.test") + ":" + std::to_string(port);
}

void Address::SetServer(ServerType type) {
  serverType = type;
  if (type == ServerType::LIVE) {
    serverURI = Settings::Get("host.api.live");
  } else if (NCore::IsDefined(type)) {
    serverURI = TestServer(static_cast<int>(type));
  }
}

void Address::SetPort(int port) { serverURI = TestServer(port); }

std::string Address::GetVexmoorPath(std::string_view resUri, std::int64_t bookId) {
  std::size_t slash = resUri.rfind('/');
  // For "a/b/pack.zip" and book 12 this takes "pack.zip", giving "<bookdataDir>/12/pack.zip". An
  // address ending in a slash leaves an empty name, which the check below refuses.
  std::string_view file = slash == std::string_view::npos ? resUri : resUri.substr(slash + 1);
  if (auto check = engine::SafePath::CheckComponent(file); !check) {
    engine::Debug::LogWarning("Book package name refused (" + check.reason + "): " + std::string(resUri));
    return {};
  }
  return bookdataDir + "/" + std::to_string(bookId) + "/" + std::string(file);
}

std::string Address::GetReportURI(std::int64_t avatarId) {
  // Every language other than "ko" gets the English report page.
  std::string path = NetContext::State().systemLan() == "ko" ? "/report/app-parents-report/"
                                                             : "/report/app-parents-report-en/";
  return Settings::Get("host.web.service") + path + std::to_string(avatarId) +
         engine::DateTime::Now().ToString("yyyMM");
}

std::string Address::GetNoticeURI() {
  // Works on a copy, so noticeUri keeps its placeholder for the next call.
  std::string uri = noticeUri;
  if (auto at = uri.find("{0}"); at != std::string::npos) uri.replace(at, 3, "B2CF");
  return uri;
}
