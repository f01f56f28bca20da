#pragma once

#include "engine/gui/ILayoutElement.h"
#include "engine/runtime/Component.h"

namespace engine {

template <class T>
class FieldList;

// Overrides the layout sizes of its object (priority 1, above texts and images); -1 leaves a
// value to the other elements. ignoreLayout takes the object out of its parent's layout group.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  const char* TypeName() const override { return "LayoutElement"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<LayoutElement>& f);

  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  float minWidth() const override { return values_[0]; }
  void SetMinWidth(float v) { Set(0, v); }
  float minHeight() const override { return values_[1]; }
  void SetMinHeight(float v) { Set(1, v); }
  float preferredWidth() const override { return values_[2]; }
  void SetPreferredWidth(float v) { Set(2, v); }
  float preferredHeight() const override { return values_[3]; }
  void SetPreferredHeight(float v) { Set(3, v); }
  float flexibleWidth() const override { return values_[4]; }
  void SetFlexibleWidth(float v) { Set(4, v); }
  float flexibleHeight() const override { return values_[5]; }
  void SetFlexibleHeight(float v) { Set(5, v); }
  int layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int p);

  bool WantsUpdate() const override { return false; }
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Set(int i, float v);
  void SetDirty();
  bool ignoreLayout_ = false;
  float values_[6] = {-1, -1, -1, -1, -1, -1};
  int layoutPriority_ = 1;
};

}  // namespace engine
