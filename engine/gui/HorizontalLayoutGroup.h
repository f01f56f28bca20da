/*
 * Binds the shared row-or-column code to a row: with isVertical false, widths (axis 0) add up and
 * heights (axis 1) take the largest child.
 */
#pragma once

#include "engine/gui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Places children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  const char* TypeName() const override { return "HorizontalLayoutGroup"; }
  void CalculateLayoutInputHorizontal() override {
    // The base pass goes first, ahead of the loop over the children.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine
