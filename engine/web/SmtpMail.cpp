#include "engine/web/SmtpMail.h"

#include <curl/curl.h>

#include <cmath>
#include <utility>

namespace engine {

struct SmtpMail::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* recipients = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Handles() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(recipients);
    curl_slist_free_all(headers);
    curl_mime_free(mime);
  }
};

namespace {

// Header values come from our own code, but a line break in one would start a header of its own.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string Bracketed(const std::string& address) { return "<" + OneLine(address) + ">"; }

}  // namespace

SmtpMail::SmtpMail(Server server, std::string from, std::vector<std::string> to, std::string subject, std::string body,
                   std::vector<Attachment> attachments)
    : server_(std::move(server)),
      from_(std::move(from)),
      to_(std::move(to)),
      subject_(std::move(subject)),
      body_(std::move(body)),
      attachments_(std::move(attachments)) {}

SmtpMail::~SmtpMail() = default;

bool SmtpMail::Start() {
  if (started_) return !done_ || succeeded();
  started_ = true;
  if (server_.host.empty() || to_.empty()) {
    Finish("no mail server or no recipient");
    return false;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  handles_ = std::make_unique<Handles>();
  Handles& h = *handles_;
  h.multi = curl_multi_init();
  h.easy = curl_easy_init();
  if (!h.multi || !h.easy) {
    Finish("libcurl could not be set up");
    return false;
  }
  CURL* e = h.easy;
  const std::string url = "smtp://" + server_.host + ":" + std::to_string(server_.port);
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, h.errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!server_.caBundle.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, server_.caBundle.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::lround(server_.connectTimeout * 1000)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(server_.timeout * 1000)));
  if (!server_.user.empty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, server_.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, server_.password.c_str());
  }
  curl_easy_setopt(e, CURLOPT_MAIL_FROM, Bracketed(from_).c_str());
  for (const std::string& r : to_) h.recipients = curl_slist_append(h.recipients, Bracketed(r).c_str());
  curl_easy_setopt(e, CURLOPT_MAIL_RCPT, h.recipients);

  std::string toLine;
  for (const std::string& r : to_) toLine += (toLine.empty() ? "" : ", ") + Bracketed(r);
  h.headers = curl_slist_append(h.headers, ("From: " + Bracketed(from_)).c_str());
  h.headers = curl_slist_append(h.headers, ("To: " + toLine).c_str());
  h.headers = curl_slist_append(h.headers, ("Subject: " + OneLine(subject_)).c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);

  h.mime = curl_mime_init(e);
  curl_mimepart* text = curl_mime_addpart(h.mime);
  curl_mime_data(text, body_.data(), body_.size());
  curl_mime_type(text, "text/plain; charset=utf-8");
  curl_mime_encoder(text, "quoted-printable");
  for (const Attachment& a : attachments_) {
    curl_mimepart* part = curl_mime_addpart(h.mime);
    if (curl_mime_filedata(part, a.file.c_str()) != CURLE_OK) {
      Finish("attachment " + a.file.filename().string() + " cannot be read");
      return false;
    }
    curl_mime_type(part, a.contentType.c_str());
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(e, CURLOPT_MIMEPOST, h.mime);

  if (curl_multi_add_handle(h.multi, e) != CURLM_OK) {
    Finish("libcurl could not start the transfer");
    return false;
  }
  return true;
}

bool SmtpMail::Poll() {
  if (done_) return true;
  if (!started_ && !Start()) return true;
  Handles& h = *handles_;
  int running = 0;
  curl_multi_perform(h.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(h.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    const CURLcode code = msg->data.result;
    std::string detail;
    if (code != CURLE_OK) detail = h.errorBuffer[0] ? h.errorBuffer : curl_easy_strerror(code);
    Finish(std::move(detail));  // releases the handles
    break;
  }
  return done_;
}

void SmtpMail::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
  handles_.reset();
}

}  // namespace engine
