#pragma once

#include "engine/runtime/Component.h"

namespace engine {

class Graphic;
template <class T>
class FieldList;

// Clips the objects below to the rect of this object (for drawing and for hit tests). The
// graphic on the same object is drawn only with showMaskGraphic; it still takes hits.
class Mask : public Behaviour {
 public:
  const char* TypeName() const override { return "Mask"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<Mask>& f);
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on);
  Graphic* graphic() const;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
