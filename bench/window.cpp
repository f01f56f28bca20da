// The software renderer on a login-like screen at 1280 x 720: a full-screen background picture,
// a logo and two icons, four sliced panels (a card, two fields, a button) and eleven labels in
// English and Korean, under a canvas scaler as the app's screens are.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/window/AppHost.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"

namespace {

using namespace engine;

std::shared_ptr<Texture2D> Picture(int w, int h, bool opaque) {
  auto t = Texture2D::Create(w, h);
  auto px = t->GetRawDataMutable();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = 160;
      const int dx = x - w / 2, dy = y - h / 2;
      p[3] = opaque || dx * dx + dy * dy < (w / 2) * (w / 2) ? 255 : 0;
    }
  }
  return t;
}

std::shared_ptr<Sprite> Panel(Color32 fill) {
  auto t = Texture2D::Create(48, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Rounded corners: transparent outside a radius of 12 at each corner.
      const int cx = x < 12 ? 12 - x : x >= 36 ? x - 35 : 0, cy = y < 12 ? 12 - y : y >= 36 ? y - 35 : 0;
      const bool in = cx * cx + cy * cy <= 144;
      t->SetPixel32(x, y, in ? fill : Color32{0, 0, 0, 0});
    }
  }
  return Sprite::Create(t, {0, 0, 48, 48}, {0.5f, 0.5f}, 100, {16, 16, 16, 16});
}

struct LoginScreen {
  Engine engine;
  std::vector<Text*> labels;
  CanvasGroup* group = nullptr;
  Image* button = nullptr;

  LoginScreen() {
    Debug::SetEcho(false);
    engine.SetAudio(AudioSystem::CreateVirtual());
    Canvas::SetScreenSize(1280, 720);
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    group = root->AddComponent<CanvasGroup>();

    auto* bg = Make("Background", root, {0, 0}, {0, 0}, true)->AddComponent<Image>();
    bg->SetSprite(Sprite::FromTexture(Picture(1024, 576, true)));
    auto* logo = Make("Logo", root, {80, 420}, {256, 256})->AddComponent<Image>();
    logo->SetSprite(Sprite::FromTexture(Picture(128, 128, false)));
    auto icon = Sprite::FromTexture(Picture(64, 64, false));
    for (int i = 0; i < 2; ++i) Make("Icon", root, {1100.0f + i * 80.0f, 630}, {48, 48})->AddComponent<Image>()->SetSprite(icon);

    GameObject* card = Make("Card", root, {420, 120}, {600, 460});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->SetSprite(Panel({250, 250, 250, 235}));
    cardImage->SetType(Image::Type::Sliced);
    auto field = Panel({235, 238, 242, 255});
    for (int i = 0; i < 2; ++i) {
      auto* f = Make("Field", card, {50, 260.0f - i * 90.0f}, {500, 64})->AddComponent<Image>();
      f->SetSprite(field);
      f->SetType(Image::Type::Sliced);
    }
    button = Make("Button", card, {180, 40}, {240, 70})->AddComponent<Image>();
    button->SetSprite(Panel({60, 130, 240, 255}));
    button->SetType(Image::Type::Sliced);

    Label(card, {50, 380}, {500, 60}, 40, "Welcome back!");
    Label(card, {50, 330}, {500, 30}, 20, "다시 오신 것을 환영합니다");
    Label(card, {70, 270}, {460, 44}, 24, "reader@example.com");
    Label(card, {70, 180}, {460, 44}, 24, "••••••••");
    Label(card, {50, 230}, {200, 24}, 16, "Email");
    Label(card, {50, 140}, {200, 24}, 16, "비밀번호");
    Label(card, {190, 55}, {220, 40}, 26, "<b>Log in</b>");
    Label(card, {50, 5}, {500, 28}, 16, "Forgot your password? <color=#3c82f0>Reset it</color>");
    Label(root, {80, 360}, {400, 50}, 32, "Quendle");
    Label(root, {80, 320}, {400, 40}, 20, "책으로 배우는 영어");
    Label(root, {20, 10}, {600, 30}, 14, "Version 1.0.0 (development)");
    Canvas::ForceUpdateCanvases();
  }

  static GameObject* Make(const char* name, GameObject* parent, Vector2 pos, Vector2 size, bool stretch = false) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    rt->SetPivot({0, 0});
    if (stretch) {
      rt->SetRectValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    } else {
      rt->SetRectValues({0, 0}, {0, 0}, pos, size);
    }
    return go;
  }

  void Label(GameObject* parent, Vector2 pos, Vector2 size, int fontSize, const char* text) {
    auto* t = Make("Label", parent, pos, size)->AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetColor({0.1f, 0.1f, 0.15f, 1});
    t->SetText(text);
    labels.push_back(t);
  }
};

// Everything drawn and composited again, from the kept geometry and pixels: what a frame costs
// when the whole screen changed (a screen switch, the first frame after a resize).
void BM_FullRedraw(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  CanvasRenderer r;
  r.Render(fb);
  for (auto _ : state) {
    r.Invalidate();
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
  state.counters["graphics"] = static_cast<double>(r.stats().graphicsListed);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// A renderer that kept nothing: every graphic's geometry and pixels are made, then composited.
void BM_FirstFrame(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  { CanvasRenderer warm; warm.Render(fb); }  // glyphs into the atlas once
  for (auto _ : state) {
    CanvasRenderer r;
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

// Nothing changed since the last frame.
void BM_IdleFrame(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  CanvasRenderer r;
  r.Render(fb);
  const auto composited = r.stats().pixelsComposited;
  for (auto _ : state) benchmark::DoNotOptimize(r.Render(fb).size());
  if (r.stats().pixelsComposited != composited) state.SkipWithError("an idle frame composited pixels");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// A whole idle frame of the app: the engine's step with the host's drawing in it.
void BM_IdleEngineFrame(benchmark::State& state) {
  LoginScreen s;
  AppHost host(s.engine);
  host.Draw();
  for (auto _ : state) {
    host.Frame(1.0 / 60);
    host.Draw();
  }
}
BENCHMARK(BM_IdleEngineFrame)->Unit(benchmark::kMicrosecond);

// Typing into a field: one label changes each frame.
void BM_TypingFrame(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  CanvasRenderer r;
  r.Render(fb);
  Text* field = s.labels[2];
  int n = 0;
  for (auto _ : state) {
    field->SetText(++n % 2 ? "reader@example.co" : "reader@example.com");
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
}
BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMicrosecond);

// A pressed button tints: one sliced panel and its label drawn again.
void BM_ButtonTintFrame(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  CanvasRenderer r;
  r.Render(fb);
  int n = 0;
  for (auto _ : state) {
    s.button->SetColor(++n % 2 ? Color{0.8f, 0.8f, 0.8f, 1} : Color::white());
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
}
BENCHMARK(BM_ButtonTintFrame)->Unit(benchmark::kMicrosecond);

// The whole screen fading (a canvas group's alpha changes each frame).
void BM_FadeFrame(benchmark::State& state) {
  LoginScreen s;
  Framebuffer fb(1280, 720);
  CanvasRenderer r;
  r.Render(fb);
  int n = 0;
  for (auto _ : state) {
    s.group->SetAlpha(0.5f + 0.25f * static_cast<float>(++n % 2));
    benchmark::DoNotOptimize(r.Render(fb).size());
  }
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
