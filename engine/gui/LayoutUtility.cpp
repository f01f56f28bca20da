#include "engine/gui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&),
                                       float fallback) {
  if (!rect || !rect->gameObject()) return 0;
  float best = fallback;
  int bestPriority = INT_MIN;
  for (auto& entry : rect->uiComponents()) {
    if (!entry.element || !entry.Usable()) continue;
    const ILayoutElement* e = entry.element;
    int priority = e->layoutPriority();
    if (priority < bestPriority) continue;
    float v = property(*e);
    if (v < 0) continue;
    if (priority > bestPriority) {
      bestPriority = priority;
      best = v;
    } else {
      best = std::max(best, v);
    }
  }
  return best;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (axis == 0)
    return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0),
                    GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
  return std::max(GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0),
                  GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
