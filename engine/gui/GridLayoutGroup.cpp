/*
 * Lays children out in a grid of equal cells. The horizontal input pass reports widths from column
 * counts, and SetLayoutHorizontal gives the children their size. The vertical input pass reports a
 * height from the rows needed, which for a flexible grid depends on the rect's width, so width
 * must be settled before it. SetLayoutVertical then places the children on both axes. Setters that
 * change a value call SetDirty.
 */
#include "engine/gui/GridLayoutGroup.h"
#include "engine/scene/FieldList.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {
// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::SetStartCorner(Corner c) {
  if (c == startCorner_) return;
  startCorner_ = c;
  SetDirty();
}

void GridLayoutGroup::SetStartAxis(Axis a) {
  if (a == startAxis_) return;
  startAxis_ = a;
  SetDirty();
}

void GridLayoutGroup::SetCellSize(Vector2 s) {
  // NaN and infinite sizes are refused before they can reach the layout sums; a NaN would also
  // never compare equal to the old value.
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || s == cellSize_) return;
  cellSize_ = s;
  SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 s) {
  if (!std::isfinite(s.x) || !std::isfinite(s.y) || s == spacing_) return;
  spacing_ = s;
  SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint c) {
  if (c == constraint_) return;
  constraint_ = c;
  SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int n) {
  // At least 1, because the count is used as a divisor and as a modulus when cells are assigned.
  n = std::max(1, n);
  if (n == constraintCount_) return;
  constraintCount_ = n;
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren_.size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraintCount_);
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns, while the minimum is
    // a single column.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float h = static_cast<float>(padding().horizontal());
  // A row of n columns has n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing 10
  // and padding 20 give 20 + 330 - 10 = 340.
  SetLayoutInputForAxis(h + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                        h + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren_.size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    RectTransform* rt = rectTransform();
    // The row count follows from how many cells fit this width. Without padding, width 320 with
    // cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns; the 0.001 keeps rounding from
    // losing a column that fits exactly.
    float width = rt ? rt->rect().width : 0;
    float step = cellSize_.x + spacing_.x;
    int cellCountX = step <= 0 ? INT_MAX
                               : std::max(1, static_cast<int>(std::floor(
                                                 (width - padding().horizontal() + spacing_.x + 0.001f) / step)));
    minRows = CeilDiv(count, cellCountX);
  }
  float minSpace = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  int count = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    // Sizes only in the horizontal pass; positions on both axes in the vertical pass, which
    // changes no child size and so keeps horizontal layout ahead of vertical.
    for (RectTransform* child : rectChildren_) child->SetRectValues({0, 1}, {0, 1}, child->anchoredPosition(), cellSize_);
    return;
  }
  RectTransform* rt = rectTransform();
  // Without children std::clamp below would get an upper bound of 0 under its lower bound of 1.
  if (!rt || count == 0) return;
  float width = rt->rect().width, height = rt->rect().height;
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    if (count > cellCountX) cellCountY = CeilDiv(count, cellCountX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (count > cellCountY) cellCountX = CeilDiv(count, cellCountY);
  } else {
    float stepX = cellSize_.x + spacing_.x, stepY = cellSize_.y + spacing_.y;
    cellCountX = stepX <= 0 ? INT_MAX
                            : std::max(1, static_cast<int>(std::floor(
                                              (width - padding().horizontal() + spacing_.x + 0.001f) / stepX)));
    cellCountY = stepY <= 0 ? INT_MAX
                            : std::max(1, static_cast<int>(std::floor(
                                              (height - padding().vertical() + spacing_.y + 0.001f) / stepY)));
  }
  // The corner's value packs both sides: the remainder is 1 on the right, the quotient is 1 at the
  // bottom, so LowerLeft = 2 gives 0 and 1. The enum values must keep this pattern.
  int cornerX = static_cast<int>(startCorner_) % 2;
  int cornerY = static_cast<int>(startCorner_) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // The used cells, not the possible ones, set the block size that is aligned in the rect: 2
    // children where 5 columns fit count as 2 columns.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
  }
  Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                   actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis_ == Axis::Horizontal) {
      // With 3 cells per row, child 5 lands in column 2 of row 1.
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors within the used cells: of 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x, 1);
    SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y, 1);
  }
}

std::span<const EnumName<GridLayoutGroup::Corner>> EnumNames(GridLayoutGroup::Corner) {
  using C = GridLayoutGroup::Corner;
  // The table is static because the returned span only points to it; the argument serves to pick
  // the overload.
  static constexpr EnumName<C> names[] = {{"UpperLeft", C::UpperLeft},
                                          {"UpperRight", C::UpperRight},
                                          {"LowerLeft", C::LowerLeft},
                                          {"LowerRight", C::LowerRight}};
  return names;
}

std::span<const EnumName<GridLayoutGroup::Axis>> EnumNames(GridLayoutGroup::Axis) {
  using A = GridLayoutGroup::Axis;
  static constexpr EnumName<A> names[] = {{"Horizontal", A::Horizontal}, {"Vertical", A::Vertical}};
  return names;
}

std::span<const EnumName<GridLayoutGroup::Constraint>> EnumNames(GridLayoutGroup::Constraint) {
  using C = GridLayoutGroup::Constraint;
  static constexpr EnumName<C> names[] = {
      {"Flexible", C::Flexible}, {"FixedColumnCount", C::FixedColumnCount}, {"FixedRowCount", C::FixedRowCount}};
  return names;
}

void GridLayoutGroup::DeclareFields(FieldList<GridLayoutGroup>& f) {
  // Base fields come first; the properties below are given their setters, so values set by name
  // meet the same checks.
  LayoutGroup::DeclareFields(f);
  f.Property("startCorner", &GridLayoutGroup::startCorner, &GridLayoutGroup::SetStartCorner);
  f.Property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis);
  f.Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize);
  f.Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing);
  f.Property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint);
  f.Property("constraintCount", &GridLayoutGroup::constraintCount, &GridLayoutGroup::SetConstraintCount);
}

}  // namespace engine
