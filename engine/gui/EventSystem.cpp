/*
 * Turns raw input events into handler calls on GUI objects. Process picks a routine by event type;
 * pointer events work on a state kept per pointer id, which holds the position, press, drag and
 * hover between events, while keys and text go to the selected object. Raycast walks the sorted
 * canvases from the top down to find the target, and HandleEnterExit keeps the hover chain in step
 * with it. Handlers may destroy objects or change the selection, so targets are held in Ref and
 * read again after calls. The enabled systems form a list in the GuiContext, whose last entry is
 * the current one.
 */
#include "engine/gui/EventSystem.h"

#include <algorithm>

#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiContext.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/FieldList.h"

namespace engine {

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
  auto* ctx = detail::GuiContext::Current(false);
  return ctx && !ctx->eventSystems.empty() ? ctx->eventSystems.back() : nullptr;
}

EventSystem* EventSystem::Ensure() {
  if (EventSystem* es = current()) return es;
  GameObject* go = GameObject::Create("EventSystem");
  // Lets the created system outlive scene loads, so callers of Ensure don't lose it with the
  // scene.
  DontDestroyOnLoad(go);
  return go->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  if (auto* ctx = detail::GuiContext::Current()) {
    // Removing first keeps the list free of duplicates and moves this system to the end, which
    // makes it the current one.
    std::erase(ctx->eventSystems, this);
    ctx->eventSystems.push_back(this);
  }
}

void EventSystem::OnDisable() {
  if (auto* ctx = detail::GuiContext::Current(false)) std::erase(ctx->eventSystems, this);
  // Presses in progress end without clicks; hovered objects are left.
  for (auto& [id, p] : pointers_) {
    if (p.pressed) {
      ExecuteEvents::Execute<IPointerUpHandler>(p.data.pointerPress.get(), p.data, &IPointerUpHandler::OnPointerUp);
      if (p.data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.data.pointerDrag.get(), p.data, &IEndDragHandler::OnEndDrag);
    }
    // Leaving to no target sends an exit to the objects still hovered.
    HandleEnterExit(p.data, nullptr);
  }
  // The press state goes too, so a release that arrives later is handled as a plain move.
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // An OnSelect or OnDeselect handler that changes the selection would nest inside this change and
  // mix up the order of the calls, so such a call is refused.
  if (selecting_) {
    Debug::LogError("SetSelectedGameObject was called while a selection change is under way; ignored");
    return;
  }
  if (go == selected_.get()) return;
  selecting_ = true;
  BaseEventData data;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), data, &IDeselectHandler::OnDeselect);
  // Set between the two calls: OnDeselect still sees the old selection, OnSelect the new one.
  selected_ = go;
  data.selectedObject = go;
  ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

// ---- hit tests ----

// Every graphic under the point that takes input, topmost first (canvas order, then later in the
// tree); onHit returns true to stop.
template <class OnHit>
void EventSystem::ForEachHit(Vector2 point, OnHit&& onHit) {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  // Pending updates come first, then the boxes; the loop below relies on both the canvas order and
  // the boxes being current.
  ctx->PerformUpdate();
  ctx->RefreshHitBoxes();
  for (std::size_t ci = ctx->sorted.size(); ci-- > 0;) {
    Canvas* c = ctx->sorted[ci];
    if (!c->hitTestable_) continue;
    const float* hb = c->hitBoxes_.data();
    for (std::size_t i = c->graphics_.size(); i-- > 0;) {
      // Four floats per graphic, in the order of graphics_: left, low y, right, high y.
      const float* b = hb + i * 4;
      // The upper edges are excluded, so with boxes 0 to 100 and 100 to 200 a point at x = 100
      // falls in the second alone. This cheap test spares most graphics the Raycast call.
      if (!(point.x >= b[0] && point.x < b[2] && point.y >= b[1] && point.y < b[3])) continue;
      Graphic* g = c->graphics_[i];
      if (!g || !g->Raycast(point)) continue;
      RaycastResult r;
      r.gameObject = g->gameObject();
      r.graphic = g;
      r.screenPosition = point;
      r.depth = static_cast<int>(i);
      r.sortingLayer = ctx->SortingLayerIndex(c->sortingLayerName());
      r.sortingOrder = c->sortingOrder();
      r.canvasRenderOrder = static_cast<int>(ci);
      if (onHit(std::move(r))) return;
    }
  }
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) {
  results.clear();
  ForEachHit(point, [&](RaycastResult&& r) {
    results.push_back(std::move(r));
    return false;
  });
}

