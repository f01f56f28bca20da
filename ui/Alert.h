#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIPopup.h"

enum class AlertType { Yes = 0, YesNo = 1 };

// The answer of an alert: true from the yes button, false from every other way it ends (the no
// button, the third button, the back key, being replaced by another alert).
using AlertAction = engine::Action<bool>;
// The third button's callback.
using OptionAction = engine::Action<>;

// The app's single message box. Every Show replaces what it shows; the alert it replaces answers
// false and its button actions are dropped.
class Alert : public UIPopup {
  ENGINE_COMPONENT(Alert)
 public:
  static void DeclareFields(engine::FieldList<Alert>& f);

  // Made from "Prefabs/Alert" on first use and kept across scene switches.
  static Alert* instance();

  static Alert* Show(const std::string& title, const std::string& text, AlertAction alertAction,
                     AlertType type = AlertType::Yes, const std::string& iconName = "",
                     OptionAction optionAction = nullptr, const std::string& optionText = "");
  // The same with button labels; an empty label keeps the default one.
  static Alert* Show(const std::string& title, const std::string& text, const std::string& yesTxt,
                     const std::string& noTxt, AlertAction alertAction, AlertType type,
                     OptionAction optionAction = nullptr, const std::string& optionText = "");
  static Alert* Show(const std::string& title, const std::string& text, AlertType type = AlertType::Yes,
                     const std::string& iconName = "");
  // Actions run only by their own buttons, never by the back key.
  static Alert* ShowYesNoAction(const std::string& title, const std::string& description, const std::string& yesText,
                                const std::string& noText, engine::Action<> yesAction, engine::Action<> noAction,
                                AlertType type = AlertType::YesNo);

  // Resumes once the alert box has been closed.
  static engine::Routine WaitForAlert();

  static bool isOpened() { return _isOpened; }
  // True while a replaced alert's action runs: its false means "not answered", which an action
  // that records or acts on a "no" must tell apart.
  static bool isReplacing() { return _replacing; }

  void Close() override;

  void OnButton_btnYes();
  void OnButton_btnNo();
  void OnButton_btnOption();

  // The text of a button's label (its first text among its children).
  static std::string ButtonText(const engine::Button* button);

  void Awake() override;
  void OnDestroy() override;

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> imgAlert;
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbText;
  engine::Ref<engine::Button> btnYes;
  engine::Ref<engine::Button> btnNo;
  engine::Ref<engine::Button> btnOption;

  static inline engine::Action<> OnButtonYesAction;
  static inline engine::Action<> OnButtonNoAction;

 private:
  void AdaptCanvas();
  void SetLandscapeScaler();
  void OpenAlert(const std::string& title, const std::string& text, AlertAction alertAction, AlertType type,
                 OptionAction optionAction, const std::string& optionText);
  static void SetButtonText(const engine::Ref<engine::Button>& button, const std::string& text);

  static inline bool _isOpened = false;
  // Counts alerts shown and closes, so a handler can tell that its callback showed the next alert.
  static inline std::uint64_t shown_ = 0;
  static inline bool _replacing = false;
  static inline std::uint64_t closed_ = 0;

  AlertAction _alertAction;
  OptionAction _optionAction;
};
