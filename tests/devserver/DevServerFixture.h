#pragma once

#include <gtest/gtest.h>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/FormFields.h"
#include "devserver/Server.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Sha256.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"
#include "engine/testing/Files.h"

namespace devtest {

inline constexpr std::string_view kTokenKey = "00112233445566778899aabbccddeeff";
inline constexpr std::string_view kHs256Header = R"({"alg":"HS256","typ":"JWT"})";

// A token signed as the app signs it, written here on its own so that the server's check is
// tested against a second implementation.
inline std::string SignToken(std::string_view claimsJson, std::string_view key = kTokenKey,
                             std::string_view header = kHs256Header) {
  const std::string input = engine::Base64::EncodeUrl(header) + "." + engine::Base64::EncodeUrl(claimsJson);
  const engine::Sha256::Digest mac = engine::Sha256::Hmac(key, input);
  return input + "." + engine::Base64::EncodeUrl(std::span<const uint8_t>(mac.data(), mac.size()));
}

// The device claims of a token made before sign-in, valid for an hour from now.
inline std::string DeviceClaims(std::int64_t exp) {
  return R"({"nat":"EN","lang":"ko","app":"Quendle","ver":"1.1.11","build":1011100,"os":"Linux","dname":"dev","dmodel":"pc","pf":"Linux","exp":)" +
         std::to_string(exp) + "}";
}

inline std::string ValidToken() { return SignToken(DeviceClaims(engine::Clock::UnixSeconds() + 3600)); }

// One reply as a test reads it.
struct Reply {
  int status = 0;  // 0 when no reply came
  std::string body;
  httplib::Headers headers;
  engine::json::Value json;  // the body parsed, null when it is not JSON

  // "result"."code"; -1 when there is none.
  int code() const {
    const engine::json::Value* r = json.Find("result");
    const engine::json::Value* c = r ? r->Find("code") : nullptr;
    return c && c->IsNumber() ? static_cast<int>(c->AsNumber()) : -1;
  }
  std::string message() const {
    const engine::json::Value* r = json.Find("result");
    const engine::json::Value* m = r ? r->Find("message") : nullptr;
    return m ? std::string(m->StoredText()) : std::string();
  }
  const engine::json::Value& result() const {
    static const engine::json::Value none;
    const engine::json::Value* r = json.Find("result");
    return r ? *r : none;
  }
  const engine::json::Value& data() const {
    static const engine::json::Value none;
    const engine::json::Value* d = result().Find("data");
    return d ? *d : none;
  }
  std::vector<std::string> setCookies() const {
    std::vector<std::string> out;
    for (auto [it, end] = headers.equal_range("Set-Cookie"); it != end; ++it) out.push_back(it->second);
    return out;
  }
};

inline std::string Text(const engine::json::Value* v) { return v ? std::string(v->StoredText()) : std::string("<missing>"); }

// A text's characters: the reader keeps escape sequences other than \uXXXX as written.
inline std::string Plain(const engine::json::Value* v) {
  if (!v) return "<missing>";
  const std::string_view raw = v->StoredText();
  if (!v->IsRawText()) return std::string(raw);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    const char e = raw[++i];
    out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
  }
  return out;
}
inline double Number(const engine::json::Value* v) { return v && v->IsNumber() ? v->AsNumber() : -12345.0; }

// The video host's files for every test run on this machine: made once, then kept, as the
// host keeps them in a data folder.
inline std::filesystem::path SharedVideoFolder() {
  return std::filesystem::temp_directory_path() / "quendle-test-videos";
}

// A development backend on a free loopback port, and a client that trusts its test CA.
class DevServerTest : public ::testing::Test {
 protected:
  // One certificate folder for the whole program: making a CA for every test would be slow.
  static const std::filesystem::path& DataFolder() {
    static engine::testing::TempFolder folder("quendle-devserver");
    return folder.path();
  }

  static devserver::Server::Options TestOptions() {
    devserver::Server::Options o;
    o.dataFolder = DataFolder();
    o.tokenKey = std::string(kTokenKey);
    o.passwordIterations = 1000;
    return o;
  }

  explicit DevServerTest(devserver::Server::Options options = TestOptions()) : server(std::move(options)) {}

  devserver::Server server;

  // The folder is the program's, so its store starts empty for each test.
  void SetUp() override {
    server.Start(0);
    server.ResetControls();
  }

  std::unique_ptr<httplib::SSLClient> Client(std::chrono::milliseconds readTimeout = std::chrono::seconds(10)) const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", server.port());
    c->set_ca_cert_path(server.caFile().c_str());
    c->enable_server_certificate_verification(true);
    // Paths and queries go out exactly as the tests write them, as the app's client sends them.
    c->set_url_encode(false);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(readTimeout).count(),
                        static_cast<time_t>((readTimeout.count() % 1000) * 1000));
    return c;
  }

  static Reply From(const httplib::Result& r) {
    Reply out;
    if (!r) return out;
    out.status = r->status;
    out.body = r->body;
    out.headers = r->headers;
    if (auto parsed = engine::json::Parse(r->body)) out.json = std::move(parsed.value);
    return out;
  }

  // A call as the app makes it: POST, a form body, the bearer token.
  Reply Call(const std::string& path, const std::string& form, const std::string& token = ValidToken(),
             httplib::Headers headers = {}) {
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return From(Client()->Post(path.c_str(), headers, form, "application/x-www-form-urlencoded"));
  }

  Reply Get(const std::string& path) { return From(Client()->Get(path.c_str())); }
};

}  // namespace devtest
