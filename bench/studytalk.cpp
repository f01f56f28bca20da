// The course board, headless at 720 x 1280: the frame's work while a board of 500 rows (a first
// page and 49 pulled-down pages) scrolls steadily (goal: at most 0.5 ms; for comparison, the same
// under a moving pointer, whose hit tests bring the moved rows' boxes up to date), placing one
// more older page of 10 into it with its layout (goal: at most 5 ms), and opening the board
// against the development backend until its first page is laid out (goal: at most 10 frames,
// counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Model.h"
#include "app/Settings.h"
#include "bench/LobbyScene.h"
#include "devserver/Server.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Input.h"
#include "engine/gui/RectTransform.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/CommunityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "ui/Utils.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPageSize = UIStudyTalk::LoadPageSize;
constexpr int kPulledPages = 49;

std::vector<StudyTalkData> Page(int newestSeq) {
  std::vector<StudyTalkData> rows;
  for (int i = 0; i < kPageSize; ++i) {
    StudyTalkData d;
    d.boardSeq = newestSeq - i;
    d.isMine = d.boardSeq % 3 == 0;
    d.userName = "Reader " + std::to_string(d.boardSeq % 7);
    d.state = d.boardSeq % 2 ? ProfileState::Def_man : ProfileState::Def_woman;
    d.contents = "Post " + std::to_string(d.boardSeq) + ": we read the chapter about the hen and the wheat today";
    if (d.boardSeq % 4 == 0) d.contents += " see www.example.com/page" + std::to_string(d.boardSeq);
    d.urls = Utils::ExtraLinks(d.contents);
    d.empathyCount = d.boardSeq % 5 == 0 ? 2 : 0;
    rows.push_back(std::move(d));
  }
  return rows;
}

struct Board : LobbyScene {
  UIStudyTalk* board = nullptr;
  int oldest = 0;

  Board() {
    UILobbyMenu* menu = root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    board = menu->uiStudyTalk.get();
    // Without a connection the opening asks for nothing; the pages are placed as their replies
    // would place them.
    board->Open(101);
    int newest = 1 + kPageSize * (kPulledPages + 1);
    std::vector<StudyTalkData> first = Page(newest);
    board->PlacePage(first, false);
    for (int p = 0; p < kPulledPages; ++p) {
      newest -= kPageSize;
      std::vector<StudyTalkData> older = Page(newest);
      board->PlacePage(older, true);
    }
    oldest = newest - kPageSize + 1;
    for (int i = 0; i < 30; ++i) engine->Step(kFrame);
  }
  ~Board() { engine::Screen::Reset(); }

  engine::RectTransform* content() const { return board->itemParent->GetComponent<engine::RectTransform>(); }
};

// Steady scrolling; under the pointer each frame also hit-tests it, which first brings the hit
// boxes of everything the scroll moved up to date.
void ScrollFrames(benchmark::State& state, bool underThePointer) {
  Board b;
  engine::RectTransform* content = b.content();
  const float range = content->rect().height - b.board->viewportRect->rect().height;
  float y = 0;
  for (auto _ : state) {
    y += 12;
    if (y > range) y = 0;
    engine::Vector3 p = content->localPosition();
    content->SetLocalPosition({p.x, y, p.z});
    if (underThePointer) engine::Input::QueuePointerMove({360, 640});
    b.engine->Step(kFrame);
  }
  state.counters["rows"] = static_cast<double>(b.board->outItems().size());
}

void BM_BoardScrollFrame(benchmark::State& state) { ScrollFrames(state, false); }
BENCHMARK(BM_BoardScrollFrame)->Unit(benchmark::kMicrosecond);

// No goal: for comparison.
void BM_BoardScrollFrameUnderThePointer(benchmark::State& state) { ScrollFrames(state, true); }
BENCHMARK(BM_BoardScrollFrameUnderThePointer)->Unit(benchmark::kMicrosecond);

void BM_BoardPlaceOlderPage(benchmark::State& state) {
  Board b;
  int newest = b.oldest - 1;
  for (auto _ : state) {
    std::vector<StudyTalkData> page = Page(newest);
    b.board->PlacePage(page, true);
    engine::Canvas::ForceUpdateCanvases();
    state.PauseTiming();
    // Back to 500 rows for the next round.
    for (int i = 0; i < kPageSize; ++i) b.board->ReturnItem(b.board->outItems().front().get());
    b.engine->Step(kFrame);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(b.board->outItems().size());
}
BENCHMARK(BM_BoardPlaceOlderPage)->Unit(benchmark::kMillisecond);

// The whole road: the profile, the first page and its layout, against the backend on loopback,
// frames paced at 60 a second.
void BM_BoardOpenToFirstPage(benchmark::State& state) {
  engine::testing::TempFolder folder("quendle-bench-studytalk");
  Settings::Clear();
  Settings::LoadDefaults();
  devserver::Server::Options options;
  options.dataFolder = folder.path();
  options.tokenKey = Settings::Get("secret.tokenSigningKey");
  options.passwordIterations = 1000;
  devserver::Server server(options);
  server.Start(0);
  Settings::Set("dev.port", std::to_string(server.port()));
  engine::WebClient::Get().SetCaBundle(server.caFile());
  Address::Reset();
  server.backend().community().Seed(101, 40, 0, 0);
  {
    LobbyScene scene;
    Model* model = engine::GameObject::Create("Model")->AddComponent<Model>();
    SC_Login login;
    login.uid = server.accounts().AddEmailAccount("bench@example.com", "password1", 1);
    model->SetUser(login);
    model->gsconn()->MakeAccessToken();
    UILobbyMenu* menu = scene.root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    UIStudyTalk* board = menu->uiStudyTalk.get();
    auto step = [&] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
      scene.engine->Step(kFrame);
      std::this_thread::sleep_until(until);
    };
    engine::Ref<PacketWaiter> waiter = model->gsconn()->Send(std::make_shared<CS_SetProfile>(ProfileState::Def_man, "", "Bench"));
    for (int i = 0; i < 600 && waiter && waiter->bWait; ++i) step();

    int frames = 0;
    for (auto _ : state) {
      board->Open(101);
      frames = 0;
      while ((!board->loaded() || board->isBusy() || board->outItems().empty()) && frames < 600) {
        step();
        ++frames;
      }
      state.PauseTiming();
      state.counters["frames"] = frames;
      state.counters["rows"] = static_cast<double>(board->outItems().size());
      board->Close();
      step();
      state.ResumeTiming();
    }
  }
  engine::Screen::Reset();
  server.Stop();
  engine::WebClient::Get().SetCaBundle({});
  Settings::Clear();
}
BENCHMARK(BM_BoardOpenToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
