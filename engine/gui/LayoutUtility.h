#pragma once

namespace engine {

class ILayoutElement;
class RectTransform;

// The layout sizes of a rect, combined over the layout elements on its object.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
  // Min, preferred and flexible size along an axis in one look at the elements (what a layout
  // group reads of each child).
  static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
  // The value of the highest-priority element that has one (largest on ties), else fallback.
  static float GetLayoutProperty(const RectTransform* rect, float (*property)(const ILayoutElement&), float fallback);
};

}  // namespace engine
