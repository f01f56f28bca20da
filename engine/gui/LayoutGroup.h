#pragma once

#include <cstdint>
#include <vector>

#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/TextAnchor.h"
#include "engine/runtime/Component.h"

namespace engine {

template <class T>
class FieldList;

// Space kept free inside a rect, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
  static void DeclareFields(FieldList<RectOffset>& f);
};

// Base of the layout groups: places the active children of its object that do not ignore
// layout, and reports the size they need as a layout element.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  // "padding", "childAlignment".
  static void DeclareFields(FieldList<LayoutGroup>& f);
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }

  RectTransform* rectTransform() const;

  bool WantsUpdate() const override { return false; }
  // The children of rect's object changed (one came, went, moved, was shown or hidden): its
  // groups gather them again at the next rebuild and look at them at the next canvas update.
  static void ChildrenChanged(RectTransform* rect);
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void SetDirty();
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Where content of the given size starts along the axis (from the left or the top edge).
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Pins the child to the top-left of this rect, pos from the left/top edge, with or without a size.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scaleFactor = 1) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scaleFactor) const;

  // The children to place, gathered by CalculateLayoutInputHorizontal of the running rebuild.
  std::vector<RectTransform*> rectChildren_;

 private:
  friend struct detail::GuiContext;
  // Marks the layout when the set of active children changed since the last rebuild. Called for
  // the groups listed since the last look, once a frame.
  void CheckChildren();
  void ListForCheck();
  std::uint64_t ChildSignature() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  std::uint64_t childSignature_ = 0;
  std::uint64_t checkedVersion_ = static_cast<std::uint64_t>(-1);  // children version last looked at
  bool listed_ = false;  // in the context's list of groups to look at
};

}  // namespace engine
