#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/FormFields.h"
#include "engine/json/Value.h"

namespace devserver {

// A file part of a multipart call.
struct UploadedFile {
  std::string name;      // the form field
  std::string fileName;  // as the client named it; never used as a path
  std::string content;
};

// One backend call as the handlers see it, after the transport has checked it.
struct CallRequest {
  std::string path;         // the request path, "/ZDUsers/login" or "/asp/User/AddErrorLog"
  std::string call;         // the call's path under its host, "ZDUsers/login"
  bool secondApi = false;   // reached through the second API host
  FormFields fields;        // the decoded form
  engine::json::Value claims;  // the access token's claims (an object), null when not checked
  std::string session;      // the XRSESSION value of the Cookie header, empty when none
  std::string origin;       // "https://127.0.0.1:<port>", for links in replies
  std::string country;      // the connection country the backend reports ("KR")
  std::vector<UploadedFile> files;  // the file parts of a multipart call
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name, compared without case; empty when none.
  std::string Header(std::string_view name) const;
  // The first file part of that field; null when none.
  const UploadedFile* File(std::string_view name) const;
};

// What a handler answers.
struct CallReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::optional<int> resultCode;        // the envelope's code, for the access log
  std::vector<std::string> setCookies;  // one Set-Cookie header each
};

// The reply envelope: {"result":{"code":..,"message":..,"data":..,<more members>}}.
class Envelope {
 public:
  Envelope(int code, std::string_view message = "");

  Envelope& Data(engine::json::Value data);
  // A further member of "result", beside "data".
  Envelope& Member(std::string_view key, engine::json::Value value);
  // A whole number of "result" written with all its digits (the JSON writer keeps 15
  // significant digits, too few for a tick count).
  Envelope& Integer(std::string_view key, std::int64_t value);

  std::string Text() const;
  CallReply Reply(int status = 200) const;

  static engine::json::Value Number(double n) { return engine::json::Value::Number(n); }
  static engine::json::Value Text(std::string_view s) { return engine::json::Value::Text(s); }

 private:
  int code_;
  engine::json::Value result_;
  std::vector<std::pair<std::string, std::int64_t>> integers_;
};

}  // namespace devserver
