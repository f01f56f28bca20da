/*
 * Holds the UI state of one engine and drives it through the frame. Current finds or creates the
 * context and hooks it into the engine's input and render phases. The input phase clears the
 * per-frame input, runs PerformUpdate, then feeds queued events one by one to the input state and
 * the last event system. PerformUpdate sorts canvases, settles queued layouts and rebuilds draw
 * orders, in that order, because layout can change what is sorted.
 */
#include "engine/gui/GuiContext.h"

#include <algorithm>
#include <unordered_map>

#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"

namespace engine::detail {
namespace {

struct Slot {
  Engine* engine = nullptr;
  std::weak_ptr<GuiContext> context;
};

// Main thread only, like the engine itself.
Slot& LastUsed() {
  static Slot slot;
  return slot;
}

std::unordered_map<Engine*, std::weak_ptr<GuiContext>>& Table() {
  static std::unordered_map<Engine*, std::weak_ptr<GuiContext>> table;
  return table;
}

int Depth(const RectTransform* rt) {
  int d = 0;
  for (const GameObject* g = rt->gameObject()->parent(); g; g = g->parent()) ++d;
  return d;
}

}  // namespace

GuiContext* GuiContext::Current(bool create) {
  Engine* engine = Engine::Find();
  if (!engine) return nullptr;
  Slot& last = LastUsed();
  // The address alone is not enough, since a new engine may get the address of a deleted one; the
  // context must still be alive too.
  if (last.engine == engine) {
    if (auto sp = last.context.lock()) return sp.get();
  }
  auto& table = Table();
  if (auto it = table.find(engine); it != table.end()) {
    if (auto sp = it->second.lock()) {
      last = {engine, sp};
      return sp.get();
    }
    table.erase(it);
  }
  if (!create) return nullptr;
  // Drop entries of engines that are gone.
  std::erase_if(table, [](auto& e) { return e.second.expired(); });
  auto sp = std::make_shared<GuiContext>();
  sp->engine = engine;
  sp->screenWidth = Screen::width();
  sp->screenHeight = Screen::height();
  // A strong reference in the handler would keep the context alive for good, as the destructor is
  // what removes the handler.
  std::weak_ptr<GuiContext> weak = sp;
  sp->screenToken = Screen::resolutionChanged().Add([weak](int w, int h) {
    if (auto c = weak.lock(); c && Engine::Find() == c->engine) Canvas::SetScreenSize(w, h);
  });
  // The systems own the context: it goes when the engine drops its systems.
  engine->AddSystem(FramePhase::Input, [sp](double) { sp->InputPhase(); });
  engine->AddSystem(FramePhase::Render, [sp](double) { sp->PerformUpdate(); });
  table[engine] = sp;
  last = {engine, sp};
  return sp.get();
}

GuiContext::~GuiContext() { Screen::resolutionChanged().Remove(screenToken); }

// A layer name that is not listed sorts like Default, or as 0 when that is absent too: with
// Background, Default, Top an unknown name gives 1.
int GuiContext::SortingLayerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == "Default") return static_cast<int>(i);
  return 0;
}

void GuiContext::SortCanvases() {
  // Cleared before the walk, so that a mark set meanwhile leads to another sort instead of being
  // lost.
  canvasOrderDirty = false;
  sorted.clear();
  for (Canvas* c : canvases) {
    bool root = c->isRootCanvas();
    if (root != c->wasRoot_) {
      c->wasRoot_ = root;
      if (root) c->ApplyScreen();
    }
    if (c->isSortingCanvas()) {
      sorted.push_back(c);
      c->hitTestable_ = c->RaycasterAllowsHits();
    } else if (!c->graphics_.empty()) {
      c->ReleaseGraphics();
    }
  }
  // Layer first, then sortingOrder_, and last the sequence of enabling, which puts the later
  // enabled canvas on top.
  std::stable_sort(sorted.begin(), sorted.end(), [this](const Canvas* a, const Canvas* b) {
    int la = SortingLayerIndex(a->sortingLayerName_), lb = SortingLayerIndex(b->sortingLayerName_);
    if (la != lb) return la < lb;
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->enableSequence_ < b->enableSequence_;
  });
}

