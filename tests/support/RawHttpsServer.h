#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "devserver/Certificates.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {

// An HTTPS server on 127.0.0.1 that shows a test the request exactly as it arrived (header order
// and spelling included, which a parsing server loses) and lets it answer with raw bytes. One
// request per connection, one connection at a time.
class RawHttpsServer {
 public:
  // Gets the request head (request line and headers, up to and without the blank line) and the
  // body; returns the bytes to answer with, or nothing to close the connection without a reply.
  using Handler = std::function<std::optional<std::string>(const std::string& head, const std::string& body)>;

  RawHttpsServer(const devserver::Certificates::Files& certificates, Handler handler);
  ~RawHttpsServer();
  RawHttpsServer(const RawHttpsServer&) = delete;
  RawHttpsServer& operator=(const RawHttpsServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;

  // A complete reply that closes the connection.
  static std::string Reply(int status, std::string_view body, std::string_view contentType = "text/plain");

 private:
  void Serve();
  void ServeConnection(int fd);

  Handler handler_;
  SSL_CTX* ctx_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport
