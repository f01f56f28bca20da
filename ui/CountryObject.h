#pragma once

#include <string_view>

#include "app/HBBehaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// An object shown only in some connection countries (the one the server reports); elsewhere it
// is hidden, or removed when isDestroy is set.
class CountryObject : public HBBehaviour {
  ENGINE_COMPONENT(CountryObject)
 public:
  static void DeclareFields(engine::FieldList<CountryObject>& f);

  bool KOR = false;
  bool USA = false;
  bool CHN = false;
  bool TWN = false;
  bool defaultView = false;  // for any other country
  bool isDestroy = false;

  // Applies the flag of the current connection country.
  void Refresh();
  // Every country object of the loaded scenes, hidden ones included, applies its flag again.
  static void RefreshAll();
  // Whether the object belongs in that country ("KR", "EN", "CN", "TW").
  bool IsShownIn(std::string_view connLocale) const;

  void OnActive(bool isActive);

  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
