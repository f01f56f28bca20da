#pragma once

#include <span>

#include "engine/gui/LayoutGroup.h"
#include "engine/runtime/Math.h"

namespace engine {

template <class T>
class FieldList;
template <class E>
struct EnumName;

// Places children in cells of one size, filling rows (or columns) from a start corner. The
// constraint fixes the number of columns or rows; Flexible fits as many as the rect allows.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  const char* TypeName() const override { return "GridLayoutGroup"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<GridLayoutGroup>& f);

  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c);
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis a);
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s);
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c);
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);

  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

std::span<const EnumName<GridLayoutGroup::Corner>> EnumNames(GridLayoutGroup::Corner);
std::span<const EnumName<GridLayoutGroup::Axis>> EnumNames(GridLayoutGroup::Axis);
std::span<const EnumName<GridLayoutGroup::Constraint>> EnumNames(GridLayoutGroup::Constraint);

}  // namespace engine
