#pragma once

#include "account/UITermsBase.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UICButton.h"
#include "ui/UICToggle.h"

// The terms popup opened before a provider account is registered or linked. It answers with the
// agreement JSON once the two required terms are on; closing it otherwise answers nothing.
class UITerms : public UITermsBase {
  ENGINE_COMPONENT(UITerms)
 public:
  static void DeclareFields(engine::FieldList<UITerms>& f);

  engine::Color BTN_T_COLOR{0, 118 / 255.f, 249 / 255.f, 1};
  engine::Color BTN_F_COLOR{235 / 255.f, 235 / 255.f, 235 / 255.f, 1};
  engine::Color LB_F_COLOR{85 / 255.f, 85 / 255.f, 85 / 255.f, 1};
  engine::Event<JSONObject> OnAgree;
  JSONObject _agreeJson;

  engine::Ref<UICToggle> tglAllAgree;
  engine::Ref<UICToggle> tglUse;
  engine::Ref<UICToggle> tglPersonal;
  engine::Ref<UICToggle> tglMarketing;
  engine::Ref<UICButton> btnContinue;
  // The links to the three terms pages, and a way out without agreeing.
  engine::Ref<UICButton> btnUseTerms;
  engine::Ref<UICButton> btnPersonalTerms;
  engine::Ref<UICButton> btnMarketing;
  engine::Ref<UICButton> btnClose;

  // Adds "AGREE_PLAY" and "AGREE_PRIVACY" (and "AGREE_MARKETING" when it is on) to json; false,
  // with a log line and json untouched, while a required term is off.
  static bool AddAgreements(bool use, bool privacy, bool marketing, JSONObject& json);
  // The all-agree rule of both terms screens: switching it on turns the three on, switching it
  // off turns them off only while all three are on.
  static void ApplyAllAgree(bool on, UICToggle* use, UICToggle* privacy, UICToggle* marketing);

  using UITermsBase::Open;
  void Open(AgreeHandler onAgree) override;
  void Close() override;

  void OnButton_btnAgree();
  void OnButton_btnUseTerms();
  void OnButton_btnPersonalTerms();
  void OnButton_btnMarketing();
  void OnButton_btnClose();
  void OnToggle_tglAllAgree(bool on);
  void OnToggle_tglAgree(bool on);

  void Awake() override;
  void OnDestroy() override;

 private:
  void PaintContinue();
};
