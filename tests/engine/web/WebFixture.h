#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "tests/support/HttpsServer.h"
#include "engine/testing/Files.h"

namespace engine {
inline void PrintTo(WebResult r, std::ostream* os) { *os << WebResultName(r); }
}  // namespace engine

// A loopback HTTPS server and a web client that trusts its test CA. The client is declared last
// so it goes first, closing its pooled connections before the server stops.
class WebFixture : public ::testing::Test {
 protected:
  engine::testing::TempFolder dir;
  testsupport::HttpsServer server{dir.path() / "certs"};
  engine::WebClient client;

  void SetUp() override { client.SetCaBundle(server.certificates().caCert); }

  // Polls as a frame loop would until the request is done.
  static void PollUntilDone(engine::WebClient& c, const engine::WebRequest& r,
                            std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
      c.Poll();
      if (!r.isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(r.isDone()) << "request still in flight: " << r.url();
  }

  void Run(engine::WebRequest& r) {
    r.Send(client);
    PollUntilDone(client, r);
  }

  engine::WebRequest RunGet(const std::string& path) {
    auto r = engine::WebRequest::Get(server.Url(path));
    Run(r);
    return r;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
