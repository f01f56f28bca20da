#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/Certificates.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {

// An SMTP server on 127.0.0.1 that offers STARTTLS and, only once TLS is up, AUTH PLAIN for one
// account; it refuses a sign-in or a mail in the clear. It keeps what each session delivered.
// One connection at a time.
class SmtpServer {
 public:
  struct Mail {
    std::string user;  // the account that signed in; empty when none did
    std::string from;  // MAIL FROM address, without the brackets
    std::vector<std::string> to;
    std::string data;  // the message as delivered, dot-stuffing undone
  };

  SmtpServer(const devserver::Certificates::Files& certificates, std::string user, std::string password);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::vector<Mail> mails() const;
  // Connections accepted so far.
  int connections() const { return connections_.load(); }
  // Commands the server refused because TLS was not up yet.
  int refusedInClear() const { return refusedInClear_.load(); }
  // A server that does not offer STARTTLS (it still refuses everything in the clear).
  void SetOfferStartTls(bool offer) { offerStartTls_ = offer; }

 private:
  class Session;
  void Serve();

  std::string user_, password_;
  SSL_CTX* ctx_ = nullptr;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> refusedInClear_{0};
  std::atomic<bool> offerStartTls_{true};
  mutable std::mutex mutex_;
  std::vector<Mail> mails_;
  std::thread thread_;
};

// One MIME part (or the whole message): headers by lower-case name, the body decoded from its
// transfer encoding (Base64 or quoted-printable), and the parts of a multipart body.
struct MimePart {
  std::map<std::string, std::string> headers;
  std::string body;
  std::vector<MimePart> parts;

  std::string Header(const std::string& lowerName) const;
  // A parameter of a header ("filename" of Content-Disposition), quotes removed.
  std::string HeaderParam(const std::string& lowerName, const std::string& param) const;

  static MimePart Parse(std::string_view message);
};

}  // namespace testsupport
