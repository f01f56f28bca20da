#include "engine/web/WebRequest.h"

#include <cmath>
#include <stdexcept>

#include "engine/web/WebClient.h"
#include "engine/web/WebTransfer.h"

namespace engine {
namespace {

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsTokenChar(c)) return false;
  return true;
}

}  // namespace

const char* WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "Unknown";
}

WebRequest::WebRequest(std::string method, std::string url) {
  if (!IsToken(method)) throw std::invalid_argument("not an HTTP method: \"" + method + "\"");
  transfer_ = std::make_unique<WebTransfer>(std::move(method), std::move(url));
}

WebRequest::~WebRequest() = default;
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&&) noexcept = default;

WebRequest WebRequest::Get(std::string url) { return WebRequest("GET", std::move(url)); }
WebRequest WebRequest::Head(std::string url) { return WebRequest("HEAD", std::move(url)); }
WebRequest WebRequest::Delete(std::string url) { return WebRequest("DELETE", std::move(url)); }

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  WebRequest r("POST", std::move(url));
  r.SetBody(std::move(body), std::move(contentType));
  return r;
}

WebRequest WebRequest::Post(std::string url, MultipartForm form) {
  WebRequest r("POST", std::move(url));
  r.SetForm(std::move(form));
  return r;
}

WebRequest WebRequest::Put(std::string url, std::string body, std::string contentType) {
  WebRequest r("PUT", std::move(url));
  r.SetBody(std::move(body), std::move(contentType));
  return r;
}

WebTransfer& WebRequest::transfer() const {
  if (!transfer_) throw std::logic_error("web request used after it was moved from");
  return *transfer_;
}

namespace {
void RequireSetup(const WebTransfer& t) {
  if (t.stage != WebTransfer::Stage::Setup)
    throw std::logic_error("web request already sent: " + WebRequest::RedactUrl(t.url));
}
}  // namespace

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  if (!IsToken(name)) throw std::invalid_argument("not a header name: \"" + name + "\"");
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    throw std::invalid_argument("header value holds a line break: " + name);
  for (auto& h : t.headers) {
    if (AsciiEqualsIgnoreCase(h.first, name)) {
      h.second = std::move(value);
      return;
    }
  }
  t.headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetBody(std::string body, std::string contentType) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  if (contentType.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("content type holds a line break");
  t.body = std::move(body);
  t.bodyType = std::move(contentType);
  t.form.reset();
}

void WebRequest::SetForm(MultipartForm form) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  t.form = std::move(form);
  t.body.reset();
  t.bodyType.clear();
}

void WebRequest::SetDownloadFile(std::filesystem::path path) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  t.downloadPath = std::move(path);
}

void WebRequest::SetCookieStore(bool use) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  t.cookieStore = use;
}

void WebRequest::SetTimeout(double seconds) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  if (!(seconds > 0) || !std::isfinite(seconds))
    throw std::invalid_argument("a time limit must be a positive number of seconds");
  t.timeoutSeconds = seconds;
}

void WebRequest::SetChunkHandler(std::function<void(std::string_view)> fn) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  t.onChunk = std::move(fn);
}

void WebRequest::Send() { Send(WebClient::Get()); }

void WebRequest::Send(WebClient& client) {
  WebTransfer& t = transfer();
  RequireSetup(t);
  t.Start(client);
}

void WebRequest::Abort() { transfer().Cancel("Request aborted"); }

const std::string& WebRequest::method() const { return transfer().method; }
const std::string& WebRequest::url() const { return transfer().url; }
bool WebRequest::isSent() const { return transfer().stage != WebTransfer::Stage::Setup; }
bool WebRequest::isDone() const { return transfer().stage == WebTransfer::Stage::Done; }
WebResult WebRequest::result() const { return transfer().result; }
const std::string& WebRequest::error() const { return transfer().error; }
long WebRequest::responseCode() const { return transfer().status; }
float WebRequest::downloadProgress() const { return transfer().downloadProgress; }
float WebRequest::uploadProgress() const { return transfer().uploadProgress; }
std::uint64_t WebRequest::downloadedBytes() const { return transfer().downloaded; }
std::uint64_t WebRequest::downloadFileBytes() const { return transfer().writtenToFile; }
const std::vector<WebRequest::Header>& WebRequest::responseHeaders() const {
  return transfer().responseHeaders;
}
const std::string& WebRequest::text() const { return transfer().text; }
const std::filesystem::path& WebRequest::downloadFile() const { return transfer().downloadPath; }

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  std::string joined;
  bool found = false;
  for (const auto& h : transfer().responseHeaders) {
    if (!AsciiEqualsIgnoreCase(h.first, name)) continue;
    if (found) joined += ", ";
    joined += h.second;
    found = true;
  }
  return joined;
}

bool WebRequest::HasResponseHeader(std::string_view name) const {
  for (const auto& h : transfer().responseHeaders)
    if (AsciiEqualsIgnoreCase(h.first, name)) return true;
  return false;
}

std::string WebRequest::RedactUrl(std::string_view url) {
  auto cut = url.find_first_of("?#");
  if (cut != std::string_view::npos) url = url.substr(0, cut);
  auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const auto authorityStart = scheme + 3;
  auto authorityEnd = url.find('/', authorityStart);
  if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
  auto at = url.substr(authorityStart, authorityEnd - authorityStart).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, authorityStart));
  out += url.substr(authorityStart + at + 1);
  return out;
}

std::string WebRequest::FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string native = std::filesystem::absolute(path).lexically_normal().string();
  std::string out = "file://";
  for (unsigned char c : native) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace engine
