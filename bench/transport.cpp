// 100 requests queued at once against a loopback HTTPS server: how many frames until every
// waiter has its reply, and how many connections the transport opened. One request starts per
// frame, so 100 frames is the floor; what lies above it is the server's own time.
//
// The argument is the real time each frame lasts beyond its own work, in microseconds (the rest
// of a frame on a device). Frames are not stepped back to back: the time-out counts frame time,
// and 900 frames that take no real time would time requests out in a few milliseconds.
//
// One request warms the connection first, as the start-up requests do in the app;
// "connections" counts those opened during the measured rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "tests/support/HttpsServer.h"

namespace {

constexpr int kRequests = 100;

std::shared_ptr<ReqPacket> Request(int i) {
  switch (i % 4) {
    case 0: return std::make_shared<CS_ServerCheck>();
    case 1: return std::make_shared<CS_GetRoomInfo>();
    case 2: return std::make_shared<CS_Logout>();
    default: {
      auto r = std::make_shared<CS_GetCharList>();
      r->language = "ko";
      return r;
    }
  }
}

void BM_HundredQueuedRequests(benchmark::State& state) {
  const auto rest = std::chrono::microseconds(state.range(0));
  engine::Debug::SetEchoMinimum(engine::LogType::Error);
  engine::testing::TempFolder certs("quendle-bench-transport");
  testsupport::HttpsServer server(certs.path());
  const std::string ok = R"({"result":{"code":0,"message":"","data":{}}})";
  for (const char* path : {"/ZDConfig/quendle_info", "/ZDContents/getRoomInfo", "/ZDUsers/logout", "/ZDUsers/getCharList"})
    server.ReplyText(path, 200, ok, "application/json");
  Settings::Clear();
  Settings::Set("dev.port", std::to_string(server.port()));
  Address::Reset();
  Address::Init();

  engine::WebClient client;
  client.SetCaBundle(server.certificates().caCert);
  engine::Engine eng;
  eng.AddSystem(engine::FramePhase::Web, [&client](double) { client.Poll(); });
  engine::GameObject* go = engine::GameObject::Create("GSConn");
  engine::DontDestroyOnLoad(go);
  auto* conn = go->AddComponent<GSConn>();
  conn->SetWebClient(&client);
  conn->Init(nullptr);

  auto run = [&](std::vector<engine::Ref<PacketWaiter>>& waiters) {
    int n = 0;
    auto pending = [&] {
      for (auto& w : waiters)
        if (w->bWait) return true;
      return false;
    };
    while (pending() && n < 10000) {
      eng.Step(1.0 / 60.0);
      ++n;
      std::this_thread::sleep_for(rest);
    }
    return n;
  };
  const std::size_t beforeWarm = server.acceptedConnections();
  {
    std::vector<engine::Ref<PacketWaiter>> warm{conn->Send(Request(0))};
    run(warm);
    warm[0]->GetPacket<ResPacket>();
  }

  double frames = 0;
  double worstFrames = 0;
  std::size_t connectionsBefore = server.acceptedConnections();
  for (auto _ : state) {
    std::vector<engine::Ref<PacketWaiter>> waiters;
    for (int i = 0; i < kRequests; ++i) waiters.push_back(conn->Send(Request(i)));
    const int n = run(waiters);
    for (auto& w : waiters)
      if (w->bWait || w->isError()) state.SkipWithError("a request did not complete");
    for (auto& w : waiters) w->GetPacket<ResPacket>();
    frames += n;
    if (n > worstFrames) worstFrames = n;
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["worst_frames"] = worstFrames;
  state.counters["connections"] =
      benchmark::Counter(static_cast<double>(server.acceptedConnections() - connectionsBefore));
  state.counters["warmup_connections"] = static_cast<double>(connectionsBefore - beforeWarm);
  state.counters["requests"] = benchmark::Counter(static_cast<double>(kRequests), benchmark::Counter::kIsIterationInvariant);
  Address::Reset();
  Settings::Clear();
}

BENCHMARK(BM_HundredQueuedRequests)->Arg(1000)->Arg(4000)->Arg(16667)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
