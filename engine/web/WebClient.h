#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class WebTransfer;

// Runs the engine's web transfers on one libcurl multi handle, on the main thread: Poll moves every
// transfer on as far as it can without blocking and finishes those that have ended. The engine
// polls the shared client once per frame; tests may make their own clients.
//
// The transfers of one client share its connection pool (sequential requests to a host reuse one
// connection), its DNS and TLS session caches, and its cookie store. TLS peer and host
// verification are always on; the CA bundle is a setting.
class WebClient {
 public:
  WebClient();
  // Transfers still in flight end as a ConnectionError "Web client closed".
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The client the engine polls and WebRequest::Send uses.
  static WebClient& Get();

  // Call once per frame.
  void Poll();

  // The certificates trusted for https (a PEM file); empty means the system's store. Applies
  // to requests sent afterwards.
  void SetCaBundle(std::filesystem::path path);
  const std::filesystem::path& caBundle() const { return caBundle_; }

  // How long a connection may take to open, in seconds (default 10). A transfer has no overall
  // time limit: callers abort on their own frame clock.
  void SetConnectTimeout(double seconds);
  double connectTimeout() const { return connectTimeoutSeconds_; }

  // The most bytes a reply body kept in memory may hold, counted after decoding (default 16 MB);
  // a longer one fails its transfer with a data error. Bodies written to a file are not bounded
  // here. Applies to requests sent afterwards.
  void SetMaxBodyBytes(std::size_t bytes);
  std::size_t maxBodyBytes() const { return maxBodyBytes_; }

  // Forgets every cookie in the store.
  void ClearCookies();

  // Transfers in flight.
  std::size_t activeCount() const { return active_.size(); }

 private:
  friend class WebTransfer;
  struct Handles;

  // Called by transfers: sets the client-wide options on an easy handle, and adds or removes it.
  void Configure(void* easy, bool cookieStore) const;
  bool Attach(WebTransfer& transfer, void* easy);
  void Detach(WebTransfer& transfer, void* easy);

  std::unique_ptr<Handles> handles_;
  std::vector<WebTransfer*> active_;
  std::filesystem::path caBundle_;
  double connectTimeoutSeconds_ = 10.0;
  std::size_t maxBodyBytes_ = std::size_t{16} << 20;
};

}  // namespace engine
