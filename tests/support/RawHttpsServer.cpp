/*
 * Accepts TLS connections on a loopback port and hands each request's undecoded bytes to a
 * handler, whose answer is written back unchanged. The constructor builds the TLS context and the
 * listening socket, then starts a thread; Serve polls and accepts on it, and ServeConnection takes
 * one connection from handshake to reply. The handler therefore runs on the server thread, so
 * state it shares with a test needs its own synchronisation. The destructor sets stop_ and joins
 * the thread before it releases the socket and context that the thread uses.
 */
#include "tests/support/RawHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

// 1,048,576 bytes. The limit is checked before each read, so the data can pass it by up to one
// buffer.
constexpr std::size_t kHeadLimit = 1 << 20;

// The Content-Length of a request head, 0 when it has none.
std::size_t ContentLength(const std::string& head) {
  std::size_t pos = 0;
  // The search starts at the first line break, so the request line itself is never taken for a
  // header.
  while ((pos = head.find("\r\n", pos)) != std::string::npos) {
    pos += 2;
    static constexpr std::string_view kName = "content-length:";
    if (head.size() - pos < kName.size()) break;
    bool match = true;
    for (std::size_t i = 0; i < kName.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(head[pos + i])) == kName[i];
    if (match) {
      try {
        // std::stoul skips leading blanks and stops at the first non-digit, so " 12" gives 12; a
        // value with no number throws and counts as 0.
        return std::stoul(head.substr(pos + kName.size()));
      } catch (const std::exception&) {
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace

RawHttpsServer::RawHttpsServer(const devserver::Certificates::Files& certificates, Handler handler)
    : handler_(std::move(handler)) {
  // Applies to the whole process. Without it, SSL_write to a connection the client has closed
  // could end the test run with a signal.
  std::signal(SIGPIPE, SIG_IGN);
  ctx_ = SSL_CTX_new(TLS_server_method());
  if (!ctx_ ||
      SSL_CTX_use_certificate_chain_file(ctx_, certificates.serverCert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx_, certificates.serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
    if (ctx_) SSL_CTX_free(ctx_);
    throw std::runtime_error("raw HTTPS server: bad certificate or key");
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads the choice back into addr.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(ctx_);
    throw std::runtime_error("raw HTTPS server: cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, because the thread uses ctx_ and listenFd_, and a throw above must leave no
  // thread running.
  thread_ = std::thread([this] { Serve(); });
}

RawHttpsServer::~RawHttpsServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  SSL_CTX_free(ctx_);
}

std::string RawHttpsServer::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::string RawHttpsServer::Reply(int status, std::string_view body, std::string_view contentType) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
  out += "Content-Type: " + std::string(contentType) + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += body;
  return out;
}

void RawHttpsServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms timeout bounds how long an idle thread takes to notice stop_.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ServeConnection(fd);
    ::close(fd);
  }
}

void RawHttpsServer::ServeConnection(int fd) {
  // Five seconds for each receive or send, so a silent client cannot block the only serving thread
  // for good.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  SSL* ssl = SSL_new(ctx_);
  if (!ssl) return;
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) != 1) {
    ERR_clear_error();
    SSL_free(ssl);
    return;
  }
  std::string data;
  char buf[16384];
  std::size_t headEnd = std::string::npos;
  while (headEnd == std::string::npos && data.size() < kHeadLimit) {
    int n = SSL_read(ssl, buf, sizeof buf);
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    // Searches all the data again, since the blank line may be split over two reads.
    headEnd = data.find("\r\n\r\n");
  }
  if (headEnd != std::string::npos) {
    std::string head = data.substr(0, headEnd);
    // The last read may have gone past the blank line; those bytes are the start of the body.
    std::string body = data.substr(headEnd + 4);
    const std::size_t length = ContentLength(head);
    while (body.size() < length) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) break;
      body.append(buf, static_cast<std::size_t>(n));
    }
    // With no reply, SSL_shutdown is skipped too, so the client sees the connection drop without a
    // TLS close message.
    if (std::optional<std::string> reply = handler_(head, body)) {
      std::size_t done = 0;
      while (done < reply->size()) {
        int n = SSL_write(ssl, reply->data() + done, static_cast<int>(reply->size() - done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      SSL_shutdown(ssl);
    }
  }
  ERR_clear_error();
  SSL_free(ssl);
}

}  // namespace testsupport
