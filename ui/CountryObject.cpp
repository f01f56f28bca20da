/*
 * Shows, hides or destroys an object by the connection country, both when it is enabled and when
 * all of them are refreshed together.
 */
#include "ui/CountryObject.h"

#include <string>

#include "app/SaveData.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

void CountryObject::DeclareFields(engine::FieldList<CountryObject>& f) {
  f.Add("KOR", &CountryObject::KOR);
  f.Add("USA", &CountryObject::USA);
  f.Add("CHN", &CountryObject::CHN);
  f.Add("TWN", &CountryObject::TWN);
  f.Add("defaultView", &CountryObject::defaultView);
  f.Add("isDestroy", &CountryObject::isDestroy);
}

bool CountryObject::IsShownIn(std::string_view connLocale) const {
  if (connLocale == "KR") return KOR;
  if (connLocale == "EN") return USA;
  if (connLocale == "CN") return CHN;
  if (connLocale == "TW") return TWN;
  return defaultView;
}

// Without an installed source the locale counts as "EN", so the USA flag decides.
void CountryObject::Refresh() {
  // The app model installs the country the server reported into the save record's source.
  const std::string locale = SaveData::connLocaleSource ? SaveData::connLocaleSource() : std::string("EN");
  OnActive(IsShownIn(locale));
}

void CountryObject::OnActive(bool isActive) {
  if (isActive) {
    gameObject()->SetActive(true);
  } else if (isDestroy) {
    // A destroyed object cannot come back when the country changes; a hidden one can, through
    // RefreshAll.
    engine::Destroy(gameObject());
  } else {
    gameObject()->SetActive(false);
  }
}

void CountryObject::OnEnable() {
  HBBehaviour::OnEnable();
  Refresh();
}

void CountryObject::RefreshAll() {
  // Gathered before the first refresh, since a refresh can activate, hide or destroy objects in
  // the hierarchy being walked.
  std::vector<CountryObject*> all;
  for (engine::Scene* scene : engine::Engine::Get().scenes()) {
    for (const auto& root : scene->roots()) {
      for (CountryObject* c : root->GetComponentsInChildren<CountryObject>(true)) all.push_back(c);
    }
  }
  // An earlier refresh in this loop may have requested the destruction of this object.
  for (CountryObject* c : all)
    if (c->IsAlive() && !c->gameObject()->IsDestroyPending()) c->Refresh();
}
