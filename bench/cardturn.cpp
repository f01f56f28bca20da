// A picture-narration card in its turn in the shipped lobby scene: the card with its picture,
// sentence and translation turning about its vertical axis, a new turn started whenever one
// ends. Its redraw by the software renderer at 1280 x 720 (goal: at most 2 ms per frame).
#include "bench/LobbyScene.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/activities/UIPictureNarration.h"
#include "engine/gui/PngWriter.h"
#include "engine/testing/Files.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/Address.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"

namespace {

// Builds a picture-narration card from a generated PNG and a four-sentence reply, then times
// frames that each step the engine and redraw the canvas. TurningCard owns the book folder and the
// lobby scene; it writes the picture and points the static Address::bookdataDir at the folder
// before it opens the activity. Each timed pass asks for a new turn if none is running, steps,
// then renders. The destructor clears the static state that the setup touched.
constexpr double kFrame = 1.0 / 60;
// Names the folder under the book data and goes to Open as well; the two must agree for the
// sentences' relative picture path to lead to the file.
constexpr int kCourse = 5000;

struct TurningCard {
  // Declared before lobby, so it is destroyed after it and the folder object outlives the scene.
  engine::testing::TempFolder data{"quendle-bench-cards"};
  LobbyScene lobby;
  UIPictureNarration* narration = nullptr;

  TurningCard() {
    Address::bookdataDir = data.path().string();
    std::filesystem::create_directories(data.path() / std::to_string(kCourse) / "images");
    std::vector<std::uint8_t> pixels(640 * 400 * 4);
    // The bytes wrap at 256, so the pattern repeats every 64 pixels. The fourth channel varies too
    // (21 in the first pixel, 49 in the second), so the picture is not uniformly opaque.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> png = engine::EncodePng(pixels.data(), 640, 400, 4, "picture");
    engine::testing::WriteBytes((data.path() / std::to_string(kCourse) / "images/p.png").string(),
                                std::string(reinterpret_cast<const char*>(png.data()), png.size()));

    UILobbyMenu* menu = lobby.root->GetComponentInChildren<UILobbyMenu>(true);
    menu->SetData(nullptr, SC_QNBookList());
    UIVXBook* page = menu->uiBook.get();
    narration = dynamic_cast<UIPictureNarration*>(page->uiPictureNarration.get());

    auto unit = std::make_shared<BookUnit>();
    unit->id = 3;
    unit->name = "Unit 3";
    BookActiInfo entry;
    entry.id = 33;
    entry.type = entry.realType = BookActiType::VXPN;
    unit->activitiList.push_back(entry);
    auto reply = std::make_shared<SC_PictureNarrationInfo>();
    reply->soundName = "sounds/unit3.ogg";
    // The list is optional in the reply and must exist before the loop pushes into it.
    reply->sentenceList.emplace();
    for (int i = 0; i < 4; ++i) {
      ASTranslation s;
      s.id = i + 1;
      s.text = "Pip bakes bread in the oven, sentence " + std::to_string(i) + ".";
      s.translation = "핍은 오븐에 빵을 굽는다.";
      s.startTime = static_cast<float>(i);
      s.endTime = static_cast<float>(i + 1);
      s.imgName = "images/p.png";
      reply->sentenceList->push_back(s);
    }
    // The entry pointer shares ownership of the unit and points into its vector, so activitiList
    // must not grow once this is made.
    narration->Open(page, kCourse, unit, std::shared_ptr<BookActiInfo>(unit, &unit->activitiList[0]), reply);
    for (int i = 0; i < 30; ++i) lobby.engine->Step(kFrame);  // the picture is in
  }
  ~TurningCard() {
    lobby.engine.reset();
    UIActiBtnPoolBase::SwitchSceen();
    QNProgress::Clear();
    Address::bookdataDir.clear();
  }

  void Frame() {
    if (!narration->isRotation()) narration->OnButton_btnCard();
    lobby.engine->Step(kFrame);
  }
};

void BM_CardTurnRedraw(benchmark::State& state) {
  TurningCard c;
  engine::Framebuffer fb(1280, 720);
  engine::CanvasRenderer r;
  // One draw before the loop keeps the cost of the first render out of the timing.
  r.Render(fb);
  for (auto _ : state) {
    c.Frame();
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
  // These show that the timed frames had something to draw: a 0 in "shown" or "picture" means the
  // card or its picture was not active at the end.
  state.counters["turning"] = c.narration->isRotation();
  state.counters["shown"] = c.narration->gameObject()->activeInHierarchy();
  state.counters["picture"] = c.narration->imgSentence->gameObject()->activeInHierarchy();
}
BENCHMARK(BM_CardTurnRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
