#pragma once

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/Certificates.h"

namespace testsupport {

// What the server saw of one request.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string target;  // path and query as sent
  httplib::Headers headers;
  std::string body;
  httplib::MultipartFormDataMap files;
  int remotePort = -1;

  bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
  std::size_t HeaderCount(const std::string& name) const { return headers.count(name); }
  // The first value of the header, in any letter case; empty when absent.
  std::string Header(const std::string& name) const;
};

// An HTTPS server on 127.0.0.1 at a free port, serving on a background thread until destroyed.
// Its certificate is signed by a test CA (see certificates().caCert) and names localhost and
// 127.0.0.1. Routes match a path exactly, for any method, and may be added while it serves;
// /echo is there from the start. Every request is recorded.
class HttpsServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Makes (or reuses) the certificates in certFolder.
  explicit HttpsServer(const std::filesystem::path& certFolder);
  // Serves with certificates made elsewhere.
  explicit HttpsServer(devserver::Certificates::Files certificates);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;
  const devserver::Certificates::Files& certificates() const { return certificates_; }

  void Route(const std::string& path, Handler handler);

  // --- Ready-made routes.
  void ReplyText(const std::string& path, int status, std::string body,
                 std::string contentType = "text/plain");
  // Answers after a pause; the pause ends early when the server stops.
  void ReplyDelayed(const std::string& path, std::chrono::milliseconds delay, std::string body);
  // Closes the connection without a reply.
  void ReplyReset(const std::string& path);
  // The body compressed as gzip or as zlib ("deflate"), with its Content-Encoding.
  void ReplyGzip(const std::string& path, const std::string& plain);
  void ReplyDeflate(const std::string& path, const std::string& plain);
  // "Content-Encoding: gzip" on bytes that are not gzip.
  void ReplyBrokenGzip(const std::string& path);
  // A body of the given size, streamed; byte i is LargeBodyByte(i).
  void ReplyLarge(const std::string& path, std::size_t bytes);
  // One Set-Cookie header per entry.
  void ReplyCookies(const std::string& path, std::vector<std::string> setCookies);
  // Redirects (302) to location.
  void ReplyRedirect(const std::string& path, std::string location);
  // Answers with a JSON object describing the request: method, target, headers, body.
  void ReplyEcho(const std::string& path);

  static char LargeBodyByte(std::size_t i);

  // --- What the server has seen.
  std::vector<SeenRequest> Requests() const;
  // TCP connections accepted so far.
  std::size_t acceptedConnections() const { return accepted_->load(); }

 private:
  void Start();
  void Dispatch(const httplib::Request& req, httplib::Response& res);
  bool WaitUnlessStopping(std::chrono::milliseconds delay);

  devserver::Certificates::Files certificates_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
  std::shared_ptr<std::atomic<std::size_t>> accepted_ = std::make_shared<std::atomic<std::size_t>>(0);

  mutable std::mutex mutex_;
  std::condition_variable stopWake_;
  bool stopping_ = false;
  std::map<std::string, Handler> routes_;
  std::vector<SeenRequest> seen_;
};

}  // namespace testsupport
