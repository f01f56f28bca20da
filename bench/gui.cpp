// Per-frame cost of the UI core on a screen of about 2,000 objects: one label changes size each
// frame while the pointer moves, so layout work stays within the changed group.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/HorizontalLayoutGroup.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/Input.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"

namespace {

using namespace engine;

// A graphic that reports a preferred width like a one-line text.
class BenchLabel : public Graphic, public ILayoutElement {
 public:
  // Layout is marked so that the row measures the label again, and the vertices so that it is
  // drawn at its new size.
  void SetLength(float w) {
    length_ = w;
    SetLayoutDirty();
    SetVerticesDirty();
  }
  float preferredWidth() const override { return length_; }
  float preferredHeight() const override { return 24; }

 private:
  // Starts at one of the two lengths the benchmarks switch between, so the first change to a label
  // is a real one.
  float length_ = 80;
};

// The cast is unchecked: it holds only for objects made with a RectTransform, as Rect() makes
// them.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Rect(const std::string& name, GameObject* parent) {
  return GameObject::CreateWith<RectTransform>(name, parent);
}

// 20 panels of 20 rows; a row is a background with an icon, a name and a value:
// 1 + 20 * (1 + 1 + 20 * 5) = 2,041 objects.
struct Screen {
  std::unique_ptr<Engine> engine;
  // The name and value labels of the rows, 20 * 20 * 2 = 800. They are plain pointers into the
  // scene, for use only while the engine lives.
  std::vector<BenchLabel*> labels;
  GameObject* root = nullptr;

  Screen() {
    Debug::SetEchoMinimum(LogType::Error);
    engine = std::make_unique<Engine>();
    // The screen size is static, so each Screen sets it again and does not inherit the portrait
    // size that the screen-turn benchmark may leave.
    Canvas::SetScreenSize(1280, 720);
    EventSystem::Ensure();
    root = Rect("Canvas", nullptr);
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    scaler->SetMatchWidthOrHeight(0.5f);
    GameObject* back = Rect("Background", root);
    Rt(back)->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<Graphic>();
    for (int p = 0; p < 20; ++p) {
      GameObject* viewport = Rect("Viewport" + std::to_string(p), back);
      // A grid of 5 columns and 4 rows; p / 5 is a whole-number division. Panel 7 is column 2, row
      // 1: anchors 0.4 to 0.6 and 0.25 to 0.5, a cell of 256 x 180 that the -8 shrinks to 248 x
      // 172.
      Rt(viewport)->SetRectValues({p % 5 * 0.2f, p / 5 * 0.25f}, {p % 5 * 0.2f + 0.2f, p / 5 * 0.25f + 0.25f}, {0, 0},
                                  {-8, -8});
      viewport->AddComponent<RectMask2D>();
      GameObject* content = Rect("Content", viewport);
      Rt(content)->SetRectValues({0, 1}, {1, 1}, {0, 0}, {0, 0});
      // The pivot lies on the anchored edge, so that edge stays in place when the fitter changes
      // the height.
      Rt(content)->SetPivot({0.5f, 1});
      auto* column = content->AddComponent<VerticalLayoutGroup>();
      // Without this the column would share spare height out among the rows. At the labels'
      // preferred height of 24, twenty rows and 19 gaps of 2 come to 518, well over the viewport's
      // 172, so the mask has rows to cut off.
      column->SetChildForceExpandHeight(false);
      column->SetSpacing(2);
      content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
      for (int r = 0; r < 20; ++r) {
        GameObject* row = Rect("Row", content);
        row->AddComponent<Graphic>();
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->SetChildForceExpandWidth(false);
        h->SetChildForceExpandHeight(false);
        h->SetSpacing(4);
        GameObject* icon = Rect("Icon", row);
        // Not added to labels, so the icon keeps its width throughout.
        icon->AddComponent<BenchLabel>()->SetLength(24);
        GameObject* name = Rect("Name", row);
        labels.push_back(name->AddComponent<BenchLabel>());
        GameObject* value = Rect("Value", row);
        labels.push_back(value->AddComponent<BenchLabel>());
        GameObject* badge = Rect("Badge", value);
        // Value has no layout group, so the badge is placed by its anchors at the label's corner
        // and follows it when the width changes.
        Rt(badge)->SetRectValues({1, 1}, {1, 1}, {0, 0}, {12, 12});
        badge->AddComponent<Graphic>();
      }
    }
    // Lets the first full layout happen before a benchmark starts its clock.
    for (int i = 0; i < 3; ++i) engine->Step(1.0 / 60);
  }
};

void BM_FrameWithOneLabelChange(benchmark::State& state) {
  Screen s;
  std::size_t i = 0;
  float x = 10;
  for (auto _ : state) {
    BenchLabel* label = s.labels[i++ % s.labels.size()];
    // Switching between two lengths makes each pass a real change: 80 to 120 on the first visit to
    // a label, back to 80 on the next, 800 passes later.
    label->SetLength(label->preferredWidth() == 80 ? 120 : 80);
    // Runs from 10 in steps of 7 up to 1207, then starts again at 10, so the pointer moves in each
    // frame and stays within the 1280 wide screen.
    x = x > 1200 ? 10 : x + 7;
    Input::QueuePointerMove({x, 300});
    s.engine->Step(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWithOneLabelChange)->Unit(benchmark::kMicrosecond);

void BM_CanvasUpdateAfterOneLabelChange(benchmark::State& state) {
  Screen s;
  std::size_t i = 0;
  for (auto _ : state) {
    BenchLabel* label = s.labels[i++ % s.labels.size()];
    label->SetLength(label->preferredWidth() == 80 ? 120 : 80);
    // Updates the canvases without an engine step, so the result can be set against the whole
    // frame above.
    Canvas::ForceUpdateCanvases();
  }
}
BENCHMARK(BM_CanvasUpdateAfterOneLabelChange)->Unit(benchmark::kMicrosecond);

void BM_HitTestOnARow(benchmark::State& state) {
  Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({40, 700}));
}
BENCHMARK(BM_HitTestOnARow);

// The pointer over the background only: every hit box is looked at.
void BM_HitTestThroughToTheBackground(benchmark::State& state) {
  Screen s;
  // With centred pivots the first viewport ends at x = 252 and the second starts at 260, so 255
  // lies in the gap between them.
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({255, 4}));
}
BENCHMARK(BM_HitTestThroughToTheBackground);

void BM_ScreenTurnFullRelayout(benchmark::State& state) {
  Screen s;
  bool portrait = false;
  for (auto _ : state) {
    // Screen starts in landscape, so the first pass already turns it and no pass sets the size it
    // has.
    portrait = !portrait;
    Canvas::SetScreenSize(portrait ? 720 : 1280, portrait ? 1280 : 720);
    Canvas::ForceUpdateCanvases();
  }
}
BENCHMARK(BM_ScreenTurnFullRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
