#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebTransfer.h"

namespace engine {

struct WebClient::Handles {
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  // The same caches without the cookie store, for requests that keep their own cookies.
  CURLSH* plainShare = nullptr;
  // Attached to the share only to reach its cookie store.
  CURL* cookies = nullptr;
};

namespace {

void InitCurlOnce() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK)
    throw std::runtime_error(std::string("libcurl failed to start: ") + curl_easy_strerror(code));
}

}  // namespace

WebClient::WebClient() : handles_(std::make_unique<Handles>()) {
  InitCurlOnce();
  handles_->multi = curl_multi_init();
  handles_->share = curl_share_init();
  handles_->plainShare = curl_share_init();
  handles_->cookies = curl_easy_init();
  if (!handles_->multi || !handles_->share || !handles_->plainShare || !handles_->cookies) {
    if (handles_->cookies) curl_easy_cleanup(handles_->cookies);
    if (handles_->multi) curl_multi_cleanup(handles_->multi);
    if (handles_->share) curl_share_cleanup(handles_->share);
    if (handles_->plainShare) curl_share_cleanup(handles_->plainShare);
    throw std::runtime_error("libcurl could not create a web client");
  }
  // Everything runs on the main thread, so the share needs no lock callbacks.
  curl_share_setopt(handles_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(handles_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(handles_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(handles_->plainShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(handles_->plainShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_easy_setopt(handles_->cookies, CURLOPT_SHARE, handles_->share);
  curl_easy_setopt(handles_->cookies, CURLOPT_COOKIEFILE, "");
}

WebClient::~WebClient() {
  auto pending = active_;
  for (WebTransfer* t : pending) t->Cancel("Web client closed");
  curl_easy_cleanup(handles_->cookies);
  curl_multi_cleanup(handles_->multi);
  curl_share_cleanup(handles_->share);
  curl_share_cleanup(handles_->plainShare);
}

namespace {
// Every engine polls the shared client once per frame, first in its web phase.
[[maybe_unused]] const bool kPolledByEveryEngine = [] {
  Engine::AddSubsystem([](Engine& engine) {
    engine.AddSystem(FramePhase::Web, [](double) { WebClient::Get().Poll(); });
  });
  return true;
}();
}  // namespace

WebClient& WebClient::Get() {
  static WebClient client;
  return client;
}

void WebClient::Poll() {
  if (active_.empty()) return;
  int running = 0;
  CURLMcode mc = curl_multi_perform(handles_->multi, &running);
  if (mc != CURLM_OK) Debug::LogError(std::string("Web transfers stalled: ") + curl_multi_strerror(mc));
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(handles_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal, so read it first.
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    WebTransfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    if (t) t->Complete(code);
  }
}

void WebClient::SetCaBundle(std::filesystem::path path) {
  std::error_code ec;
  if (!path.empty() && !std::filesystem::is_regular_file(path, ec))
    Debug::LogWarning("CA bundle not found: " + path.string() + "; https requests will fail");
  caBundle_ = std::move(path);
}

void WebClient::SetConnectTimeout(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds))
    throw std::invalid_argument("connect timeout must be a positive number of seconds");
  connectTimeoutSeconds_ = seconds;
}

void WebClient::SetMaxBodyBytes(std::size_t bytes) {
  if (bytes == 0) throw std::invalid_argument("the reply body limit must be above 0");
  maxBodyBytes_ = bytes;
}

void WebClient::ClearCookies() { curl_easy_setopt(handles_->cookies, CURLOPT_COOKIELIST, "ALL"); }

void WebClient::Configure(void* easyHandle, bool cookieStore) const {
  CURL* e = static_cast<CURL*>(easyHandle);
  if (cookieStore) {
    curl_easy_setopt(e, CURLOPT_SHARE, handles_->share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // turns the cookie engine on, on the shared store
  } else {
    // No cookie engine: nothing from the store goes out and the reply's cookies are not kept.
    curl_easy_setopt(e, CURLOPT_SHARE, handles_->plainShare);
  }
  // Only these two; a reply in any other encoding is refused before it is decoded.
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server must never send us to a local file.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!caBundle_.empty()) {
    // Exactly these certificates, not these plus the system's.
    curl_easy_setopt(e, CURLOPT_CAINFO, caBundle_.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::lround(connectTimeoutSeconds_ * 1000)));
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
}

bool WebClient::Attach(WebTransfer& transfer, void* easy) {
  if (curl_multi_add_handle(handles_->multi, static_cast<CURL*>(easy)) != CURLM_OK) return false;
  active_.push_back(&transfer);
  return true;
}

void WebClient::Detach(WebTransfer& transfer, void* easy) {
  auto it = std::find(active_.begin(), active_.end(), &transfer);
  if (it == active_.end()) return;
  active_.erase(it);
  curl_multi_remove_handle(handles_->multi, static_cast<CURL*>(easy));
}

}  // namespace engine
