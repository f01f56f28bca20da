/*
 * Carries one web request through libcurl and turns the outcome into a WebResult. Start opens the
 * ".part" file if one is wanted, lets SetUp configure an easy handle and attaches it to the
 * client. While the transfer runs, curl calls OnHeader, OnWrite and OnProgress, which get the
 * object back through their self pointer and store headers, body and progress in it. Complete and
 * Cancel act only while the stage is InFlight, and both end in Finish, which records the result,
 * frees the curl objects and removes an unfinished file.
 */
#include "engine/web/WebTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/runtime/Debug.h"
#include "engine/web/WebClient.h"

namespace engine {
namespace {

// An error reply's body is kept for the caller to read even when the body was meant for a file;
// a sane server's error page fits well under this.
constexpr std::size_t kErrorBodyLimit = 1 << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// CURLE_WRITE_ERROR is also what curl reports when OnWrite returns fewer bytes than it was given,
// so a full disk or a failing chunk handler ends up as DataProcessingError.
WebResult Classify(CURLcode code) {
  switch (code) {
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_OUT_OF_MEMORY:
      return WebResult::DataProcessingError;
    default:
      return WebResult::ConnectionError;
  }
}

bool HasHeader(const std::vector<WebRequest::Header>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const WebRequest::Header& h) { return AsciiEqualsIgnoreCase(h.first, name); });
}

}  // namespace

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

WebTransfer::WebTransfer(std::string method_, std::string url_)
    : method(std::move(method_)), url(std::move(url_)) {}

WebTransfer::~WebTransfer() {
  Cancel("Request aborted");
  Release();
  DiscardFile();
}

std::filesystem::path WebTransfer::PartPath() const {
  std::filesystem::path part = downloadPath;
  part += ".part";
  return part;
}

void WebTransfer::Start(WebClient& client) {
  // Set before anything can fail: SetUp configures through client_, and Release detaches through
  // it. A failure in SetUp or Attach therefore calls Detach for a handle that was never attached
  // successfully.
  client_ = &client;
  maxBody_ = client.maxBodyBytes();
  stage = Stage::InFlight;
  if (!downloadPath.empty()) {
    file_ = std::fopen(PartPath().c_str(), "wb");
    partCreated_ = file_ != nullptr;
    if (!file_) {
      Finish(WebResult::DataProcessingError,
             std::string("Cannot create the download file: ") + std::strerror(errno));
      return;
    }
  }
  easy_ = curl_easy_init();
  if (!easy_) {
    Finish(WebResult::ConnectionError, "Cannot create a transfer");
    return;
  }
  if (!SetUp()) {
    Finish(WebResult::ConnectionError, "Cannot set up the transfer");
    return;
  }
  if (!client.Attach(*this, easy_)) {
    Finish(WebResult::ConnectionError, "Cannot start the transfer");
    return;
  }
}

bool WebTransfer::SetUp() {
  CURL* e = easy_;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebTransfer::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
  client_->Configure(e, cookieStore);
  // Rounded up because curl takes 0 as no limit: 0.0004 s becomes 1 ms, where truncation would
  // give 0.
  if (timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeoutSeconds * 1000)));

  std::vector<WebRequest::Header> sent;
  for (const auto& h : headers) {
    // The form encoder writes the Content-Type that carries its boundary.
    if (form && AsciiEqualsIgnoreCase(h.first, "Content-Type")) continue;
    sent.push_back(h);
  }

  // An empty body sends the POST through the body branch, with a length of 0. Without it the last
  // branch would change only the verb and describe no body at all.
  if (method == "POST" && !body && !form) body.emplace();
  if (form) {
    mime_ = curl_mime_init(e);
    if (!mime_) return false;
    for (const auto& s : form->sections()) {
      curl_mimepart* part = curl_mime_addpart(mime_);
      if (!part) return false;
      ok = ok && curl_mime_name(part, s.name.c_str()) == CURLE_OK;
      ok = ok && curl_mime_data(part, s.data.data(), s.data.size()) == CURLE_OK;
      if (s.isFile) ok = ok && curl_mime_filename(part, s.fileName.c_str()) == CURLE_OK;
      if (!s.contentType.empty()) ok = ok && curl_mime_type(part, s.contentType.c_str()) == CURLE_OK;
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime_);
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (body) {
    // curl keeps the pointer without copying, so body must stay unchanged until Release. The
    // explicit size lets the data hold zero bytes, which would otherwise end it.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body->data());
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (!HasHeader(sent, "Content-Type"))
      sent.emplace_back("Content-Type", bodyType.empty() ? "application/octet-stream" : bodyType);
  } else if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // Waiting for "100 Continue" before a large body costs a round trip (or a second with servers
  // that never send it).
  if ((body || form) && !HasHeader(sent, "Expect")) sent.emplace_back("Expect", "");

  for (const auto& h : sent) {
    // "Name;" is how an empty value is sent; "Name:" would remove the header.
    std::string line = h.second.empty() ? h.first + ";" : h.first + ": " + h.second;
    // Expect is the exception: here removal is wanted, so an empty value becomes "Expect:" and
    // curl leaves out the header it would add itself.
    if (AsciiEqualsIgnoreCase(h.first, "Expect") && h.second.empty()) line = "Expect:";
    // The append copies line but returns null on failure with the old list intact, so headerList_
    // is replaced only after the check and Release can still free it.
    curl_slist* next = curl_slist_append(headerList_, line.c_str());
    if (!next) return false;
    headerList_ = next;
  }
  if (headerList_) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
  return ok;
}

