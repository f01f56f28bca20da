// The role play from the shipped book page, without a window: a frame of the second run of a
// 60-line dialogue, its bubbles lent again from the pool (goal: at most 0.3 ms of engine step).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/LobbyScene.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/activities/UIRolePlaying.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualMicrophone.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "ui/TutorialPager.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLines = 60;

std::shared_ptr<SC_RolePlaying> Dialogue() {
  std::string lines;
  for (int i = 0; i < kLines; ++i) {
    const char* part = i % 3 == 0 ? "Pip" : i % 3 == 1 ? "Cat" : "Duck";
    lines += std::string(i ? "," : "") + R"({"idx":)" + std::to_string(i + 1) + R"(,"part":")" + part +
             R"(","text":"Line number )" + std::to_string(i + 1) +
             R"( of the long dialogue.","startTime":"0","endTime":"250","imageName":"","soundFile":"","modifyDate":"","partImageName":""})";
  }
  return std::make_shared<SC_RolePlaying>(R"({"result":{"code":1000,"message":"","data":[)" + lines + "]}}");
}

void BM_RolePlaySecondRunFrame(benchmark::State& state) {
  LobbyScene lobby;
  // No microphone: the learner's lines pass by their time, so runs go on without taps.
  lobby.engine->audio().virtualMicrophone()->SetDevices({});
  UILobbyMenu* menu = lobby.root->GetComponentInChildren<UILobbyMenu>(true);
  menu->SetData(nullptr, SC_QNBookList());
  UIVXBook* page = menu->uiBook.get();
  page->SetData();
  auto book = std::make_shared<BookInfo>();
  book->courseId = 5000;
  BookUnit unit;
  unit.bookId = book->courseId;
  unit.id = 4;
  BookActiInfo e;
  e.id = 44;
  e.type = e.realType = BookActiType::VXRP;
  unit.activitiList.push_back(e);
  book->unitList.push_back(unit);
  auto unitRef = std::shared_ptr<BookUnit>(book, &book->unitList[0]);
  auto entry = std::shared_ptr<BookActiInfo>(unitRef, &unitRef->activitiList[0]);

  auto* rp = dynamic_cast<UIRolePlaying*>(page->uiRolePlaying.get());
  if (!rp) {
    state.SkipWithError("the book page has no role play");
    return;
  }
  // Without a book page the run needs no backend: its end panel shows at once.
  rp->Open(nullptr, book->courseId, unitRef, entry, Dialogue());
  if (rp->uiTutorial) rp->uiTutorial->Close();
  while (rp->isRunning()) lobby.engine->Step(kFrame);
  const int made = rp->itemPool()->instances();
  rp->Replay("");
  for (auto _ : state) {
    if (!rp->isRunning()) {
      state.PauseTiming();
      rp->Replay("");
      state.ResumeTiming();
    }
    lobby.engine->Step(kFrame);
  }
  state.counters["bubbles made again"] = rp->itemPool()->instances() - made;
  rp->Close();
  lobby.engine.reset();
  UIActiBtnPoolBase::SwitchSceen();
  QNProgress::Clear();
}
BENCHMARK(BM_RolePlaySecondRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
