/*
 * Combines the values of all usable layout elements on a rect into one size per kind. GetSizes
 * walks the elements once and offers each value to a Pick for min, preferred and flexible; the
 * single-size calls run that same walk and keep one result.
 */
#include "engine/gui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {

// The highest-priority value given so far (largest on ties), as GetLayoutProperty picks it.
struct Pick {
  // Starts as the fallback and stays so when no element gives a value.
  float best;
  int bestPriority = INT_MIN;
  template <class Read>
  void Offer(int priority, Read read) {
    if (priority < bestPriority) return;
    float v = read();
    // A negative value means none and leaves bestPriority alone, so lower priorities still count:
    // -1 at priority 1 and 80 at priority 0 give 80. At equal priority, 80 and 120 give 120.
    if (v < 0) return;
    if (priority > bestPriority) {
      bestPriority = priority;
      best = v;
    } else {
      best = std::max(best, v);
    }
  }
};

}  // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                       float fallback) {
  // Without a rect or object the result is 0, not the fallback.
  if (!rect || !rect->gameObject()) return 0;
  Pick pick{fallback};
  for (auto& entry : rect->uiComponents()) {
    if (!entry.element || !entry.Usable()) continue;
    const ILayoutElement* e = entry.element;
    pick.Offer(e->layoutPriority(), [&] { return property(*e); });
  }
  return pick.best;
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
  min = preferred = flexible = 0;
  if (!rect || !rect->gameObject()) return;
  Pick minPick{0}, preferredPick{0}, flexiblePick{0};
  for (auto& entry : rect->uiComponents()) {
    if (!entry.element || !entry.Usable()) continue;
    const ILayoutElement* e = entry.element;
    int priority = e->layoutPriority();
    minPick.Offer(priority, [&] { return axis == 0 ? e->minWidth() : e->minHeight(); });
    preferredPick.Offer(priority, [&] { return axis == 0 ? e->preferredWidth() : e->preferredHeight(); });
    flexiblePick.Offer(priority, [&] { return axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); });
  }
  min = minPick.best;
  // Preferred never falls below min: min 50 with preferred 30 gives 50. GetLayoutProperty makes no
  // such correction.
  preferred = std::max(minPick.best, preferredPick.best);
  flexible = flexiblePick.best;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  float min, preferred, flexible;
  GetSizes(rect, axis, min, preferred, flexible);
  return min;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float min, preferred, flexible;
  GetSizes(rect, axis, min, preferred, flexible);
  return preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  float min, preferred, flexible;
  GetSizes(rect, axis, min, preferred, flexible);
  return flexible;
}

}  // namespace engine
