#include "devserver/Server.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "devserver/DevSettings.h"
#include "devserver/ResultCodes.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"

namespace devserver {
namespace {

using engine::json::Value;

constexpr std::string_view kControlPrefix = "/__control/";
constexpr std::string_view kConstantsFile = "api/json/orrinvale_const.json";
// The second API host's two bases (the regular one and the one for China).
constexpr std::string_view kSecondApiPrefixes[] = {"/asp/", "/asp-cn/"};
constexpr std::string_view kCdnPrefixes[] = {"/xarrow/quendle/", "/xarrow/orrinvale/"};
constexpr std::string_view kWebPrefix = "/web/";

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::optional<long long> ParseInt(std::string_view text, long long min, long long max) {
  long long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < min || n > max) return std::nullopt;
  return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string RawQuery(const std::string& target) {
  const std::size_t q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

bool IsFormBody(const httplib::Request& req) {
  const std::string type = req.get_header_value("Content-Type");
  return StartsWith(type, "application/x-www-form-urlencoded");
}

// A form without fields is sent as a multipart body holding only its close delimiter
// ("--<boundary>--", as browsers and libcurl write it). The HTTP library refuses such a body
// with 400, so the pre-routing step has it read as plain bytes, keeping its own Content-Type
// under this header until it is checked here.
constexpr std::string_view kHeldFormType = "X-Devserver-Held-Content-Type";

std::string BoundaryOf(std::string_view contentType) {
  if (!StartsWith(contentType, "multipart/form-data")) return {};
  const std::size_t at = contentType.find("boundary=");
  if (at == std::string_view::npos) return {};
  std::string_view b = contentType.substr(at + 9);
  b = b.substr(0, b.find(';'));
  if (b.size() >= 2 && b.front() == '"' && b.back() == '"') b = b.substr(1, b.size() - 2);
  return std::string(b);
}

std::string CloseDelimiter(const std::string& boundary) { return "--" + boundary + "--"; }

// A multipart request whose length leaves no room for a part: a part's headers alone are longer
// than the line breaks allowed around the delimiter.
bool IsPartlessMultipart(const httplib::Request& req) {
  const std::string boundary = BoundaryOf(req.get_header_value("Content-Type"));
  if (boundary.empty() || !req.has_header("Content-Length")) return false;
  const std::optional<long long> length = ParseInt(req.get_header_value("Content-Length"), 0, 1 << 20);
  return length && *length <= static_cast<long long>(CloseDelimiter(boundary).size() + 4);
}

// Whether a body read for a part-less multipart request is the close delimiter alone, with at
// most a line break before and after it.
bool IsEmptyMultipartBody(std::string_view body, const std::string& boundary) {
  if (StartsWith(body, "\r\n")) body.remove_prefix(2);
  if (body.size() >= 2 && body.substr(body.size() - 2) == "\r\n") body.remove_suffix(2);
  return !boundary.empty() && body == CloseDelimiter(boundary);
}

// The form of a request: its form body, else its query; a multipart upload adds its text parts.
FormFields FieldsOf(const httplib::Request& req, const std::string& query) {
  FormFields fields = IsFormBody(req) && !req.body.empty() ? FormFields::Parse(req.body) : FormFields::Parse(query);
  for (const auto& [name, part] : req.files)
    if (part.filename.empty()) fields.Add(name, part.content);
  return fields;
}

// The XRSESSION value among the request's cookies.
std::string SessionOf(const httplib::Request& req) {
  for (auto [it, end] = req.headers.equal_range("Cookie"); it != end; ++it) {
    std::string_view rest = it->second;
    while (!rest.empty()) {
      const std::size_t semi = rest.find(';');
      std::string_view pair = rest.substr(0, semi);
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      const std::size_t eq = pair.find('=');
      if (eq != std::string_view::npos && pair.substr(0, eq) == "XRSESSION") return std::string(pair.substr(eq + 1));
    }
  }
  return {};
}

// The path under a prefix of the list, or none.
std::optional<std::string> Under(std::string_view path, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (StartsWith(path, p)) return std::string(path.substr(p.size()));
  return std::nullopt;
}

std::optional<std::string> UnderSecondApi(std::string_view path) {
  return Under(path, {kSecondApiPrefixes[0], kSecondApiPrefixes[1]});
}

std::optional<std::string> UnderCdn(std::string_view path) { return Under(path, {kCdnPrefixes[0], kCdnPrefixes[1]}); }

const char* ServiceStatusName(ServiceStatus s) {
  switch (s) {
    case ServiceStatus::None: return "none";
    case ServiceStatus::DbError: return "db_error";
    case ServiceStatus::Close: return "close";
    case ServiceStatus::Ready: return "ready";
    case ServiceStatus::Notice: return "notice";
  }
  return "none";
}

std::optional<ServiceStatus> ParseServiceStatus(std::string_view text) {
  if (text == "none" || text == "open" || text == "0") return ServiceStatus::None;
  if (text == "db_error" || text == "100") return ServiceStatus::DbError;
  if (text == "close" || text == "closed" || text == "200") return ServiceStatus::Close;
  if (text == "ready" || text == "300") return ServiceStatus::Ready;
  if (text == "notice" || text == "400") return ServiceStatus::Notice;
  return std::nullopt;
}

Value RecordJson(const RequestRecord& r) {
  Value headers = Value::NewArray();
  for (const auto& [n, v] : r.headers) {
    Value pair = Value::NewArray();
    pair.Add(Value::Text(n));
    pair.Add(Value::Text(v));
    headers.Add(std::move(pair));
  }
  Value fields = Value::NewArray();
  for (const auto& [k, v] : r.fields.fields()) {
    Value pair = Value::NewArray();
    pair.Add(Value::Text(k));
    pair.Add(Value::Text(v));
    fields.Add(std::move(pair));
  }
  Value out = Value::NewObject();
  out.Set("method", Value::Text(r.method));
  out.Set("path", Value::Text(r.path));
  out.Set("query", Value::Text(r.query));
  out.Set("headers", std::move(headers));
  out.Set("fields", std::move(fields));
  return out;
}

}  // namespace

// What a request gets back.
struct Server::Answer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::optional<int> resultCode;
  std::vector<std::string> setCookies;
  bool reset = false;  // close the connection instead
  std::optional<std::filesystem::path> file;
  std::optional<std::uint64_t> cutAt;  // only the first bytes of the file
  std::uint64_t bytesPerSecond = 0;    // a slow line: the file trickles out (0: at once)