RaycastResult EventSystem::Raycast(Vector2 point) {
  RaycastResult first;
  ForEachHit(point, [&](RaycastResult&& r) {
    first = std::move(r);
    return true;
  });
  return first;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---- routing ----

EventSystem::PointerState& EventSystem::Pointer(int id) {
  // The first event of an id creates its state here, so lookups by the const getters can fail
  // until then.
  PointerState& p = pointers_[id];
  p.data.pointerId = id;
  return p;
}

void EventSystem::Process(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PointerMove: ProcessMove(Pointer(e.pointerId), e.position); return;
    case InputEvent::Type::PointerDown: ProcessDown(Pointer(e.pointerId), e); return;
    case InputEvent::Type::PointerUp: ProcessUp(Pointer(e.pointerId), e); return;
    case InputEvent::Type::Scroll: ProcessScroll(Pointer(e.pointerId), e); return;
    case InputEvent::Type::KeyDown: ProcessKey(e); return;
    case InputEvent::Type::Text: ProcessText(e); return;
    case InputEvent::Type::KeyUp: return;
  }
}

void EventSystem::ProcessMove(PointerState& p, Vector2 position) {
  PointerEventData& d = p.data;
  // The first event has no earlier position, so it must not report a jump from the origin.
  d.delta = p.seen ? position - d.position : Vector2{};
  d.position = position;
  p.seen = true;
  d.pointerCurrentRaycast = Raycast(position);
  HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get());
  ProcessDrag(p);
}

