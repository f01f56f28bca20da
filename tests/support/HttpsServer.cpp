/*
 * Answers HTTPS requests with replies a test has set up, and keeps a record of what arrived. The
 * library's own routing is a catch-all: requests go to Dispatch, which records them, looks the
 * path up in routes_ and runs the handler found. The Reply helpers only build such a handler and
 * register it through Route. Worker threads and the test share routes_, seen_ and stopping_, all
 * guarded by mutex_. Destruction raises stopping_ first, so that waiting or streaming handlers
 * give up, and then stops the server and joins its thread.
 */
#include "tests/support/HttpsServer.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

// Counts the connections the server accepts: the server hands each one to its task queue.
class CountingQueue : public httplib::TaskQueue {
 public:
  CountingQueue(std::size_t threads, std::shared_ptr<std::atomic<std::size_t>> count)
      : pool_(threads), count_(std::move(count)) {}
  void enqueue(std::function<void()> fn) override {
    // A connection is queued once, however many requests it carries: ten requests over one
    // kept-alive connection add 1, while ten separate connections add 10.
    ++*count_;
    pool_.enqueue(std::move(fn));
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  std::shared_ptr<std::atomic<std::size_t>> count_;
};

// The window bits choose the wrapper as well as the window size: 15 gives zlib format, and adding
// 16 gives gzip.
std::string Compress(const std::string& plain, int windowBits) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // Sized from the upper bound for this input, so that a single deflate call with Z_FINISH can
  // complete and no output loop is needed.
  std::string out(deflateBound(&zs, plain.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  // Frees the stream before the result is checked, so the throw below does not leak it.
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

// An absent header and one with an empty value give the same result here; HasHeader tells them
// apart.
std::string SeenRequest::Header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

HttpsServer::HttpsServer(const std::filesystem::path& certFolder)
    : HttpsServer(devserver::Certificates::Ensure(certFolder)) {}

HttpsServer::HttpsServer(devserver::Certificates::Files certificates)
    : certificates_(std::move(certificates)) {
  // A client that goes away mid-reply must not take the test process down with it.
  std::signal(SIGPIPE, SIG_IGN);
  server_ = std::make_unique<httplib::SSLServer>(certificates_.serverCert.c_str(),
                                                 certificates_.serverKey.c_str());
  if (!server_->is_valid()) throw std::runtime_error("test HTTPS server: bad certificate or key");
  // The library owns and deletes the queue. The counter is shared with it, so it stays valid
  // whichever goes first. A kept-alive connection occupies its worker, so 16 connections are
  // served at a time and further ones wait.
  server_->new_task_queue = [count = accepted_] { return new CountingQueue(16, count); };
  // Keep-alive long enough for a test's sequence of requests, short enough that idle
  // connections do not hold up the server's stop.
  server_->set_keep_alive_max_count(1000);
  // In seconds. An idle connection can hold a worker, and so the stop, for about this long.
  server_->set_keep_alive_timeout(2);
  server_->set_tcp_nodelay(true);
  const httplib::Server::Handler dispatch = [this](const httplib::Request& req,
                                                  httplib::Response& res) { Dispatch(req, res); };
  // The pattern matches any path; the real choice is made in Dispatch under the lock, which is
  // what lets routes be added while serving. HEAD requests also arrive through the Get handler.
  server_->Get(".*", dispatch);
  server_->Post(".*", dispatch);
  server_->Put(".*", dispatch);
  server_->Patch(".*", dispatch);
  server_->Delete(".*", dispatch);
  server_->Options(".*", dispatch);
  // Registered before the server starts, so no request can come in ahead of it.
  ReplyEcho("/echo");
  Start();
}

void HttpsServer::Start() {
  // Bound on the caller's thread, so port_ is set before the serving thread exists and Url is
  // usable once the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test HTTPS server: cannot bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so a server stopped at once would never end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server_->is_running()) {
    server_->stop();
    // A constructor that throws does not run the destructor, and destroying a joinable std::thread
    // terminates the process, so the thread is let go before the throw.
    thread_.detach();
    throw std::runtime_error("test HTTPS server: did not start");
  }
}

HttpsServer::~HttpsServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a handler in WaitUnlessStopping cannot check the flag, miss the
    // notification and then sleep through its whole delay.
    stopping_ = true;
  }
  stopWake_.notify_all();
  server_->stop();
  // Handlers use this object, so its members may go only after the serving thread has ended.
  if (thread_.joinable()) thread_.join();
}

std::string HttpsServer::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpsServer::Route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second call for the same path replaces the first handler. A request already being answered
  // keeps its own copy of the old one.
  routes_[path] = std::move(handler);
}

void HttpsServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
  // Copied out so that it runs without the lock. Delayed and large replies lock mutex_ themselves
  // and would deadlock otherwise, and a slow handler would block the other requests.
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    SeenRequest seen;
    seen.method = req.method;
    seen.path = req.path;
    seen.target = req.target;
    seen.headers = req.headers;
    seen.body = req.body;
    seen.files = req.files;
    seen.remotePort = req.remote_port;
    // Recorded before the lookup, so requests answered with 404 are in the list too, and a delayed
    // request is visible while its reply is pending.
    seen_.push_back(std::move(seen));
    // The path has no query: a request for /a?x=1 finds the route /a.
    auto it = routes_.find(req.path);
    if (it != routes_.end()) handler = it->second;
  }
  if (!handler) {
    res.status = 404;
    res.set_content("no route for " + req.path, "text/plain");
    return;
  }
  handler(req, res);
}

