#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "engine/web/WebClient.h"
#include "engine/testing/EngineTest.h"
#include "net/GSConn.h"
#include "net/Protocol.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/HttpsServer.h"

namespace transporttest {

// A backend connection on its own persistent object, as the model makes it, talking to a
// loopback HTTPS server that every host setting points at. Alerts are recorded (net.ui) and
// closed by the test; the loading overlay is the real one.
class TransportTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The server path a row's requests arrive at.
  static std::string PathOf(const Protocol& row);
  // {"result":{"code":<code>,"message":<message>,"data":<data>}}
  static std::string Envelope(int code, const std::string& dataJson = "{}", const std::string& message = "");

  // Answers with a JSON body (and one Set-Cookie header per entry).
  void ReplyJson(const std::string& path, std::string body, std::vector<std::string> setCookies = {},
                 int status = 200);
  // Holds every request to path until ReleaseHeld, then answers body.
  void HoldReplies(const std::string& path, std::string body);
  void ReleaseHeld();

  // Frames with a little real time each, so the server can answer.
  void StepFramesReal(int n);
  bool StepUntilReal(const std::function<bool()>& pred, int maxFrames = 2000);

  int overlayHolds() const;

  std::unique_ptr<testsupport::HttpsServer> server;
  // The connection's own web client, polled each frame like the shared one; it closes its
  // connections when the test ends, so the server stops at once.
  std::unique_ptr<engine::WebClient> client;
  net_test::ScopedNet net;
  std::unique_ptr<SaveData> save;
  GSConn* conn = nullptr;

 private:
  std::mutex holdMutex_;
  std::condition_variable holdWake_;
  bool released_ = false;
};

}  // namespace transporttest
