#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/MultipartForm.h"

namespace engine {

class WebClient;
class WebTransfer;

enum class WebResult {
  InProgress,          // not sent yet, or in flight
  Success,             // finished with a status below 400 (or a file:// read)
  ConnectionError,     // no usable reply: DNS, connect, TLS, reset, aborted, client closed
  ProtocolError,       // the server answered with a status of 400 or more; body and status readable
  DataProcessingError  // the reply could not be handled: bad content encoding, write failure
};

const char* WebResultName(WebResult result);

// One HTTP(S) or file:// request on the engine's web client.
//
// Set it up, Send it, then read its state once per frame: isDone() turns true when it has
// finished, one way or the other; result() says which way. While in flight, downloadProgress()
// and uploadProgress() move from 0 to 1 (a download stays at 0 while its length is unknown) and
// both read 1 once it has succeeded.
//
// Destroying a request in flight aborts it and releases everything it holds, so a routine that
// owns one may be stopped at any time. Moved-from requests may only be destroyed or assigned to.
class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;

  // Throws std::invalid_argument when the method is not an HTTP token ("GET", "PROPFIND").
  WebRequest(std::string method, std::string url);
  ~WebRequest();
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static WebRequest Get(std::string url);
  static WebRequest Head(std::string url);
  static WebRequest Delete(std::string url);
  static WebRequest Post(std::string url, std::string body, std::string contentType);
  static WebRequest Post(std::string url, MultipartForm form);
  static WebRequest Put(std::string url, std::string body, std::string contentType);

  // --- Set-up; each throws std::logic_error once the request has been sent.

  // Headers go out in the order first set; setting a name again (in any letter case) replaces
  // that header's value in place. Throws std::invalid_argument for a name that is not a token or
  // a name or value holding a line break.
  void SetRequestHeader(std::string name, std::string value);
  // A raw body. An explicit Content-Type header wins over contentType; with neither, the body is
  // sent as application/octet-stream.
  void SetBody(std::string body, std::string contentType);
  // A multipart/form-data body; replaces any raw body. Its Content-Type (with the boundary) is
  // always the one sent.
  void SetForm(MultipartForm form);
  // Streams a successful reply's body into this file instead of memory. It is written as
  // "<path>.part" and renamed when the transfer succeeds; on failure nothing is left behind.
  // An error reply (status 400 or more) leaves the file alone; its body is kept in text().
  void SetDownloadFile(std::filesystem::path path);
  // Leaves the client's cookie store out of this request: none of its cookies go out and the
  // reply's cookies are not kept, so a "Cookie" header set here is the only one sent.
  void SetCookieStore(bool use);
  // Ends the transfer as a ConnectionError once it has taken this long in all (connecting and
  // a stalled reply included), in real seconds. Without it a request waits as long as the
  // server keeps the connection open. Throws std::invalid_argument unless positive and finite.
  void SetTimeout(double seconds);
  // Hands each piece of a successful reply's body (status below 400) to fn as it arrives, in
  // order, on the thread that polls the client (the main thread), in addition to storing it.
  // An exception from fn is logged and ends the transfer as a DataProcessingError.
  void SetChunkHandler(std::function<void(std::string_view)> fn);

  // Starts the transfer on the shared client, or on the given one (which must outlive the
  // transfer or close it first). Errors found before anything goes out (the download file cannot
  // be created) finish the request here. Throws std::logic_error when sent twice.
  void Send();
  void Send(WebClient& client);
  // Stops a transfer in flight; it ends as a ConnectionError "Request aborted". No effect on a
  // request that is not in flight.
  void Abort();

  // --- State.
  const std::string& method() const;
  const std::string& url() const;
  bool isSent() const;
  bool isDone() const;
  WebResult result() const;
  // Empty on success; otherwise why it failed ("HTTP/1.1 500 Internal Server Error", "Request
  // aborted", the transport's message).
  const std::string& error() const;
  // The final HTTP status; 0 before a reply and for file:// addresses.
  long responseCode() const;
  float downloadProgress() const;
  float uploadProgress() const;
  // Body bytes received so far (before content decoding).
  std::uint64_t downloadedBytes() const;
  // With a download file: the bytes of the reply written so far, every one of them already in
  // "<path>.part" on disk for another reader (or in the file once it succeeded).
  std::uint64_t downloadFileBytes() const;

  // A response header by name, in any letter case; several headers of that name (Set-Cookie)
  // are joined with ", ". Empty when absent.
  std::string GetResponseHeader(std::string_view name) const;
  bool HasResponseHeader(std::string_view name) const;
  // The final reply's headers as received, in order.
  const std::vector<Header>& responseHeaders() const;
  // The decoded body when it is kept in memory.
  const std::string& text() const;
  const std::filesystem::path& downloadFile() const;

  // The address as it may be logged: no user name, password, query or fragment.
  static std::string RedactUrl(std::string_view url);
  // The file:// address of a local file, its path percent-encoded (an absolute path is made from
  // a relative one).
  static std::string FileUrl(const std::filesystem::path& path);

 private:
  WebTransfer& transfer() const;
  std::unique_ptr<WebTransfer> transfer_;
};

}  // namespace engine
