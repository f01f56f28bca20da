#pragma once

// Internal to engine/web: the state of one request and its libcurl easy handle. WebRequest is its
// public face; WebClient drives it.

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/MultipartForm.h"
#include "engine/web/WebRequest.h"

namespace engine {

class WebClient;

// Header names compare this way.
bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b);

class WebTransfer {
 public:
  WebTransfer(std::string method, std::string url);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  void Start(WebClient& client);
  // The multi handle reports the transfer over.
  void Complete(CURLcode code);
  // Ends a transfer in flight with a connection error (aborted, client closed).
  void Cancel(const std::string& reason);

  enum class Stage { Setup, InFlight, Done };

  // Set-up.
  std::string method;
  std::string url;
  std::vector<WebRequest::Header> headers;
  std::optional<std::string> body;
  std::string bodyType;
  std::optional<MultipartForm> form;
  std::filesystem::path downloadPath;
  bool cookieStore = true;
  double timeoutSeconds = 0;  // the whole transfer; 0: no limit
  std::function<void(std::string_view)> onChunk;

  // State.
  Stage stage = Stage::Setup;
  WebResult result = WebResult::InProgress;
  std::string error;
  long status = 0;
  std::string statusLine;
  std::vector<WebRequest::Header> responseHeaders;
  std::string text;
  float downloadProgress = 0;
  float uploadProgress = 0;
  std::uint64_t downloaded = 0;
  std::uint64_t writtenToFile = 0;  // flushed into the ".part" file

 private:
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);

  bool SetUp();
  void Fail(WebResult kind, std::string message);
  void Finish(WebResult kind, std::string message, bool log = true);
  void Release();
  bool CloseFile();
  void DiscardFile();
  std::filesystem::path PartPath() const;

  WebClient* client_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  curl_mime* mime_ = nullptr;
  std::FILE* file_ = nullptr;
  bool partCreated_ = false;
  // Whether this reply's body goes to the file; decided at its first byte, once the status is known.
  std::optional<bool> bodyToFile_;
  // Why the write callback stopped the transfer (an encoding refused, a body past the limit).
  std::string refused_;
  std::size_t maxBody_ = 0;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
