// A shelf of 200 books in the shipped lobby scene, scrolled a little every frame: the frame's
// work (layout, routines, canvas) without a window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/LobbyScene.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/ScrollRect.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "account/UIRegister.h"
#include "account/UISetting.h"
#include "account/UIWithdrawal.h"
#include "account/UIKakaoCalenderEvent.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UIQNBookCover.h"
#include "net/packets/LibraryPackets.h"

namespace {

struct Shelf : LobbyScene {
  UILobbyMenu* menu = nullptr;
  engine::ScrollRect* scroll = nullptr;

  // withPopups false: the settings, register, withdrawal, tutorial and Kakao event popups the
  // lobby makes (with the terms and sign-up pages of the two linking screens) are removed, to
  // compare the frame with them present and closed against the frame without.
  explicit Shelf(int books, bool withPopups = true) {
    menu = root->GetComponentInChildren<UILobbyMenu>(true);
    scroll = menu->gameObject()->GetComponentInChildren<engine::ScrollRect>(true);
    SC_QNBookList reply;
    for (int i = 0; i < books; ++i) {
      QNBookCover c;
      c.courseId = 1000 + i;
      c.name = "Book number " + std::to_string(i);
      c.resUri = "https://127.0.0.1:9/none/" + std::to_string(i) + ".zip";
      c.hasFile = true;
      reply.bookCovers.push_back(c);
    }
    if (!withPopups) {
      UILobby* lobby = root->GetComponent<UILobby>();
      std::vector<engine::Component*> popups = {lobby->uiSetting.get(), lobby->uiRegister.get(), lobby->uiWithdraw.get(),
                                                menu->uiTutorial.get(), menu->uiKakaoEvent.get()};
      for (UILinkAccount* screen : {static_cast<UILinkAccount*>(lobby->uiSetting.get()),
                                    static_cast<UILinkAccount*>(lobby->uiRegister.get())})
        if (screen) popups.insert(popups.end(), {screen->uiTerms.get(), screen->uiJoinPage.get()});
      for (engine::Component* popup : popups)
        if (popup) engine::DestroyImmediate(popup->gameObject());
    }
    menu->SetData(nullptr, reply);
    for (int i = 0; i < 5; ++i) engine->Step(1.0 / 60);
    // A first run opens the tutorial over the shelf once the start-up queue reaches it; the
    // frame measured is the shelf's, so it is closed.
    for (int i = 0; i < 600 && menu->isRunningActions(); ++i) {
      if (UIMainTutorial* tutorial = menu->uiTutorial.get(); tutorial && tutorial->gameObject()->activeSelf())
        tutorial->Close();
      engine->Step(1.0 / 60);
    }
  }
};

// range(0): books; range(1): 1 with the lobby's popups present and closed, 0 without them.
void BM_ShelfScrollFrame(benchmark::State& state) {
  Shelf shelf(static_cast<int>(state.range(0)), state.range(1) != 0);
  float pos = 0;
  float dir = 0.005f;
  for (auto _ : state) {
    pos += dir;
    if (pos > 1 || pos < 0) dir = -dir;
    shelf.scroll->SetHorizontalNormalizedPosition(pos);
    shelf.engine->Step(1.0 / 60);
  }
  state.counters["tiles"] = static_cast<double>(shelf.menu->uiBookCoverList().size());
  int shown = 0;
  for (const auto& cover : shelf.menu->uiBookCoverList()) shown += cover && cover->gameObject()->activeInHierarchy();
  state.counters["shown"] = shown;
}
BENCHMARK(BM_ShelfScrollFrame)->Args({200, 1})->Args({200, 0})->Unit(benchmark::kMicrosecond);

// Opening the settings (their values set from the record, the push label written) and the frame
// that shows them; each round closes them again outside the timing.
void BM_OpenSettings(benchmark::State& state) {
  Shelf shelf(200);
  UILobby* lobby = engine::GameObject::FindInScenes("Lobby")->GetComponent<UILobby>();
  UISetting* setting = lobby->uiSetting.get();
  for (auto _ : state) {
    setting->Open();
    shelf.engine->Step(1.0 / 60);
    state.PauseTiming();
    setting->gameObject()->SetActive(false);
    UIPopup::ClearPopup();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
