#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/AccessTokenCheck.h"
#include "devserver/Backend.h"
#include "devserver/BookContent.h"
#include "devserver/Certificates.h"
#include "devserver/Providers.h"
#include "devserver/ReplyRules.h"
#include "devserver/RequestLog.h"
#include "devserver/VideoHost.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

// The local development backend: HTTPS on 127.0.0.1, speaking the app's backend protocol so that
// the app and its end-to-end tests run against something real.
//
// Hosts, as the app's development settings name them, all on this one server:
//   main API             /<call>                    POST, form body      ("/ZDUsers/login")
//   second API           /asp/<call>, /asp-cn/<call> POST, form in the body and the query
//   constants table      /asp/upload/api/json/orrinvale_const.json       GET
//   content delivery     /xarrow/quendle/<file>, /xarrow/orrinvale/<file> GET (language.json, ...)
//   web pages            /web/<file>                GET (terms pages)
//   sign-in providers    /provider/<provider>/...   the stand-ins of Providers (no access token)
//   video host           /video-host/...            VideoHost, with its own token
//   test controls        /__control/<name>          GET or POST (see Server.cpp)
// Every call to an API host must carry a valid access token ("Authorization: Bearer ...");
// files need none.
//
// Serving runs on background threads; every method is safe to call from any thread.
class Server {
 public:
  struct Options {
    std::filesystem::path dataFolder;     // required; the certificates and the store are kept here
    std::filesystem::path contentFolder;  // empty: ContentStore::DefaultFolder()
    std::string tokenKey;                 // the access token signing key; required with checkTokens
    bool checkTokens = true;
    // PBKDF2 iterations for new passwords ("dev.passwordIterations"); tests lower it.
    int passwordIterations = kDefaultPasswordIterations;
    bool controls = true;  // serve /__control/
    // Receives one line per request (method, path, status, result code, time taken); never a
    // form value, header, token or cookie. Called from the serving threads.
    std::function<void(const std::string&)> log;
    // The settings whose provider client ids and client secrets the provider stand-ins expect,
    // laid over the source tree's resources/settings.json; empty: that file alone.
    std::filesystem::path settingsFile;
    // The video host's access token; empty: "secret.videoAccessToken" of the settings.
    std::string videoToken;
    // Where the video host keeps its files; empty: "videos" in the data folder. Tests share one
    // folder between their runs, since making the files takes a while.
    std::filesystem::path videoFolder;
  };

  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the store (it stays open until Stop), then starts serving on 127.0.0.1 at
  // the port, or at a free port for 0. Throws StoreBusy when another backend uses the data
  // folder, std::runtime_error when the port is taken or the store, certificates or content
  // cannot be had, std::invalid_argument for a bad option, std::logic_error when already running.
  void Start(int port = 0);
  // Stops serving and closes the store; a reply that is being held back ends at once. No effect
  // when stopped.
  void Stop();
  bool running() const;

  int port() const;
  std::string origin() const;  // "https://127.0.0.1:<port>"
  std::string Url(std::string_view path) const;
  // The test CA that clients must trust (a PEM file).
  std::filesystem::path caFile() const;
  const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
  const Certificates::Files& certificates() const { return certificates_; }

  Backend& backend() { return backend_; }
  Store& store() { return backend_.store(); }
  Accounts& accounts() { return backend_.accounts(); }
  ContentStore& content() { return backend_.content(); }
  // The sample courses' covers and packages; null before Start.
  const BookContent* books() const { return books_.get(); }
  // The sign-in provider stand-ins: a test plays a provider's sign-in screen here.
  Providers& providers() { return providers_; }
  // The video host; null before Start.
  VideoHost* videos() { return videos_.get(); }

  // --- Test controls.
  void AddRule(ReplyRule rule);
  void DelayReplies(std::chrono::milliseconds delay, std::string path = {}, int times = 1);
  // how: ReplyRule::Action::Status500 or ReplyRule::Action::Reset.
  void FailReplies(ReplyRule::Action how, std::string path = {}, int times = 1);
  void AnswerResultCode(int code, std::string message = {}, std::string path = {}, int times = 1);
  void AddCookies(std::vector<std::string> setCookies, std::string path = {}, int times = 1);
  void SetServiceStatus(ServiceStatus status, std::string message = {});
  void SetCountry(std::string country);
  void SetFirstLogin(bool isFirst, bool isKakao) { backend_.SetFirstLogin(isFirst, isKakao); }
  // The Kakao event runs from start to end (constants table texts, "yyyy-MM-dd HH:mm:ss.fff").
  void SetKakaoEventPeriod(const std::string& start, const std::string& end);
  // What the book list reports as the account's Kakao sync state; false for no such account or
  // a type other than N, Y, O and F.
  bool SetKakaoSync(std::string_view userNo, std::string_view type) { return accounts().SetKakaoSync(userNo, type); }

  std::size_t RequestCount(std::string_view path) const;
  std::optional<RequestRecord> LastRequest(std::string_view path) const;
  std::optional<RequestRecord> LastRequest() const;
  std::vector<ErrorLogEntry> ErrorLogs() const { return backend_.ErrorLogs(); }

  // Forgets the rules, the requests seen and everything the backend holds, its store included.
  void ResetControls();

 private:
  struct Answer;

  // Start's work past the store.
  void Listen(int port);
  void Dispatch(const httplib::Request& req, httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res);
  Answer Serve(const httplib::Request& req, const RequestRecord& record);
  std::optional<Answer> ServeFile(const std::string& path);
  static bool ApplyRange(const httplib::Request& req, httplib::Response& res, std::string& bytes);
  // Sends the body a piece at a time, paced to bytesPerSecond.
  void Trickle(httplib::Response& res, std::string bytes, const std::string& contentType, std::uint64_t bytesPerSecond);
  // Waits; false when the server began stopping first.
  bool Pause(std::chrono::milliseconds delay);
  void Log(const std::string& line);

  static Providers::Clients ProviderClients(const Options& options);
  static std::string VideoToken(const Options& options);

  Options options_;
  Providers providers_;
  Certificates::Files certificates_;
  Backend backend_;
  ReplyRules rules_;
  RequestLog requests_;
  std::unique_ptr<AccessTokenCheck> tokens_;
  std::unique_ptr<BookContent> books_;  // sample covers and packages, made at start
  std::unique_ptr<VideoHost> videos_;   // its files are made when first asked for

  mutable std::mutex mutex_;  // server_, thread_, port_, stopping_
  std::condition_variable stopWake_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  bool stopping_ = false;
  std::mutex logMutex_;
};

}  // namespace devserver
