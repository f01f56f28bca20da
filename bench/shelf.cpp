// A shelf of 200 books in the shipped lobby scene, scrolled a little every frame: the frame's
// work (layout, routines, canvas) without a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/LobbyScene.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/ScrollRect.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "net/packets/LibraryPackets.h"

namespace {

struct Shelf : LobbyScene {
  UILobbyMenu* menu = nullptr;
  engine::ScrollRect* scroll = nullptr;

  explicit Shelf(int books) {
    menu = root->GetComponentInChildren<UILobbyMenu>(true);
    scroll = root->GetComponentInChildren<engine::ScrollRect>(true);
    SC_QNBookList reply;
    for (int i = 0; i < books; ++i) {
      QNBookCover c;
      c.courseId = 1000 + i;
      c.name = "Book number " + std::to_string(i);
      c.resUri = "https://127.0.0.1:9/none/" + std::to_string(i) + ".zip";
      c.hasFile = true;
      reply.bookCovers.push_back(c);
    }
    menu->SetData(nullptr, reply);
    for (int i = 0; i < 5; ++i) engine->Step(1.0 / 60);
  }
};

void BM_ShelfScrollFrame(benchmark::State& state) {
  Shelf shelf(static_cast<int>(state.range(0)));
  float pos = 0;
  float dir = 0.005f;
  for (auto _ : state) {
    pos += dir;
    if (pos > 1 || pos < 0) dir = -dir;
    shelf.scroll->SetHorizontalNormalizedPosition(pos);
    shelf.engine->Step(1.0 / 60);
  }
  state.counters["tiles"] = static_cast<double>(shelf.menu->uiBookCoverList().size());
}
BENCHMARK(BM_ShelfScrollFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
