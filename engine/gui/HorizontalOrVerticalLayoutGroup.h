#pragma once

#include "engine/gui/LayoutGroup.h"

namespace engine {

// Places children in a row or a column with spacing. With childControlWidth/Height the group
// sizes the children from their layout sizes (min, preferred, then flexible shares of what is
// left); otherwise it keeps their sizes and only positions them. Force-expand gives every child
// at least one flexible share.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<HorizontalOrVerticalLayoutGroup>& f);
  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool childForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool on) { SetFlag(forceExpand_[0], on); }
  bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool on) { SetFlag(forceExpand_[1], on); }
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool on) { SetFlag(control_[0], on); }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool on) { SetFlag(control_[1], on); }
  bool childScaleWidth() const { return scale_[0]; }
  void SetChildScaleWidth(bool on) { SetFlag(scale_[0], on); }
  bool childScaleHeight() const { return scale_[1]; }
  void SetChildScaleHeight(bool on) { SetFlag(scale_[1], on); }
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on) { SetFlag(reverse_, on); }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void SetFlag(bool& flag, bool on);
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  float spacing_ = 0;
  bool forceExpand_[2] = {true, true};
  bool control_[2] = {true, true};
  bool scale_[2] = {false, false};
  bool reverse_ = false;
};

}  // namespace engine
