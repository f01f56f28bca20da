#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One mail sent over SMTP with libcurl: STARTTLS is required before anything else is said (the
// mail fails rather than going out in the clear), the server's certificate and host name are
// verified, and the account signs in after TLS is up. The body goes as UTF-8 plain text,
// attachments as Base64. The transfer runs on its own libcurl multi handle; Poll moves it on
// without blocking, once per frame.
class SmtpMail {
 public:
  struct Server {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;  // never logged, never part of an error text
    // The certificates trusted (a PEM file); empty means the system's store.
    std::filesystem::path caBundle;
    double connectTimeout = 10;
    // The whole exchange, in seconds: a server that stops answering ends the mail as failed.
    double timeout = 60;
  };
  struct Attachment {
    std::filesystem::path file;
    std::string contentType = "application/octet-stream";
  };

  SmtpMail(Server server, std::string from, std::vector<std::string> to, std::string subject, std::string body,
           std::vector<Attachment> attachments = {});
  ~SmtpMail();
  SmtpMail(const SmtpMail&) = delete;
  SmtpMail& operator=(const SmtpMail&) = delete;

  // Starts the transfer; false (with error() set) when it cannot be set up.
  bool Start();
  // Moves the transfer on; true once it has ended.
  bool Poll();

  bool done() const { return done_; }
  bool succeeded() const { return done_ && error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct Handles;
  void Finish(std::string error);

  Server server_;
  std::string from_;
  std::vector<std::string> to_;
  std::string subject_;
  std::string body_;
  std::vector<Attachment> attachments_;
  std::unique_ptr<Handles> handles_;
  bool started_ = false;
  bool done_ = false;
  std::string error_;
};

}  // namespace engine