  static Answer Text(int status, std::string body) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    return a;
  }
  static Answer Json(int status, std::string body) {
    Answer a = Text(status, std::move(body));
    a.contentType = "application/json";
    return a;
  }
  static Answer From(CallReply reply) {
    Answer a = Text(reply.status, std::move(reply.body));
    a.contentType = std::move(reply.contentType);
    a.resultCode = reply.resultCode;
    a.setCookies = std::move(reply.setCookies);
    return a;
  }
};

Server::Server(Options options) : options_(std::move(options)), providers_(ProviderClients(options_)) {
  if (options_.contentFolder.empty()) options_.contentFolder = ContentStore::DefaultFolder();
}

Providers::Clients Server::ProviderClients(const Options& options) {
  DevSettings settings;
  settings.LoadDefaultsIfPresent();
  if (!options.settingsFile.empty()) settings.Load(options.settingsFile);
  auto get = [&](std::string_view key) { return settings.Find(key).value_or(std::string()); };
  Providers::Clients clients;
  clients.naverClientId = get("provider.naver.clientId");
  clients.naverClientSecret = get("secret.naverClientSecret");
  clients.googleClientId = get("provider.google.clientId");
  clients.googleClientSecret = get("secret.googleClientSecret");
  clients.googleRedirectUri = get("provider.google.redirectUri");
  return clients;
}

std::string Server::VideoToken(const Options& options) {
  if (!options.videoToken.empty()) return options.videoToken;
  DevSettings settings;
  settings.LoadDefaultsIfPresent();
  if (!options.settingsFile.empty()) settings.Load(options.settingsFile);
  return settings.Find("secret.videoAccessToken").value_or(std::string());
}

Server::~Server() { Stop(); }

