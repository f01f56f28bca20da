/*
 * Plays the server side of an SMTP conversation, stores the delivered mails, and parses a stored
 * message into its MIME parts. A thread accepts connections and runs a Session for each, which
 * reads a line, picks a branch by its prefix and answers. The Session starts on the bare socket
 * and moves to TLS after STARTTLS, with one buffer and the same read and write helpers for both.
 * Finished mails go into a list guarded by a mutex, since tests read it from another thread.
 * MimePart works on text alone and needs no server.
 */
#include "tests/support/SmtpServer.h"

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
#include <stdexcept>
#include <utility>

#include "engine/codec/Base64.h"

namespace testsupport {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && Lower(std::string(line.substr(0, prefix.size()))) == Lower(std::string(prefix));
}

// For "<a@b> SIZE=10" the brackets are at 0 and 4, so three characters from index 1 are taken:
// "a@b". Text without both brackets is returned whole.
std::string Address(std::string_view arg) {
  const std::size_t open = arg.find('<');
  const std::size_t close = arg.find('>', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::string(arg);
  return std::string(arg.substr(open + 1, close - open - 1));
}

// Encoded bodies are wrapped over several lines, so white space is removed before decoding. Text
// that does not decode gives an empty string, which looks the same as an empty body.
std::string DecodeBase64(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
  auto decoded = engine::Base64::Decode(clean);
  if (!decoded) return {};
  return std::string(decoded->begin(), decoded->end());
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
      continue;
    }
    if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
      i += 2;  // soft line break
    } else if (i + 1 < text.size() && text[i + 1] == '\n') {
      // A soft line break that ends in a bare line feed is accepted as well.
      i += 1;
    } else if (i + 2 < text.size()) {
      // For "=3D" the two digits give 61, the character "=" itself.
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

// The plain or TLS side of one connection, read a line at a time.
class SmtpServer::Session {
 public:
  Session(SmtpServer& server, int fd) : server_(server), fd_(fd) {}
  // Must run while the socket is still open, because SSL_shutdown writes to it. Serve closes the
  // descriptor only after the session is gone.
  ~Session() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ERR_clear_error();
  }

  // The order of the branches is the access rule: those above the tls_ check are served on a plain
  // connection, and whatever falls through to it is counted and refused. Returning ends the
  // session, while continue waits for the next command.
  void Run() {
    Write("220 localhost ESMTP test\r\n");
    Mail mail;
    std::string line;
    while (ReadLine(line)) {
      if (StartsWithNoCase(line, "EHLO") || StartsWithNoCase(line, "HELO")) {
        if (tls_)
          Write("250-localhost\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
        else if (server_.offerStartTls_)
          Write("250-localhost\r\n250-STARTTLS\r\n250 8BITMIME\r\n");
        else
          Write("250-localhost\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
      } else if (StartsWithNoCase(line, "STARTTLS")) {
        if (tls_ || !server_.offerStartTls_) {
          Write("503 TLS already up\r\n");
          continue;
        }
        Write("220 Go ahead\r\n");
        if (!StartTls()) return;
      } else if (StartsWithNoCase(line, "QUIT")) {
        Write("221 Bye\r\n");
        return;
      } else if (StartsWithNoCase(line, "NOOP") || StartsWithNoCase(line, "RSET")) {
        // Drops the sender, recipients and data but keeps the sign-in.
        if (StartsWithNoCase(line, "RSET")) mail = Mail{mail.user, {}, {}, {}};
        Write("250 OK\r\n");
      } else if (!tls_) {
        ++server_.refusedInClear_;
        Write("530 Must issue a STARTTLS command first\r\n");
      } else if (StartsWithNoCase(line, "AUTH PLAIN")) {
        // The credentials may follow on the same line, or come on a line of their own after an
        // empty 334 challenge; 10 is the length of "AUTH PLAIN".
        std::string initial = Trim(std::string_view(line).substr(10));
        if (initial.empty()) {
          Write("334 \r\n");
          if (!ReadLine(initial)) return;
        }
        const std::string decoded = DecodeBase64(Trim(initial));
        // authzid NUL authcid NUL password
        const std::size_t first = decoded.find('\0');
        // For NUL "bob" NUL "pw" the NULs are at 0 and 4, so the name is the three characters from
        // 1 and the password starts at 5. Anything before the first NUL is ignored, and fewer than
        // two NULs fail the sign-in.
        const std::size_t second = first == std::string::npos ? first : decoded.find('\0', first + 1);
        if (second != std::string::npos && decoded.substr(first + 1, second - first - 1) == server_.user_ &&
            decoded.substr(second + 1) == server_.password_) {
          mail.user = server_.user_;
          Write("235 Authenticated\r\n");
        } else {
          Write("535 Authentication failed\r\n");
        }
      } else if (StartsWithNoCase(line, "MAIL FROM:")) {
        if (mail.user.empty()) {
          Write("530 Authentication required\r\n");
          continue;
        }
        mail.from = Address(std::string_view(line).substr(10));
        Write("250 OK\r\n");
      } else if (StartsWithNoCase(line, "RCPT TO:")) {
        mail.to.push_back(Address(std::string_view(line).substr(8)));
        Write("250 OK\r\n");
      } else if (StartsWithNoCase(line, "DATA")) {
        Write("354 End data with <CR><LF>.<CR><LF>\r\n");
        std::string data, l;
        while (true) {
          // A connection lost before the final dot discards the mail.
          if (!ReadLine(l)) return;
          // The end test must come before the dot is removed: a message line "." arrives as "..",
          // and stripping it first would end the mail early.
          if (l == ".") break;
          if (!l.empty() && l[0] == '.') l.erase(0, 1);
          data += l + "\r\n";
        }
        mail.data = std::move(data);
        {
          // The mail is stored before the 250 reply, so a client that has seen the reply will find
          // it in mails().
          std::lock_guard<std::mutex> lock(server_.mutex_);
          server_.mails_.push_back(mail);
        }
        // The sign-in stays, so one connection can deliver several mails.
        mail = Mail{mail.user, {}, {}, {}};
        Write("250 Queued\r\n");
      } else {
        Write("502 Command not implemented\r\n");
      }
    }
  }

 private:
  bool StartTls() {
    if (!buffer_.empty()) return false;  // bytes sent ahead of the handshake: refuse them
    ssl_ = SSL_new(server_.ctx_);
    if (!ssl_) return false;
    SSL_set_fd(ssl_, fd_);
    if (SSL_accept(ssl_) != 1) return false;
    // Set only after a successful handshake, since ReadLine and Write choose between the socket
    // and ssl_ by this flag.
    tls_ = true;
    return true;
  }

  // Returns one line without its CRLF and keeps the rest in buffer_, so commands sent together
  // still come out one by one. False means the peer closed, a read failed or timed out, or too
  // much arrived without a line end.
  bool ReadLine(std::string& line) {
    while (true) {
      const std::size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      // 16,777,216 bytes without a line end give up the session.
      if (buffer_.size() > (1u << 24)) return false;
      char buf[16384];
      const int n = tls_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
      if (n <= 0) return false;
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Loops because a send may take only part of the text. A failure is not reported to the caller.
  void Write(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const int n = tls_ ? SSL_write(ssl_, text.data() + done, static_cast<int>(text.size() - done))
                         : static_cast<int>(::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL));
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  SmtpServer& server_;
  int fd_;
  SSL* ssl_ = nullptr;
  bool tls_ = false;
  std::string buffer_;
};

SmtpServer::SmtpServer(const devserver::Certificates::Files& certificates, std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {
  // MSG_NOSIGNAL covers only the plain sends; SSL_write to a closed connection could still raise
  // the signal.
  std::signal(SIGPIPE, SIG_IGN);
  ctx_ = SSL_CTX_new(TLS_server_method());
  if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, certificates.serverCert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx_, certificates.serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
    if (ctx_) SSL_CTX_free(ctx_);
    throw std::runtime_error("SMTP server: bad certificate or key");
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(ctx_);
    throw std::runtime_error("SMTP server: cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

SmtpServer::~SmtpServer() {
  // The flag is read only between connections, so the join waits for a session in progress to end.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  SSL_CTX_free(ctx_);
}

// Returns a copy, so the caller can go through it while the server adds more.
std::vector<SmtpServer::Mail> SmtpServer::mails() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mails_;
}

void SmtpServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Counted before the greeting, so a client that connects and sends nothing is included.
    ++connections_;
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    {
      // The inner block destroys the session before its descriptor is closed.
      Session session(*this, fd);
      session.Run();
    }
    ::close(fd);
  }
}

// Parse stores names in lower case, so a name passed with capitals finds nothing. A missing header
// and an empty one both give an empty string.
std::string MimePart::Header(const std::string& lowerName) const {
  auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

std::string MimePart::HeaderParam(const std::string& lowerName, const std::string& param) const {
  const std::string value = Header(lowerName);
  // The search runs on the lowered copy, but the result is cut from the original to keep its case;
  // lowering changes no lengths, so the offsets agree.
  const std::string lowerValue = Lower(value);
  const std::size_t at = lowerValue.find(Lower(param) + "=");
  if (at == std::string::npos) return {};
  // In 'attachment; filename="a.txt"' the name is found at 12, so the value starts at 12 + 8 + 1 =
  // 21, on the quote.
  std::size_t start = at + param.size() + 1;
  // A quoted value runs to the next quote and may contain semicolons; an unquoted one ends at the
  // first semicolon.
  if (start < value.size() && value[start] == '"') {
    const std::size_t end = value.find('"', start + 1);
    return value.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  const std::size_t end = value.find(';', start);
  return Trim(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

MimePart MimePart::Parse(std::string_view message) {
  MimePart part;
  // Without a blank line the whole message counts as headers and the body is empty.
  std::size_t headEnd = message.find("\r\n\r\n");
  const std::string_view head = message.substr(0, headEnd);
  const std::string_view raw = headEnd == std::string_view::npos ? std::string_view() : message.substr(headEnd + 4);

  // Headers, with folded lines joined.
  std::string last;
  std::size_t pos = 0;
  while (pos <= head.size() && !head.empty()) {
    std::size_t end = head.find("\r\n", pos);
    const std::string_view line = head.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // "Subject: a" followed by the line " b" becomes "a b"; last names the header being continued.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !last.empty()) {
      part.headers[last] += " " + Trim(line);
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      last = Lower(std::string(line.substr(0, colon)));
      // A repeated header replaces the earlier value.
      part.headers[last] = Trim(line.substr(colon + 1));
    }
    if (end == std::string_view::npos) break;
    pos = end + 2;
  }

  const std::string boundary = part.HeaderParam("content-type", "boundary");
  if (StartsWithNoCase(part.Header("content-type"), "multipart/") && !boundary.empty()) {
    const std::string delimiter = "--" + boundary;
    // Text ahead of the first delimiter is skipped.
    std::size_t at = raw.find(delimiter);
    while (at != std::string_view::npos) {
      std::size_t start = at + delimiter.size();
      // Two dashes right after the delimiter mark the end of the last part.
      if (raw.substr(start, 2) == "--") break;
      start = raw.find("\r\n", start);
      if (start == std::string_view::npos) break;
      start += 2;
      // The line break before a delimiter belongs to the delimiter, so it is not part of the
      // content. A part with no delimiter after it is dropped.
      const std::size_t next = raw.find("\r\n" + delimiter, start);
      if (next == std::string_view::npos) break;
      // The recursion handles a multipart nested inside another.
      part.parts.push_back(Parse(raw.substr(start, next - start)));
      // Steps over the line break, so that at is on a delimiter again, as after the first find.
      at = next + 2;
    }
    // A multipart keeps its content in parts and leaves body empty.
    return part;
  }
  const std::string encoding = Lower(part.Header("content-transfer-encoding"));
  if (encoding == "base64")
    part.body = DecodeBase64(raw);
  else if (encoding == "quoted-printable")
    part.body = DecodeQuotedPrintable(raw);
  else
    part.body = std::string(raw);
  return part;
}

}  // namespace testsupport