namespace {

// The reply's Content-Encoding when it is one that is not accepted: anything but gzip and
// deflate (one of them at most) or none.
std::optional<std::string> RefusedEncoding(const std::vector<WebRequest::Header>& headers) {
  for (const auto& [name, value] : headers) {
    if (!AsciiEqualsIgnoreCase(name, "Content-Encoding")) continue;
    std::string_view rest = value;
    // Counts the real codings in this header: "gzip, identity" gives 1 and passes, "gzip, deflate"
    // reaches 2 and is refused, and "br" is refused at once.
    int codings = 0;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      const std::string_view token = Trim(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (token.empty() || AsciiEqualsIgnoreCase(token, "identity")) continue;
      if (!(AsciiEqualsIgnoreCase(token, "gzip") || AsciiEqualsIgnoreCase(token, "deflate")) || ++codings > 1)
        return value;
    }
  }
  return std::nullopt;
}

}  // namespace

// A return value other than n makes curl stop with a write error. Exceptions are caught here
// because they must not unwind through curl's C frames.
size_t WebTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<WebTransfer*>(self);
  const size_t n = size * count;
  try {
    if (!t->bodyToFile_) {
      long code = 0;
      curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &code);
      t->bodyToFile_ = t->file_ != nullptr && code < 400;
      if (auto refused = RefusedEncoding(t->responseHeaders)) {
        t->refused_ = "reply in the refused content encoding \"" + *refused + "\"";
        return 0;
      }
    }
    if (*t->bodyToFile_) {
      // Flushed at once, so a reader of the ".part" file sees every byte counted so far.
      if (std::fwrite(data, 1, n, t->file_) != n || std::fflush(t->file_) != 0) return 0;
      t->writtenToFile += n;
    } else if (t->file_) {
      // Past the limit the rest is dropped but n is still returned, so the transfer can end with
      // the server's status: with 1,048,000 bytes held, a piece of 1,000 adds 576.
      if (t->text.size() < kErrorBodyLimit)
        t->text.append(data, std::min(n, kErrorBodyLimit - t->text.size()));
    } else {
      // The bytes arrive decoded, so a small compressed reply that expands is counted in full.
      if (n > t->maxBody_ - std::min(t->maxBody_, t->text.size())) {
        // The room left is compared, not the sum, so nothing can wrap: with a limit of 100 and 90
        // held, 10 more bytes fit and 11 are refused. refused_ tells Complete the real reason
        // behind the write error.
        t->refused_ = "reply body larger than the limit of " + std::to_string(t->maxBody_) + " bytes";
        return 0;
      }
      t->text.append(data, n);
    }
  } catch (...) {
    return 0;  // out of memory: curl ends the transfer with a write error
  }
  if (t->onChunk && (t->bodyToFile_.value_or(false) || !t->file_)) {
    long code = 0;
    curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &code);
    if (code < 400) {
      bool ok = true;
      Guarded([&] {
        ok = false;
        t->onChunk(std::string_view(data, n));
        ok = true;
      });
      // A handler that fails ends the transfer (a write error) rather than missing a piece.
      if (!ok) return 0;
    }
  }
  return n;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<WebTransfer*>(self);
  const size_t n = size * count;
  try {
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new reply starts (after a redirect or "100 Continue"): only the last one counts.
      t->responseHeaders.clear();
      t->statusLine = std::string(Trim(line));
      return n;
    }
    // A folded line continues the previous header: "X-A: one" followed by an indented "two" is
    // kept as "one two".
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      std::string_view more = Trim(line);
      if (!t->responseHeaders.empty() && !more.empty()) {
        t->responseHeaders.back().second += ' ';
        t->responseHeaders.back().second += more;
      }
      return n;
    }
    std::string_view trimmed = Trim(line);
    auto colon = trimmed.find(':');
    if (trimmed.empty() || colon == std::string_view::npos || colon == 0) return n;
    t->responseHeaders.emplace_back(std::string(Trim(trimmed.substr(0, colon))),
                                    std::string(Trim(trimmed.substr(colon + 1))));
  } catch (...) {
    return 0;
  }
  return n;
}