void Server::Start(int port) {
  if (port < 0 || port > 65535) throw std::invalid_argument("a port is from 0 to 65535");
  if (options_.dataFolder.empty()) throw std::invalid_argument("the development backend needs a data folder");
  if (options_.checkTokens && options_.tokenKey.empty())
    throw std::invalid_argument("the development backend needs the token signing key to check access tokens");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (server_) throw std::logic_error("the development backend is already running");
  }

  // The store first: a second backend on the folder stops here, before it touches anything.
  backend_.Open(options_.dataFolder, options_.passwordIterations);
  try {
    Listen(port);
  } catch (...) {
    backend_.Close();
    throw;
  }
}

void Server::Listen(int port) {
  certificates_ = Certificates::Ensure(options_.dataFolder / "certificates");
  backend_.content().Load(options_.contentFolder);
  if (!books_) books_ = std::make_unique<BookContent>(options_.dataFolder / "books");
  if (!videos_) {
    const auto folder = options_.videoFolder.empty() ? options_.dataFolder / "videos" : options_.videoFolder;
    videos_ = std::make_unique<VideoHost>(folder, VideoToken(options_));
  }
  tokens_ = std::make_unique<AccessTokenCheck>(options_.tokenKey);

  // A client that goes away in the middle of a reply must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  auto server = std::make_unique<httplib::SSLServer>(certificates_.serverCert.c_str(), certificates_.serverKey.c_str());
  if (!server->is_valid()) throw std::runtime_error("the development backend's certificate or key does not load");
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
  // backend share the port unnoticed.
  server->set_socket_options([](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->new_task_queue = [] { return new httplib::ThreadPool(16); };
  server->set_keep_alive_max_count(1000);
  // Idle kept-alive connections hold a serving thread; a short time-out lets Stop finish soon.
  server->set_keep_alive_timeout(2);
  server->set_tcp_nodelay(true);
  const httplib::Server::Handler dispatch = [this](const httplib::Request& req, httplib::Response& res) {
    Dispatch(req, res);
  };
  // The library answers 400 to a POST that has neither a length nor a chunked body, although
  // such a request simply has an empty body (the app's first server check is one). Those are
  // handled here, before the library would try to read a body.
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (IsPartlessMultipart(req)) {
      // The request object is the library's own, not a constant one; only its headers change.
      auto& held = const_cast<httplib::Request&>(req);
      const std::string type = req.get_header_value("Content-Type");
      held.headers.erase("Content-Type");
      held.headers.emplace(std::string(kHeldFormType), type);
      held.headers.emplace("Content-Type", "application/octet-stream");
      return httplib::Server::HandlerResponse::Unhandled;
    }
    const bool bodyless = !req.has_header("Content-Length") && !req.has_header("Transfer-Encoding");
    if (!bodyless || req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS")
      return httplib::Server::HandlerResponse::Unhandled;
    Dispatch(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  server->Get(".*", dispatch);
  server->Post(".*", dispatch);
  server->Put(".*", dispatch);
  server->Patch(".*", dispatch);
  server->Delete(".*", dispatch);
  server->Options(".*", dispatch);

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
    if (bound <= 0) throw std::runtime_error("the development backend cannot bind a free port on 127.0.0.1");
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    throw std::runtime_error("the development backend cannot listen on 127.0.0.1:" + std::to_string(port) +
                             " (is the port taken?)");
  }

  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
  port_ = bound;
  server_ = std::move(server);
  httplib::SSLServer* raw = server_.get();
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so wait for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!raw->is_running()) {
    raw->stop();
    thread_.join();
    server_.reset();
    throw std::runtime_error("the development backend did not start serving");
  }
}

void Server::Stop() {
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!server_) return;
    stopping_ = true;
    server = std::move(server_);
    thread = std::move(thread_);
  }
  stopWake_.notify_all();
  server->stop();
  if (thread.joinable()) thread.join();
  server.reset();
  backend_.Close();
  std::lock_guard<std::mutex> lock(mutex_);
  port_ = 0;
}

bool Server::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return server_ != nullptr;
}

int Server::port() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

std::string Server::origin() const { return "https://127.0.0.1:" + std::to_string(port()); }

std::string Server::Url(std::string_view path) const { return origin() + std::string(path); }

std::filesystem::path Server::caFile() const { return certificates_.caCert; }

