/*
 * Builds a connection under test against a local HTTPS server, steps the engine in real time while
 * the server answers, and takes it all down in a fixed order. SetUp links the pieces: the server's
 * port goes into the settings, its CA into the web client, and the client into the connection.
 * Replies are routes on the server, and held ones wait on a condition variable until the test
 * releases them.
 */
#include "tests/support/TransportTest.h"

#include <chrono>
#include <thread>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "app/Settings.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"

namespace transporttest {

namespace {

const std::filesystem::path& CertFolder() {
  // Created on the first call and shared by every server made in this process.
  static engine::testing::TempFolder folder("quendle-transport-certs");
  return folder.path();
}

}  // namespace

void TransportTest::SetUp() {
  EngineTest::SetUp();
  server = std::make_unique<testsupport::HttpsServer>(CertFolder());
  Settings::Clear();
  Settings::Set("dev.port", std::to_string(server->port()));
  Address::Reset();
  Address::Init();
  client = std::make_unique<engine::WebClient>();
  client->SetCaBundle(server->certificates().caCert);
  engine::WebClient* polled = client.get();
  // The engine keeps a bare pointer to the client, so TearDown must end the engine before it
  // resets client.
  engine_->AddSystem(engine::FramePhase::Web, [polled](double) { polled->Poll(); });
  save = std::make_unique<SaveData>();
  engine::GameObject* go = engine::GameObject::Create("GSConn");
  engine::DontDestroyOnLoad(go);
  conn = go->AddComponent<GSConn>();
  conn->SetWebClient(client.get());
  conn->Init(save.get());
}

void TransportTest::TearDown() {
  // Comes first, so that no handler is left waiting on the condition variable while the server is
  // shut down.
  ReleaseHeld();
  EngineTest::TearDown();  // the engine goes first: transfers in flight are aborted
  conn = nullptr;
  client.reset();
  server.reset();
  save.reset();
  Address::Reset();
  Settings::Clear();
}

std::string TransportTest::PathOf(const Protocol& row) {
  return row.uriType == UriType::Asp ? "/asp/" + row.packetId : "/" + row.packetId;
}

std::string TransportTest::Envelope(int code, const std::string& dataJson, const std::string& message) {
  // Both strings are inserted as they are: dataJson must be valid JSON, and message must need no
  // escaping.
  return R"({"result":{"code":)" + std::to_string(code) + R"(,"message":")" + message + R"(","data":)" + dataJson +
         "}}";
}

void TransportTest::ReplyJson(const std::string& path, std::string body, std::vector<std::string> setCookies,
                              int status) {
  server->Route(path, [body = std::move(body), setCookies = std::move(setCookies), status](const httplib::Request&,
                                                                                          httplib::Response& res) {
    for (const auto& c : setCookies) res.set_header("Set-Cookie", c);
    res.status = status;
    res.set_content(body, "application/json");
  });
}

void TransportTest::HoldReplies(const std::string& path, std::string body) {
  {
    std::lock_guard<std::mutex> lock(holdMutex_);
    // Reset before the route exists, so that an earlier release does not let new requests straight
    // through. The flag is shared by all held paths.
    released_ = false;
  }
  server->Route(path, [this, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(holdMutex_);
    // Waits at most 20 seconds and then answers anyway. The predicate lets a request that arrives
    // after the release pass at once.
    holdWake_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
    res.set_content(body, "application/json");
  });
}

void TransportTest::ReleaseHeld() {
  {
    std::lock_guard<std::mutex> lock(holdMutex_);
    released_ = true;
  }
  holdWake_.notify_all();
}

void TransportTest::StepFramesReal(int n) {
  for (int i = 0; i < n; ++i) {
    engine_->Step(kFrame);
    // The server answers on real time, while the engine's clock advances only by kFrame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool TransportTest::StepUntilReal(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    StepFramesReal(1);
  }
  // One last check, so that a condition met by the final frame still counts.
  return pred();
}

int TransportTest::overlayHolds() const { return HBBehaviour::screenLoading()->refCount(); }

}  // namespace transporttest