// A total of 0 means the length is unknown, and skipping it also avoids a division by zero. At 50
// of 200 the progress is 0.25; if counting restarts at 10 of 200 it stays there. Returning 0 lets
// the transfer go on.
int WebTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                            curl_off_t ulNow) {
  auto* t = static_cast<WebTransfer*>(self);
  auto fraction = [](curl_off_t now, curl_off_t total) {
    return std::clamp(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)),
                      0.0f, 1.0f);
  };
  // Kept monotone: a redirect or a retried connection starts the counters again.
  if (dlTotal > 0) t->downloadProgress = std::max(t->downloadProgress, fraction(dlNow, dlTotal));
  if (ulTotal > 0) t->uploadProgress = std::max(t->uploadProgress, fraction(ulNow, ulTotal));
  if (dlNow > 0) t->downloaded = std::max(t->downloaded, static_cast<std::uint64_t>(dlNow));
  return 0;
}

void WebTransfer::Complete(CURLcode code) {
  if (stage != Stage::InFlight) return;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  // A reply without a body, as for HEAD, does not go through the check in OnWrite, so its encoding
  // is checked here.
  if (refused_.empty() && code == CURLE_OK) {
    if (auto refused = RefusedEncoding(responseHeaders))
      refused_ = "reply in the refused content encoding \"" + *refused + "\"";
  }
  // Comes before the curl code, which would show only a generic write error for a transfer that
  // OnWrite stopped.
  if (!refused_.empty()) {
    text.clear();
    Finish(WebResult::DataProcessingError, refused_);
    return;
  }
  if (code != CURLE_OK) {
    Finish(Classify(code), errorBuffer_[0] ? std::string(errorBuffer_) : curl_easy_strerror(code));
    return;
  }
  if (status >= 400) {
    Finish(WebResult::ProtocolError,
           statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine);
    return;
  }
  if (file_) {
    // Closed before the rename, so a late write error is seen while the file still has its part
    // name.
    if (!CloseFile()) {
      Finish(WebResult::DataProcessingError, "Cannot write the download file");
      return;
    }
    std::error_code ec;
    std::filesystem::rename(PartPath(), downloadPath, ec);
    if (ec) {
      Finish(WebResult::DataProcessingError,
             "Cannot move the download file into place: " + ec.message());
      return;
    }
    // The part file is gone, so a later DiscardFile must not delete whatever may take its name.
    partCreated_ = false;
  }
  downloadProgress = 1;
  uploadProgress = 1;
  Finish(WebResult::Success, {});
}

void WebTransfer::Cancel(const std::string& reason) {
  if (stage != Stage::InFlight) return;
  Finish(WebResult::ConnectionError, reason, /*log=*/false);
}

// stage changes first, so a Complete or Cancel arriving from here on does nothing. Response
// headers, status and text are kept for the caller.
void WebTransfer::Finish(WebResult kind, std::string message, bool log) {
  stage = Stage::Done;
  result = kind;
  error = std::move(message);
  Release();
  if (kind != WebResult::Success) DiscardFile();
  // Protocol errors are the caller's to judge; the rest are worth a line. Never the body, the
  // query or credentials: they may hold passwords and tokens.
  if (log && (kind == WebResult::ConnectionError || kind == WebResult::DataProcessingError))
    Debug::LogWarning("Web request " + method + " " + WebRequest::RedactUrl(url) + " failed (" +
                      WebResultName(kind) + "): " + error);
}

// The order matters: the handle leaves the client before its cleanup, and the form and header
// list, which curl uses without copying, are freed after it. Cleared pointers make a second call
// harmless.
void WebTransfer::Release() {
  if (easy_) {
    if (client_) client_->Detach(*this, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  client_ = nullptr;
  if (mime_) {
    curl_mime_free(mime_);
    mime_ = nullptr;
  }
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }
}

bool WebTransfer::CloseFile() {
  if (!file_) return true;
  // The error flag has to be read before fclose, which ends the stream even when it fails; hence
  // file_ is cleared either way.
  const bool ok = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok && closed;
}

void WebTransfer::DiscardFile() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (partCreated_) {
    std::error_code ec;
    std::filesystem::remove(PartPath(), ec);
    partCreated_ = false;
  }
}

}  // namespace engine