void Server::Trickle(httplib::Response& res, std::string bytes, const std::string& contentType, std::uint64_t bytesPerSecond) {
  // A tenth of a second's worth at a time.
  const std::size_t piece = static_cast<std::size_t>(std::max<std::uint64_t>(1, bytesPerSecond / 10));
  auto body = std::make_shared<std::string>(std::move(bytes));
  res.set_content_provider(body->size(), contentType,
                           [this, body, piece](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             if (!Pause(std::chrono::milliseconds(100))) return false;
                             return sink.write(body->data() + offset, std::min(length, piece));
                           });
}

bool Server::Pause(std::chrono::milliseconds delay) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopWake_.wait_for(lock, delay, [this] { return stopping_; });
}

void Server::Log(const std::string& line) {
  if (!options_.log) return;
  std::lock_guard<std::mutex> lock(logMutex_);
  options_.log(line);
}

// --- Test controls.

void Server::AddRule(ReplyRule rule) { rules_.Add(std::move(rule)); }

void Server::DelayReplies(std::chrono::milliseconds delay, std::string path, int times) {
  ReplyRule r;
  r.path = std::move(path);
  r.times = times;
  r.delay = delay;
  AddRule(std::move(r));
}

void Server::FailReplies(ReplyRule::Action how, std::string path, int times) {
  if (how != ReplyRule::Action::Status500 && how != ReplyRule::Action::Reset)
    throw std::invalid_argument("a failed reply is an HTTP 500 or a reset connection");
  ReplyRule r;
  r.path = std::move(path);
  r.times = times;
  r.action = how;
  AddRule(std::move(r));
}

void Server::AnswerResultCode(int code, std::string message, std::string path, int times) {
  ReplyRule r;
  r.path = std::move(path);
  r.times = times;
  r.action = ReplyRule::Action::ResultCode;
  r.resultCode = code;
  r.message = std::move(message);
  AddRule(std::move(r));
}

void Server::AddCookies(std::vector<std::string> setCookies, std::string path, int times) {
  for (const std::string& c : setCookies)
    if (c.find_first_of("\r\n") != std::string::npos) throw std::invalid_argument("a cookie cannot hold a line break");
  ReplyRule r;
  r.path = std::move(path);
  r.times = times;
  r.setCookies = std::move(setCookies);
  AddRule(std::move(r));
}

void Server::SetServiceStatus(ServiceStatus status, std::string message) {
  backend_.SetServiceStatus(status, std::move(message));
}

void Server::SetCountry(std::string country) { backend_.SetCountry(std::move(country)); }

void Server::SetKakaoEventPeriod(const std::string& start, const std::string& end) {
  content().SetConstant("KAKAO_EVENT_START_DATE", "STR", start);
  content().SetConstant("KAKAO_EVENT_END_DATE", "STR", end);
}

std::size_t Server::RequestCount(std::string_view path) const {
  return requests_.Count(ReplyRules::NormalisePath(path));
}

std::optional<RequestRecord> Server::LastRequest(std::string_view path) const {
  return requests_.Last(ReplyRules::NormalisePath(path));
}

std::optional<RequestRecord> Server::LastRequest() const { return requests_.Last(); }

void Server::ResetControls() {
  rules_.Clear();
  requests_.Clear();
  backend_.Reset();
  if (videos_) videos_->ResetControls();
}

// --- Serving.

