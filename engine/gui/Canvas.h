#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"

namespace engine {

class Graphic;
class RectTransform;
template <class T>
class FieldList;
template <class E>
struct EnumName;
namespace detail {
struct GuiContext;
}

enum class RenderMode { ScreenSpaceOverlay = 0 };
std::span<const EnumName<RenderMode>> EnumNames(RenderMode);

// The root of a UI tree drawn over the screen. A root canvas's rect covers the screen at its
// scale factor (screen pixels per canvas unit; a CanvasScaler sets it). A canvas nested in another
// draws in its parent's order unless it overrides sorting, in which case it sorts among the root
// canvases by sorting layer, then sortingOrder, then the order in which canvases were enabled.
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  const char* TypeName() const override { return "Canvas"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<Canvas>& f);

  RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
  void SetRenderMode(RenderMode) {}
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on);
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  // Screen pixels per canvas unit of a root canvas; nested canvases report their root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100; }

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Root canvases and nested ones that override sorting keep their own draw list.
  bool isSortingCanvas() const;
  RectTransform* rectTransform() const;
  // The canvas's rect on the screen, in pixels.
  Rect pixelRect() const;

  // The draw list of a sorting canvas, bottom first (nested canvases that do not override sorting
  // are included in tree order). Empty for other canvases. Brought up to date first.
  const std::vector<Graphic*>& orderedGraphics();

  // The screen the canvases cover, in pixels. The device layer calls SetScreenSize when the
  // window is resized or the orientation turns; root canvases and scalers follow at once.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();
  static bool screenIsPortrait() { return screenHeight() > screenWidth(); }
  // Raised after the screen size changed.
  static Event<>& screenSizeChanged();

  // Runs pending layout rebuilds, draw-order rebuilds and world-rect updates of all canvases.
  static void ForceUpdateCanvases();
  // Sorting canvases in draw order, bottom first.
  static std::vector<Canvas*> SortedCanvases();
  // The same into out, whose room is reused (no allocation once it is large enough).
  static void SortedCanvases(std::vector<Canvas*>& out);
  // The sorting layers, bottom first; "Default" then "Popup" until set. "Default" is always
  // present (first unless listed); a canvas on a layer not listed sorts as on "Default".
  static void SetSortingLayers(std::vector<std::string> names);
  static int SortingLayerIndex(std::string_view name);

  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class EventSystem;
  friend class Graphic;
  friend class GraphicRaycaster;
  friend class RectTransform;
  friend struct detail::GuiContext;

  void ApplyScreen();
  void MarkOrderDirty() { orderDirty_ = true; }
  void MarkEnclosingOrderDirty();
  void RebuildOrder();
  // Lists the graphics below rt in draw order. A subtree with no order change since the last
  // rebuild takes over its run of the previous list instead of being walked.
  void Collect(RectTransform* rt, Canvas* nearest, bool isSelf, const std::vector<Graphic*>& previous,
               std::uint64_t previousAt);
  // Counts changes to the draw order below rects and the canvases' rebuilds, in one sequence.
  static std::uint64_t& OrderClock();
  void ReleaseGraphics();
  bool RaycasterAllowsHits() const;

  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  std::string sortingLayerName_ = "Default";
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  std::uint64_t enableSequence_ = 0;
  bool orderDirty_ = true;
  bool registered_ = false;
  bool wasRoot_ = false;
  bool hitTestable_ = true;
  RectTransform* rect_ = nullptr;
  std::vector<Graphic*> graphics_;
  // Hit boxes parallel to graphics_: xMin, yMin, xMax, yMax (empty when not a raycast target).
  std::vector<float> hitBoxes_;
  bool hitBoxesStale_ = false;  // listed anew since the last hit test
  std::uint64_t rebuiltAt_ = 0;  // order clock value of the last rebuild (0: none to take runs from)
  std::vector<std::pair<std::uint32_t, std::uint32_t>> copied_;  // runs of the previous list taken over
};

}  // namespace engine
