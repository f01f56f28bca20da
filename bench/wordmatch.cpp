// A word-match board in play in the shipped lobby scene: 12 cards, the clock label changing
// every frame and two cards in their punch turn. The frame's work without a window (goal: at
// most 0.3 ms) and its redraw by the software renderer (goal: at most 2 ms).
#include "bench/LobbyScene.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/activities/UIWordMatch.h"
#include "engine/gui/Canvas.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Board {
  LobbyScene lobby;
  UIWordMatch* match = nullptr;
  int frame = 0;

  Board() {
    UILobbyMenu* menu = lobby.root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    UIVXBook* page = menu->uiBook.get();
    match = dynamic_cast<UIWordMatch*>(page->uiWordMatch.get());

    auto unit = std::make_shared<BookUnit>();
    unit->id = 1;
    unit->name = "Unit 1";
    BookActiInfo entry;
    entry.id = 12;
    entry.type = BookActiType::VXWM;
    entry.realType = BookActiType::VXWSM;
    unit->activitiList.push_back(entry);
    auto reply = std::make_shared<SC_WordMatchInfo>();
    reply->items.emplace();
    for (int i = 0; i < 9; ++i) {
      ActiWord w;
      w.id = i + 1;
      w.text = "word" + std::to_string(i);
      w.mean = "meaning " + std::to_string(i);
      reply->items->push_back(w);
    }
    match->Open(page, 5000, unit, std::shared_ptr<BookActiInfo>(unit, &unit->activitiList[0]), reply);
    for (int i = 0; i < 6 * 60; ++i) lobby.engine->Step(kFrame);  // count-down over, board in place
  }
  ~Board() {
    lobby.engine.reset();
    UIActiBtnPoolBase::SwitchSceen();
    QNProgress::Clear();
  }

  void Frame() {
    // The clock's text changes each frame, and two cards keep turning.
    match->lbTimer->SetText(UIWordMatch::ClockText(engine::TimeSpan::FromSeconds(++frame)));
    for (int i : {0, 5}) {
      engine::Transform* t = match->uiBoard->cards()[i]->transform();
      if (!engine::Tween::IsTweening(t))
        engine::Tween::PunchRotation(t, {0, 180, 0}, UIWordBoard::kPunchSeconds).SetEase(engine::Ease::Linear);
    }
    lobby.engine->Step(kFrame);
  }
};

void BM_WordMatchFrame(benchmark::State& state) {
  Board b;
  for (auto _ : state) b.Frame();
  state.counters["cards"] = static_cast<double>(b.match->uiBoard->cards().size());
  state.counters["playing"] = b.match->isPlaying();
  state.counters["shown"] = b.match->gameObject()->activeInHierarchy();
}
BENCHMARK(BM_WordMatchFrame)->Unit(benchmark::kMicrosecond);

void BM_WordMatchRedraw(benchmark::State& state) {
  Board b;
  engine::Framebuffer fb(1280, 720);
  engine::CanvasRenderer r;
  r.Render(fb);
  for (auto _ : state) {
    b.Frame();
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
}
BENCHMARK(BM_WordMatchRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