void Server::Dispatch(const httplib::Request& req, httplib::Response& res) {
  const auto started = std::chrono::steady_clock::now();
  if (options_.controls && StartsWith(req.path, kControlPrefix)) {
    HandleControl(req, res);
    return;
  }

  RequestRecord record;
  record.method = req.method;
  record.path = req.path;
  record.query = RawQuery(req.target);
  const std::string heldType = req.get_header_value(std::string(kHeldFormType).c_str());
  if (!heldType.empty() && !IsEmptyMultipartBody(req.body, BoundaryOf(heldType))) {
    res.status = 400;
    res.set_content("the multipart body is malformed", "text/plain");
    Log(req.method + " " + req.path + " 400 (malformed multipart body)");
    return;
  }
  for (const auto& [n, v] : req.headers) {
    if (n == kHeldFormType) continue;
    record.headers.emplace_back(n, n == "Content-Type" && !heldType.empty() ? heldType : v);
  }
  record.fields = FieldsOf(req, record.query);
  requests_.Add(record);

  Answer answer;
  std::vector<std::string> extraCookies;
  std::optional<ReplyRule> rule = rules_.Take(req.path);
  if (rule && rule->delay.count() > 0 && !Pause(rule->delay)) {
    answer = Answer::Text(503, "the development backend is stopping");
  } else if (rule && rule->action == ReplyRule::Action::Reset) {
    answer.reset = true;
  } else if (rule && rule->action == ReplyRule::Action::Status500) {
    answer = Answer::Text(500, "failure asked for by a test");
  } else if (rule && rule->action == ReplyRule::Action::ResultCode) {
    answer = Answer::From(Envelope(rule->resultCode, rule->message).Reply());
  } else {
    answer = Serve(req, record);
  }
  if (rule) extraCookies = rule->setCookies;

  std::string line = req.method + " " + req.path + " ";
  if (answer.reset) {
    // The reply is written into a socket that no longer sends: the client sees the
    // connection end with nothing.
    if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
    res.status = 500;
    line += "reset";
  } else {
    res.status = answer.status;
    for (const std::string& c : extraCookies) res.set_header("Set-Cookie", c);
    for (const std::string& c : answer.setCookies) res.set_header("Set-Cookie", c);
    if (answer.file) {
      std::ifstream in(*answer.file, std::ios::binary);
      if (in) {
        std::ostringstream data;
        data << in.rdbuf();
        std::string bytes = std::move(data).str();
        if (answer.cutAt && *answer.cutAt < bytes.size()) bytes.resize(*answer.cutAt);
        if (answer.contentType == "video/mp4") {
          res.set_header("Accept-Ranges", "bytes");
          if (!ApplyRange(req, res, bytes)) line += "bad range ";
        }
        if (answer.bytesPerSecond > 0 && res.status == 200) {
          Trickle(res, std::move(bytes), answer.contentType, answer.bytesPerSecond);
        } else {
          res.set_content(std::move(bytes), answer.contentType);
        }
      } else {
        res.status = 500;
      }
    } else {
      res.set_content(std::move(answer.body), answer.contentType);
    }
    line += std::to_string(res.status);
    if (answer.resultCode) line += " code " + std::to_string(*answer.resultCode);
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Log(line + " (" + std::to_string(ms.count()) + " ms)");
}

// A file answered with a byte range ("bytes=a-b", "bytes=a-", "bytes=-n"): 206, and the library
// cuts the body and writes Content-Range; a range past the end gets 416.
bool Server::ApplyRange(const httplib::Request& req, httplib::Response& res, std::string& bytes) {
  if (req.ranges.empty() || res.status != 200) return true;
  const auto size = static_cast<long long>(bytes.size());
  for (auto [first, last] : req.ranges) {
    if ((first >= 0 && first >= size) || (first >= 0 && last >= 0 && last < first) || (first < 0 && last <= 0)) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      bytes.clear();
      return false;
    }
  }
  res.status = 206;
  return true;
}

std::optional<Server::Answer> Server::ServeFile(const std::string& path) {
  if (books_) {
    if (auto book = books_->Lookup(path)) {
      Answer a;
      a.file = book->path;
      a.contentType = book->contentType;
      return a;
    }
  }
  std::optional<std::string> relative;
  if (auto rest = UnderSecondApi(path); rest && StartsWith(*rest, "upload/")) {
    const std::string under = rest->substr(std::string_view("upload/").size());
    if (under == kConstantsFile) return Answer::Json(200, backend_.content().ConstantsJson(origin()));
    relative = "upload/" + under;
  } else if (auto cdn = UnderCdn(path)) {
    if (*cdn == "language.json") return Answer::Json(200, backend_.content().LanguageJson());
    relative = "cdn/" + *cdn;
  } else if (StartsWith(path, kWebPrefix)) {
    relative = "web/" + path.substr(kWebPrefix.size());
  }
  if (!relative) return std::nullopt;
  auto file = backend_.content().Find(*relative);
  if (!file) return Answer::Text(404, "no such file");
  Answer a;
  a.file = file->path;
  a.contentType = file->contentType;
  return a;
}

