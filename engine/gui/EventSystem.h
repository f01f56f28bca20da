#pragma once

#include <map>
#include <vector>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/ExecuteEvents.h"
#include "engine/gui/Input.h"
#include "engine/gui/PointerEventData.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace engine {

class GameObject;
template <class T>
class FieldList;

// Routes pointer, key and text input to UI objects. A pointer event hits the topmost graphic
// under it that takes input (raycast target, listed by an enabled canvas, inside the masks above,
// not under a canvas group that lets hits through): canvases in sorting order, then later in
// the tree = on top. The event goes to the nearest handler at or above the hit object.
//
// Press, release on the same handler without a drag = click. Moving the pressed pointer by
// pixelDragThreshold pixels starts a drag on the nearest drag handler above the pressed object;
// that cancels the click. Keys and text go to the selected object.
class EventSystem : public Behaviour {
 public:
  static constexpr double kMultiClickInterval = 0.3;

  EventSystem();
  ~EventSystem() override;
  const char* TypeName() const override { return "EventSystem"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<EventSystem>& f);

  // The enabled event system that was enabled last; null when there is none.
  static EventSystem* current();
  // The current one, or a new one on an object kept across scene loads.
  static EventSystem* Ensure();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the previous object (IDeselectHandler) and selects go (ISelectHandler).
  void SetSelectedGameObject(GameObject* go);
  bool alreadySelecting() const { return selecting_; }

  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int px) { dragThreshold_ = px < 0 ? 0 : px; }

  // Hit tests against every canvas, topmost first. Brings layouts and rects up to date first.
  static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
  // The topmost hit; invalid when nothing takes input there.
  static RaycastResult Raycast(Vector2 screenPoint);

  // Whether the pointer is currently over an object that takes input.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The kept state of a pointer; null before its first event.
  const PointerEventData* GetPointerData(int pointerId) const;

  // Routes one event; the Input phase calls this for every queued event.
  void Process(const InputEvent& e);

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class OnHit>
  static void ForEachHit(Vector2 point, OnHit&& onHit);
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool seen = false;
  };
  PointerState& Pointer(int id);
  void ProcessMove(PointerState& p, Vector2 position);
  void ProcessDown(PointerState& p, const InputEvent& e);
  void ProcessUp(PointerState& p, const InputEvent& e);
  void ProcessScroll(PointerState& p, const InputEvent& e);
  void ProcessKey(const InputEvent& e);
  void ProcessText(const InputEvent& e);
  void ProcessDrag(PointerState& p);
  void HandleEnterExit(PointerEventData& p, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* hit);

  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  int dragThreshold_ = 10;
};

}  // namespace engine