void GuiContext::PerformUpdate() {
  if (updating) return;
  updating = true;
  Guarded([&] {
    if (canvasOrderDirty) SortCanvases();

    // Children shown or hidden without any UI component noticing: the groups told of a change
    // to their children since the last look are looked at once a frame.
    if (engine->frameCount() != childrenCheckedFrame) {
      // PerformUpdate runs in both the input and the render phase; the frame number limits this
      // check to the first run.
      childrenCheckedFrame = engine->frameCount();
      std::vector<LayoutGroup*> listed;
      listed.swap(groups);
      // All flags drop before the first check, so a group marked during the checks can be listed
      // again for the next frame.
      for (LayoutGroup* g : listed) g->listed_ = false;
      for (LayoutGroup* g : listed) g->CheckChildren();
    }
    // Rebuilds may mark other roots (a resized rect with its own layout below); a few rounds
    // settle nested layouts within the frame.
    for (int round = 0; round < 8 && !layoutQueue.empty(); ++round) {
      std::vector<Ref<RectTransform>> batch;
      // Marks made while this batch is rebuilt go into the emptied queue and form the next round;
      // after 8 rounds the rest waits for the next update.
      batch.swap(layoutQueue);
      std::vector<std::pair<int, RectTransform*>> roots;
      for (auto& r : batch) {
        if (RectTransform* rt = r.get()) {
          rt->layoutQueued_ = false;
          roots.emplace_back(Depth(rt), rt);
        }
      }
      // Parents go before children, so a child is laid out after the rects above it have been.
      std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (auto& [depth, rt] : roots) {
        if (rt->IsAlive()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
      }
    }

    if (canvasOrderDirty) SortCanvases();

    for (Canvas* c : sorted) {
      if (c->orderDirty_) c->RebuildOrder();
    }
  });
  updating = false;
}

void GuiContext::RefreshHitBoxes() {
  // A stale canvas has its whole list rewritten; after that just the rects listed as changed are
  // refreshed.
  for (Canvas* c : sorted) {
    if (!c->hitBoxesStale_) continue;
    c->hitBoxesStale_ = false;
    for (Graphic* g : c->graphics_)
      if (g) g->UpdateHitBox();
  }
  if (worldChanged.empty()) return;
  std::vector<Ref<RectTransform>> changed;
  changed.swap(worldChanged);
  for (auto& r : changed)
    if (RectTransform* rt = r.get()) rt->changeListed_ = false;
  // What is hidden holds no listed graphic; it is brought up to date when listed again.
  for (auto& r : changed)
    if (RectTransform* rt = r.get(); rt && rt->gameObject() && rt->gameObject()->activeInHierarchy())
      rt->RefreshHitBoxesBelow();
}

void GuiContext::InputPhase() {
  input.BeginFrame();
  PerformUpdate();
  if (queue.empty()) return;
  std::vector<InputEvent> events;
  // Events queued by a handler wait for the next input phase. Layout has just been updated, so
  // handlers work with current positions.
  events.swap(queue);
  for (auto& e : events) {
    input.Apply(e);
    // Looked up per event, because handling one may change which system is last.
    EventSystem* es = eventSystems.empty() ? nullptr : eventSystems.back();
    if (es) Guarded([&] { es->Process(e); });
  }
}

// ---- input state ----

void InputState::BeginFrame() {
  down.reset();
  up.reset();
  buttonDown = {};
  buttonUp = {};
  scrollDelta = {};
  text.clear();
}

void InputState::Reset() {
  BeginFrame();
  held.reset();
  buttonsHeld = {};
}

void InputState::Apply(const InputEvent& e) {
  auto key = static_cast<std::size_t>(e.key);
  auto button = static_cast<std::size_t>(e.button);
  switch (e.type) {
    case InputEvent::Type::KeyDown:
      if (key == 0 || key >= kKeys) return;
      // A repeat for a key already held is not a new press. Press and release within one frame set
      // both down and up.
      if (!held[key]) down[key] = true;
      held[key] = true;
      return;
    case InputEvent::Type::KeyUp:
      if (key == 0 || key >= kKeys) return;
      if (held[key]) up[key] = true;
      held[key] = false;
      return;
    case InputEvent::Type::PointerDown:
      pointerPosition = e.position;
      if (button < 3) {
        // Counted, not flagged: after two presses and one release the button is still held.
        ++buttonsHeld[button];
        buttonDown[button] = true;
      }
      return;
    case InputEvent::Type::PointerUp:
      pointerPosition = e.position;
      if (button < 3) {
        if (buttonsHeld[button] > 0) --buttonsHeld[button];
        buttonUp[button] = true;
      }
      return;
    case InputEvent::Type::PointerMove:
      pointerPosition = e.position;
      return;
    case InputEvent::Type::Scroll:
      pointerPosition = e.position;
      scrollDelta += e.scrollDelta;
      return;
    case InputEvent::Type::Text:
      text += e.text;
      return;
  }
}

}  // namespace engine::detail
