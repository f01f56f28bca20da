#pragma once

#include "engine/runtime/Event.h"
#include "ui/JSONObject.h"
#include "ui/UIPopup.h"

// The terms popup as the provider sign-in flows use it; the popup itself is built on its own and
// placed in the login page's template when it exists.
class UITermsBase : public UIPopup {
 public:
  // Gets the agreement JSON when the learner agrees; closing the popup otherwise drops it.
  using AgreeHandler = engine::Action<JSONObject>;

  using UIPopup::Open;
  virtual void Open(AgreeHandler onAgree) = 0;
};