Server::Answer Server::Serve(const httplib::Request& req, const RequestRecord& record) {
  // The providers' own endpoints know nothing of the app's access token.
  if (Providers::Handles(req.path)) {
    if (std::optional<Providers::Reply> reply = providers_.Answer(record)) {
      Answer a = Answer::Text(reply->status, std::move(reply->body));
      a.contentType = std::move(reply->contentType);
      return a;
    }
    return Answer::Text(404, "no such provider path");
  }
  if (videos_ && VideoHost::Handles(req.path)) {
    if (req.method != "GET" && req.method != "HEAD") return Answer::Text(405, "the video host answers GET");
    VideoHost::Reply reply = videos_->Answer(req.path, req.get_header_value("Authorization"), origin());
    Answer a = Answer::Text(reply.status, std::move(reply.body));
    a.contentType = std::move(reply.contentType);
    a.file = std::move(reply.file);
    a.cutAt = reply.cutAt;
    a.bytesPerSecond = reply.bytesPerSecond;
    return a;
  }
  if (req.method == "GET" || req.method == "HEAD") {
    if (auto under = UnderSecondApi(req.path); under && Community::Serves(*under)) {
      Community::Page page = backend_.community().Serve(*under, record.query);
      Answer a = Answer::Text(page.status, std::move(page.body));
      a.contentType = std::move(page.contentType);
      a.file = std::move(page.file);
      return a;
    }
    if (auto file = ServeFile(req.path)) return *file;
  }

  const std::optional<std::string> second = UnderSecondApi(req.path);
  CallRequest call;
  call.path = req.path;
  call.secondApi = second.has_value();
  call.call = second ? *second : req.path.substr(1);
  if (!backend_.HasCall(call.call, call.secondApi))
    return Answer::From(Envelope(call.secondApi ? codes::V2_PARAMETERERROR : codes::PARAM_ERROR, "no such call").Reply(404));
  if (req.method != "POST") return Answer::Text(405, "calls are POST");
  if (options_.checkTokens) {
    AccessTokenCheck::Result token = tokens_->CheckHeader(req.get_header_value("Authorization"), engine::Clock::UnixSeconds());
    if (!token.ok())
      return Answer::From(
          Envelope(call.secondApi ? codes::V2_UNAUTHOIZED : codes::COMMON_ERROR, token.reason).Reply(401));
    call.claims = std::move(token.claims);
  }
  call.fields = record.fields;
  call.headers = record.headers;
  for (const auto& [name, part] : req.files)
    if (!part.filename.empty()) call.files.push_back({name, part.filename, part.content});
  call.session = SessionOf(req);
  call.origin = origin();
  call.country = Upper(backend_.country());
  return Answer::From(*backend_.Handle(call));
}

