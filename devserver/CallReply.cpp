#include "devserver/CallReply.h"

#include <cctype>

#include "engine/json/Writer.h"

namespace devserver {

std::string CallRequest::Header(std::string_view name) const {
  auto lower = [](std::string_view t) {
    std::string out(t);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string wanted = lower(name);
  for (const auto& [n, v] : headers)
    if (lower(n) == wanted) return v;
  return {};
}

const UploadedFile* CallRequest::File(std::string_view name) const {
  for (const UploadedFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

using engine::json::Value;

Envelope::Envelope(int code, std::string_view message) : code_(code), result_(Value::NewObject()) {
  result_.Set("code", Value::Number(code));
  result_.Set("message", Value::Text(message));
}

Envelope& Envelope::Data(Value data) {
  result_.Set("data", std::move(data));
  return *this;
}

Envelope& Envelope::Member(std::string_view key, Value value) {
  result_.Set(key, std::move(value));
  return *this;
}

Envelope& Envelope::Integer(std::string_view key, std::int64_t value) {
  integers_.emplace_back(std::string(key), value);
  return *this;
}

std::string Envelope::Text() const {
  std::string result = engine::json::Write(result_);
  // The writer's compact form ends the object with its closing brace.
  result.pop_back();
  for (const auto& [key, n] : integers_) {
    result += ',';
    result += engine::json::Write(Value::Text(key));
    result += ':';
    result += std::to_string(n);
  }
  result += '}';
  return "{\"result\":" + result + "}";
}

CallReply Envelope::Reply(int status) const {
  CallReply r;
  r.status = status;
  r.body = Text();
  r.resultCode = code_;
  return r;
}

}  // namespace devserver