bool HttpsServer::WaitUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  // True when the full delay passed, false when the server began to stop. The predicate guards
  // against spurious wake-ups, and the lock is released during the wait, so other requests
  // proceed.
  return !stopWake_.wait_for(lock, delay, [this] { return stopping_; });
}

std::vector<SeenRequest> HttpsServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

char HttpsServer::LargeBodyByte(std::size_t i) {
  // The multiplication alone repeats every 256 bytes; the shifted term changes the pattern from
  // one 8192-byte block to the next. Byte 0 is 0 and byte 8192 is 1, so a lost or repeated block
  // shows up in a comparison.
  return static_cast<char>((i * 7 + (i >> 13)) & 0xFF);
}

void HttpsServer::ReplyText(const std::string& path, int status, std::string body,
                            std::string contentType) {
  Route(path, [status, body = std::move(body), contentType = std::move(contentType)](
                  const httplib::Request&, httplib::Response& res) {
    res.status = status;
    // The handler may run many times, so the captured body is copied into the reply and not moved.
    res.set_content(body, contentType);
  });
}

void HttpsServer::ReplyDelayed(const std::string& path, std::chrono::milliseconds delay,
                               std::string body) {
  Route(path, [this, delay, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
    WaitUnlessStopping(delay);
    res.set_content(body, "text/plain");
  });
}

void HttpsServer::ReplyReset(const std::string& path) {
  Route(path, [](const httplib::Request& req, httplib::Response& res) {
    // The server writes its reply into a socket that no longer sends; the client sees the
    // connection end with nothing.
    if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
    res.status = 500;
  });
}

void HttpsServer::ReplyGzip(const std::string& path, const std::string& plain) {
  // Compressed once, at registration, so a failure throws in the test that adds the route and not
  // on a worker thread.
  std::string body = Compress(plain, 15 + 16);
  Route(path, [body](const httplib::Request&, httplib::Response& res) {
    // A type the server would not compress again.
    res.set_content(body, "application/octet-stream");
    res.set_header("Content-Encoding", "gzip");
  });
}

void HttpsServer::ReplyDeflate(const std::string& path, const std::string& plain) {
  // Keeps the zlib header and checksum, which is what HTTP means by "deflate", as opposed to a raw
  // deflate stream.
  std::string body = Compress(plain, 15);
  Route(path, [body](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/octet-stream");
    res.set_header("Content-Encoding", "deflate");
  });
}

void HttpsServer::ReplyBrokenGzip(const std::string& path) {
  Route(path, [](const httplib::Request&, httplib::Response& res) {
    // Gzip data starts with the bytes 1f 8b, and these are all 78, so decoding fails at the
    // header.
    res.set_content(std::string(4096, 'x'), "application/octet-stream");
    res.set_header("Content-Encoding", "gzip");
  });
}

void HttpsServer::ReplyLarge(const std::string& path, std::size_t bytes) {
  Route(path, [this, bytes](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(
        bytes, "application/octet-stream",
        [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            // Returning false aborts the transfer, so a large download does not hold up the
            // destructor.
            if (stopping_) return false;
          }
          // The library calls again with the new offset until the body is complete. A body of
          // 150000 bytes goes out as 65536, 65536 and 18928.
          std::string chunk(std::min<std::size_t>(length, 64 * 1024), '\0');
          for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = LargeBodyByte(offset + i);
          return sink.write(chunk.data(), chunk.size());
        });
  });
}

void HttpsServer::ReplyCookies(const std::string& path, std::vector<std::string> setCookies) {
  Route(path, [setCookies = std::move(setCookies)](const httplib::Request&, httplib::Response& res) {
    // Setting a header adds to those already there, so several cookies go out as separate headers.
    for (const auto& c : setCookies) res.set_header("Set-Cookie", c);
    res.set_content("cookies set", "text/plain");
  });
}

void HttpsServer::ReplyRedirect(const std::string& path, std::string location) {
  Route(path, [location = std::move(location)](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(location, 302);
  });
}

void HttpsServer::ReplyEcho(const std::string& path) {
  Route(path, [](const httplib::Request& req, httplib::Response& res) {
    std::string out = "{\"method\":";
    AppendJsonString(out, req.method);
    out += ",\"target\":";
    AppendJsonString(out, req.target);
    // Written as name and value pairs in an array, because a header name can occur more than once
    // and repeated keys in a JSON object would be lost by many parsers.
    out += ",\"headers\":[";
    bool first = true;
    for (const auto& [name, value] : req.headers) {
      if (!first) out += ',';
      first = false;
      out += '[';
      AppendJsonString(out, name);
      out += ',';
      AppendJsonString(out, value);
      out += ']';
    }
    out += "],\"body\":";
    AppendJsonString(out, req.body);
    out += "}";
    res.set_content(out, "application/json");
  });
}

}  // namespace testsupport