// The control endpoints take their parameters from the query or a form body and answer JSON:
// {"ok":true,...}, or {"ok":false,"error":...} with status 400 (404 for an unknown name).
//   reset                               forget rules, requests, logs and switches; empty the store
//   delay      path ms [times]          hold the next replies back
//   fail       path mode=500|reset [times] [ms]
//   code       path code [message] [times]   answer with that result code instead
//   cookie     path value... [times]    add Set-Cookie headers (value may repeat)
//   status     code=none|close|notice|... (or 0/100/200/300/400) [message]
//   country    code                     the server check's country
//   constant   cid type value           set a row of the constants table
//   language_version ver                the language table's version
//   account    email pwd [characters]   make an e-mail account
//   kakao_sync user_no type             the account's Kakao sync state in the book list (N, Y, O, F)
//   kakao_event start end               the Kakao event period (the two constants)
//   count      path                     requests seen for the path
//   last       [path]                   the last request (of the path)
//   results    [user_id]                the activity results sent (by the user)
//   video_token token                   the token the video host expects
//   video_truncate id height bytes      serve a rendition cut after that many bytes (0: whole)
//   board_seed course count [pictures] [hidden]   posts by a seeded author, oldest first
//   board_list course                   a course's posts, newest first, with likes and reports
//   board_reset [course]                remove a course's posts (every course's without one)
//   error_logs, accounts, info
// An empty path means any request.
void Server::HandleControl(const httplib::Request& req, httplib::Response& res) {
  FormFields f = FormFields::Parse(RawQuery(req.target));
  if (IsFormBody(req)) f.Append(FormFields::Parse(req.body));
  const std::string name = req.path.substr(kControlPrefix.size());

  Value out = Value::NewObject();
  out.Set("ok", Value::Bool(true));
  auto fail = [&](int status, const std::string& error) {
    Value e = Value::NewObject();
    e.Set("ok", Value::Bool(false));
    e.Set("error", Value::Text(error));
    res.status = status;
    res.set_content(engine::json::Write(e), "application/json");
  };
  auto times = [&]() -> std::optional<int> {
    if (!f.Has("times")) return 1;
    auto n = ParseInt(f.Get("times"), 1, 1000000);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
  };

  try {
    if (name == "reset") {
      ResetControls();
    } else if (name == "delay" || name == "fail" || name == "code" || name == "cookie") {
      ReplyRule rule;
      rule.path = f.Get("path");
      auto t = times();
      if (!t) return fail(400, "times is a whole number from 1");
      rule.times = *t;
      if (f.Has("ms")) {
        auto ms = ParseInt(f.Get("ms"), 0, 600000);
        if (!ms) return fail(400, "ms is a whole number from 0 to 600000");
        rule.delay = std::chrono::milliseconds(*ms);
      } else if (name == "delay") {
        return fail(400, "delay needs ms");
      }
      if (name == "fail") {
        const std::string mode = f.Get("mode");
        if (mode == "500" || mode.empty())
          rule.action = ReplyRule::Action::Status500;
        else if (mode == "reset")
          rule.action = ReplyRule::Action::Reset;
        else
          return fail(400, "mode is 500 or reset");
      } else if (name == "code") {
        auto code = ParseInt(f.Get("code"), -1000000, 1000000);
        if (!code) return fail(400, "code is a whole number");
        rule.action = ReplyRule::Action::ResultCode;
        rule.resultCode = static_cast<int>(*code);
        rule.message = f.Get("message");
      } else if (name == "cookie") {
        rule.setCookies = f.GetAll("value");
        if (rule.setCookies.empty()) return fail(400, "cookie needs a value");
        for (const std::string& c : rule.setCookies)
          if (c.find_first_of("\r\n") != std::string::npos) return fail(400, "a cookie cannot hold a line break");
      }
      AddRule(std::move(rule));
    } else if (name == "status") {
      auto status = ParseServiceStatus(f.Get("code"));
      if (!status) return fail(400, "code is none, db_error, close, ready or notice (or 0, 100, 200, 300, 400)");
      SetServiceStatus(*status, f.Get("message"));
      out.Set("status", Value::Text(ServiceStatusName(*status)));
    } else if (name == "country") {
      const std::string code = f.Get("code");
      if (code.empty() || code.size() > 8) return fail(400, "code is a country code");
      SetCountry(code);
    } else if (name == "constant") {
      if (f.Get("cid").empty()) return fail(400, "constant needs a cid");
      content().SetConstant(f.Get("cid"), f.Get("type"), f.Get("value"));
    } else if (name == "language_version") {
      if (f.Get("ver").empty()) return fail(400, "language_version needs a ver");
      content().SetLanguageVersion(f.Get("ver"));
    } else if (name == "account") {
      int characters = 1;
      if (f.Has("characters")) {
        auto n = ParseInt(f.Get("characters"), 0, static_cast<long long>(Accounts::kMaxCharacters));
        if (!n) return fail(400, "characters is a whole number from 0 to 3");
        characters = static_cast<int>(*n);
      }
      out.Set("user_no", Value::Text(accounts().AddEmailAccount(f.Get("email"), f.Get("pwd"), characters)));
    } else if (name == "kakao_sync") {
      if (!SetKakaoSync(f.Get("user_no"), f.Get("type"))) return fail(400, "kakao_sync needs a known user_no and N, Y, O or F");
    } else if (name == "kakao_event") {
      if (f.Get("start").empty() || f.Get("end").empty()) return fail(400, "kakao_event needs start and end");
      SetKakaoEventPeriod(f.Get("start"), f.Get("end"));
    } else if (name == "count") {
      const std::string path = ReplyRules::NormalisePath(f.Get("path"));
      out.Set("path", Value::Text(path));
      out.Set("count", Value::Number(static_cast<double>(RequestCount(path))));
    } else if (name == "last") {
      auto record = f.Get("path").empty() ? LastRequest() : LastRequest(f.Get("path"));
      out.Set("found", Value::Bool(record.has_value()));
      if (record) out.Set("request", RecordJson(*record));
    } else if (name == "error_logs") {
      Value list = Value::NewArray();
      for (const ErrorLogEntry& e : ErrorLogs()) {
        Value v = Value::NewObject();
        v.Set("user_id", Value::Text(e.userId));
        v.Set("pathInfo", Value::Text(e.pathInfo));
        v.Set("queryString", Value::Text(e.queryString));
        v.Set("description", Value::Text(e.description));
        v.Set("received", Value::Text(e.received));
        list.Add(std::move(v));
      }
      out.Set("error_logs", std::move(list));
    } else if (name == "results") {
      Value list = Value::NewArray();
      for (const ActivityResult& r : backend_.results().List(f.Get("user_id"))) {
        Value v = Value::NewObject();
        v.Set("user_id", Value::Text(r.userId));
        v.Set("course_id", Value::Number(static_cast<double>(r.courseId)));
        v.Set("unit_no", Value::Number(r.unitId));
        v.Set("activity_id", Value::Number(r.actiId));
        v.Set("activity_type", Value::Text(r.activityType));
        v.Set("score", Value::Number(r.score));
        v.Set("class_hw_id", Value::Number(static_cast<double>(r.classHomeworkId)));
        v.Set("homework_id", Value::Number(static_cast<double>(r.homeworkId)));
        v.Set("received", Value::Text(r.received));
        list.Add(std::move(v));
      }
      out.Set("results", std::move(list));
    } else if (name == "accounts") {
      Value list = Value::NewArray();
      for (const Account& a : accounts().List()) {
        Value v = Value::NewObject();
        v.Set("user_no", Value::Text(a.userNo));
        v.Set("p_type", Value::Number(static_cast<int>(a.kind)));
        v.Set("email", Value::Text(a.email));
        v.Set("udid", Value::Text(a.udid));
        v.Set("auid", Value::Text(a.auid));
        v.Set("characters", Value::Number(static_cast<double>(a.characters.size())));
        list.Add(std::move(v));
      }
      out.Set("accounts", std::move(list));
    } else if (name == "video_token") {
      if (!videos_) return fail(400, "the video host is not running");
      videos_->SetToken(f.Get("token"));
    } else if (name == "video_truncate") {
      auto id = ParseInt(f.Get("id"), 1, 1LL << 60);
      auto height = ParseInt(f.Get("height"), 1, 10000);
      auto bytes = ParseInt(f.Get("bytes"), 0, 1LL << 40);
      if (!id || !height || !bytes) return fail(400, "video_truncate needs id, height and bytes");
      if (!videos_) return fail(400, "the video host is not running");
      videos_->Truncate(*id, static_cast<int>(*height), static_cast<std::uint64_t>(*bytes));
    } else if (name == "board_seed" || name == "board_list" || name == "board_reset") {
      const std::string courseText = f.Get("course");
      auto course = ParseInt(courseText.empty() && name == "board_reset" ? "0" : courseText, 0, 1LL << 40);
      if (!course) return fail(400, name + " needs a course number");
      if (name == "board_seed") {
        auto count = ParseInt(f.Get("count"), 1, 1000);
        auto pictures = ParseInt(f.Has("pictures") ? f.Get("pictures") : "0", 0, 1000);
        auto hidden = ParseInt(f.Has("hidden") ? f.Get("hidden") : "0", 0, 1000);
        if (!count || !pictures || !hidden) return fail(400, "board_seed needs count, and whole pictures and hidden");
        Value seqs = Value::NewArray();
        for (std::int64_t seq : backend_.community().Seed(*course, static_cast<int>(*count), static_cast<int>(*pictures),
                                                          static_cast<int>(*hidden)))
          seqs.Add(Value::Number(static_cast<double>(seq)));
        out.Set("seqs", std::move(seqs));
      } else if (name == "board_list") {
        out.Set("posts", backend_.community().List(*course));
      } else {
        backend_.community().Reset(*course);
      }
    } else if (name == "info") {
      out.Set("port", Value::Number(port()));
      out.Set("ca", Value::Text(caFile().string()));
    } else {
      return fail(404, "no control named \"" + name + "\"");
    }
  } catch (const std::invalid_argument& e) {
    return fail(400, e.what());
  }
  res.set_content(engine::json::Write(out), "application/json");
}

}  // namespace devserver
