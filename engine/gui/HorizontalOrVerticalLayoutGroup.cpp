/*
 * Measures a row or column of children and then divides the group's real size among them.
 * CalcAlongAxis stores the group's min, preferred and flexible totals for an axis;
 * SetChildrenAlongAxis reads those totals back, so it must run after the measuring of the same
 * axis. Both get child sizes from GetChildSizes, which keeps the two passes in agreement.
 */
#include "engine/gui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/LayoutUtility.h"
#include "engine/scene/FieldList.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  // NaN or infinity would spread through every total and position, so it is dropped. Negative
  // spacing is accepted and pulls children together.
  if (!std::isfinite(s) || s == spacing_) return;
  spacing_ = s;
  SetDirty();
}

// Takes the array element by reference, so all the flag setters share one change test and an
// unchanged value starts no layout work.
void HorizontalOrVerticalLayoutGroup::SetFlag(bool& flag, bool on) {
  if (flag == on) return;
  flag = on;
  SetDirty();
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    // An uncontrolled child reports its current size as both min and preferred, so it neither
    // shrinks nor grows.
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
  }
  // Raises small shares only: 0 becomes 1, 3 stays 3. For an uncontrolled child this widens its
  // cell, not the child.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
  bool controlSize = control_[axis];
  bool useScale = scale_[axis];
  bool forceExpand = forceExpand_[axis];
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis runs across the children: height for a row, width for a column.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float s = axis == 0 ? child->localScale().x : child->localScale().y;
      min *= s;
      preferred *= s;
      // Flexible is scaled as well because the placing pass multiplies each child's share by its
      // scale when it advances; the scaled shares then add up to the surplus.
      flexible *= s;
    }
    if (alongOtherAxis) {
      // Across the children the largest one decides. With padding 20 and mins 50 and 80 the total
      // is 100.
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // Each child added one spacing, but gaps lie only between children, so one is taken off. Padding
  // 20, spacing 10 and mins 50 and 80 give 20 + 60 + 90 - 10 = 160.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* self = rectTransform();
  if (!self) return;
  float size = axis == 0 ? self->rect().width : self->rect().height;
  bool controlSize = control_[axis];
  bool useScale = scale_[axis];
  bool forceExpand = forceExpand_[axis];
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(rectChildren_.size());
  // Reversing changes which child is taken first; positions still advance from the left or top.
  auto childAt = [&](int i) { return rectChildren_[reverse_ ? count - 1 - i : i]; };
  auto scaleOf = [&](RectTransform* c) {
    return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.0f;
  };
  auto sizeDeltaOf = [&](RectTransform* c) { return axis == 0 ? c->sizeDelta().x : c->sizeDelta().y; };

  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? padding().horizontal() : padding().vertical());
    for (int i = 0; i < count; ++i) {
      RectTransform* child = childAt(i);
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      float s = scaleOf(child);
      // The inner max keeps the upper bound from falling below min, which std::clamp requires.
      // With size 200 and padding 20, a child preferring 60 gets 60 without a flexible share and
      // 180 with one.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required * s);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, s);
      } else {
        // The child keeps its size and is aligned inside its cell: cell 180, child 60 and
        // alignment 0.5 shift it by 60.
        float offsetInCell = (required - sizeDeltaOf(child)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, s);
      }
    }
    return;
  }

  float pos = axis == 0 ? padding().left : padding().top;
  float itemFlexibleMultiplier = 0;
  float totalPreferred = GetTotalPreferredSize(axis), totalMin = GetTotalMinSize(axis);
  float totalFlexible = GetTotalFlexibleSize(axis);
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    // Without flexible children the whole block is aligned in the spare room. Otherwise it starts
    // at the padding and the shares use up the room: surplus 60 over a total of 3 gives 20 per
    // unit.
    if (totalFlexible == 0)
      pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? padding().horizontal() : padding().vertical()));
    else if (totalFlexible > 0)
      itemFlexibleMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // How far the children grow from min towards preferred: totals 100 and 200 in a size of 150 give
  // 0.5. Equal totals skip the division by zero, and a group below its min leaves children at min,
  // running past the edge.
  if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (int i = 0; i < count; ++i) {
    RectTransform* child = childAt(i);
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float s = scaleOf(child);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, s);
    } else {
      float offsetInCell = (childSize - sizeDeltaOf(child)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, s);
    }
    // childSize is unscaled, so the step uses the scaled size: 100 at scale 0.5 with spacing 10
    // advances 60.
    pos += childSize * s + spacing_;
  }
}

void HorizontalOrVerticalLayoutGroup::DeclareFields(FieldList<HorizontalOrVerticalLayoutGroup>& f) {
  using G = HorizontalOrVerticalLayoutGroup;
  LayoutGroup::DeclareFields(f);
  f.Property("spacing", &G::spacing, &G::SetSpacing);
  f.Property("childForceExpandWidth", &G::childForceExpandWidth, &G::SetChildForceExpandWidth);
  f.Property("childForceExpandHeight", &G::childForceExpandHeight, &G::SetChildForceExpandHeight);
  f.Property("childControlWidth", &G::childControlWidth, &G::SetChildControlWidth);
  f.Property("childControlHeight", &G::childControlHeight, &G::SetChildControlHeight);
  f.Property("childScaleWidth", &G::childScaleWidth, &G::SetChildScaleWidth);
  f.Property("childScaleHeight", &G::childScaleHeight, &G::SetChildScaleHeight);
  f.Property("reverseArrangement", &G::reverseArrangement, &G::SetReverseArrangement);
}

}  // namespace engine