void EventSystem::ProcessDrag(PointerState& p) {
  PointerEventData& d = p.data;
  if (!p.pressed || !d.pointerDrag) return;
  if (!d.dragging) {
    Vector2 moved = d.position - d.pressPosition;
    float threshold = static_cast<float>(dragThreshold_);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 against
    // 100 and starts the drag, while (6, 7) gives 85 and waits.
    if (d.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
    // A drag is never a click; a press taken by another object than the drag is released.
    d.eligibleForClick = false;
    // Dragging a button inside a scroll view is such a case: the button gets its pointer up now,
    // the view takes over. If one object handles both, it stays pressed until the real release.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // pointerDrag is tested again because OnBeginDrag may have destroyed the object.
  if (d.dragging && d.IsPointerMoving() && d.pointerDrag)
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

void EventSystem::ProcessDown(PointerState& p, const InputEvent& e) {
  PointerEventData& d = p.data;
  if (p.pressed) {
    // A second button while one is held only moves the pointer.
    if (e.position != d.position) ProcessMove(p, e.position);
    return;
  }
  d.delta = p.seen ? e.position - d.position : Vector2{};
  d.position = e.position;
  p.seen = true;
  d.button = e.button;
  d.pointerCurrentRaycast = Raycast(e.position);
  GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
  HandleEnterExit(d, hit);

  d.Reset();
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  // The drag threshold is measured from here, not from the last move.
  d.pressPosition = e.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  p.pressed = true;

  // Runs before the pointer down handlers, so one that selects its own object is not undone by
  // this.
  DeselectIfSelectionChanged(hit);
  hit = d.pointerCurrentRaycast.gameObject.get();  // a handler may have destroyed it
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
  hit = d.pointerCurrentRaycast.gameObject.get();
  // An object that handles clicks but not presses still has to become pointerPress, or ProcessUp
  // would never send it a click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

  double now = Time::unscaledTime();
  // Repeated presses on the same object within the interval count up 1, 2, 3. Unscaled time keeps
  // this independent of the game's time scale.
  if (pressed && pressed == d.lastPress.get() && now - d.clickTime < kMultiClickInterval)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  // Often an ancestor of the pressed object; null means that this press cannot turn into a drag.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (d.pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), d,
                                                           &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessUp(PointerState& p, const InputEvent& e) {
  PointerEventData& d = p.data;
  if (!p.pressed) {
    // A release without a known press only updates position and hover.
    ProcessMove(p, e.position);
    return;
  }
  // A release at a new position goes through a move first, so it can still start a drag and with
  // that cancel the click.
  if (!p.seen || e.position != d.position)
    ProcessMove(p, e.position);
  else
    d.pointerCurrentRaycast = Raycast(e.position);
  d.delta = {};
  d.button = e.button;

  ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
  GameObject* over = d.pointerCurrentRaycast.gameObject.get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The click needs the release to resolve to the same handler as the press; sliding off a button
  // before letting go gives no click.
  if (d.pointerPress && d.pointerPress.get() == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress.get(), d, &IPointerClickHandler::OnPointerClick);
  } else if (d.pointerDrag && d.dragging) {
    // The drop target hears of the drop before the dragged object gets OnEndDrag, while
    // pointerDrag is still set.
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(d.pointerCurrentRaycast.gameObject.get(), d,
                                                  &IDropHandler::OnDrop);
  }
  d.eligibleForClick = false;
  // After a drag that released the press this is null, so the next press starts counting at 1
  // again.
  d.lastPress = d.pointerPress;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (d.pointerDrag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  d.pointerDrag = nullptr;
  p.pressed = false;
  // A lifted finger is no longer over anything; the mouse stays where it is.
  if (d.pointerId >= 0) HandleEnterExit(d, nullptr);
}

void EventSystem::ProcessScroll(PointerState& p, const InputEvent& e) {
  PointerEventData& d = p.data;
  // Brings the raycast up to date, so the scroll goes to what is under the pointer now.
  if (!p.seen || e.position != d.position) ProcessMove(p, e.position);
  d.scrollDelta = e.scrollDelta;
  d.Reset();
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get(), d,
                                                  &IScrollHandler::OnScroll);
  // Cleared so that later events of this pointer don't carry an old scroll amount.
  d.scrollDelta = {};
}

void EventSystem::ProcessKey(const InputEvent& e) {
  GameObject* sel = selected_.get();
  if (!sel || !sel->activeInHierarchy()) return;
  KeyEventData kd;
  kd.key = e.key;
  kd.selectedObject = sel;
  ExecuteEvents::Execute<IKeyDownHandler>(sel, kd, &IKeyDownHandler::OnKeyDown);
  if (kd.used) return;
  // The key handler may have moved the selection; submit or cancel then goes to the object
  // selected now.
  sel = selected_.get();
  BaseEventData data;
  data.selectedObject = sel;
  if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter)
    ExecuteEvents::Execute<ISubmitHandler>(sel, data, &ISubmitHandler::OnSubmit);
  else if (e.key == KeyCode::Escape)
    ExecuteEvents::Execute<ICancelHandler>(sel, data, &ICancelHandler::OnCancel);
}

void EventSystem::ProcessText(const InputEvent& e) {
  GameObject* sel = selected_.get();
  if (!sel || !sel->activeInHierarchy() || e.text.empty()) return;
  TextInputEventData td;
  td.text = e.text;
  td.selectedObject = sel;
  ExecuteEvents::Execute<ITextInputHandler>(sel, td, &ITextInputHandler::OnTextInput);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
  // Pressing a child of the selected object resolves to that object and keeps it selected. Any
  // other press clears the selection, and selecting the new object is left to its handlers.
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

// hovered holds the target and its ancestors, deepest first. Moving from child B to child C of the
// same parent A sends exit to B and enter to C, while A hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
  // A null target with objects still in hovered must go on: the entered object may have been
  // destroyed, and its ancestors still need their exit.
  if (d.pointerEnter.get() == newEnter && (newEnter || d.hovered.empty())) return;
  // Objects that stay above the new target keep their hover; the others are left, deepest first.
  std::vector<Ref<GameObject>> exits;
  for (auto& h : d.hovered) {
    if (!h) continue;
    if (!newEnter || !newEnter->IsChildOf(h.get())) exits.push_back(h);
  }
  for (auto& g : exits)
    ExecuteEvents::Execute<IPointerExitHandler>(g.get(), d, &IPointerExitHandler::OnPointerExit);
  std::vector<Ref<GameObject>> kept;
  // Tested again rather than in the first loop, since exit handlers may have destroyed or moved
  // objects.
  for (auto& h : d.hovered) {
    if (h && newEnter && newEnter->IsChildOf(h.get())) kept.push_back(h);
  }
  d.pointerEnter = newEnter;
  d.hovered.clear();
  if (!newEnter) return;
  std::vector<Ref<GameObject>> chain;
  // The chain is gathered before the calls, so an enter handler that changes the tree doesn't
  // disturb the walk.
  for (GameObject* g = newEnter; g; g = g->parent()) chain.emplace_back(g);
  for (auto& g : chain) {
    bool wasHovered = std::any_of(kept.begin(), kept.end(), [&](const Ref<GameObject>& k) { return k == g; });
    if (!wasHovered && g)
      ExecuteEvents::Execute<IPointerEnterHandler>(g.get(), d, &IPointerEnterHandler::OnPointerEnter);
    if (g) d.hovered.push_back(g);
  }
}

void EventSystem::DeclareFields(FieldList<EventSystem>& f) {
  f.Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold);
}

}  // namespace engine
