#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/scene/Template.h"

namespace engine {
class RectTransform;
}
class ScreenLoading;

// Base of the app's behaviours: spawning from templates with the label pass, the shared loading
// overlay, and the scene-switch clean-up.
class GSConn;
class Model;
class SaveData;
class UserInfo;

class HBBehaviour : public engine::Behaviour {
 public:
  // The app model and its services; null before the model exists.
  static Model* _model();
  static UserInfo* _userInfo();
  static SaveData* _saveData();
  static GSConn* _gsConn();

  // The rect of the current scene object and its size (the screen in UI units); null and zero
  // while no scene is registered.
  static engine::RectTransform* _topRectTransform();
  static engine::Vector2 _screenSize();

  // The loading overlay, made on first use and kept across scene switches.
  static ScreenLoading* screenLoading();

  // The label pass: below parent (not parent itself), depth first in child order, every object
  // named "lb_..." that carries a label key gets its text, and text inputs hide the on-screen
  // keyboard's own input line.
  static void SetUI(engine::GameObject* parent);

  // A new object from a template (or a copy of a live object), placed at the parent's origin and
  // named like the original, its labels filled, shown. Null when there is no template.
  static engine::GameObject* SpawnObj(const engine::TemplateHandle& tmpl, engine::GameObject* parent,
                                      bool bScale);
  static engine::GameObject* SpawnObj(engine::GameObject* original, engine::GameObject* parent, bool bScale);

  // The same, returning the new object's component T; throws when nothing was made.
  template <class T, class Original>
  static T* SpawnObj(const Original& original, engine::GameObject* parent, bool bScale = true) {
    engine::GameObject* go = SpawnObj(original, parent, bScale);
    if (!go) throw newException("go == null. <T>:" + TypeNameOf<T>());
    return go->GetComponent<T>();
  }

  // The overlay as a spinner (bHide false) or an invisible input blocker (bHide true); each show
  // needs one hide.
  static void ShowLoading(bool bHide);
  static void HideLoading();

  static std::runtime_error newException(std::string message);

  // Clean-up of a scene switch: the overlay is cleared and the app-wide pools are dropped.
  static void SwitchScene();

  // A text set from data: "!KEY" is the English text of KEY, "@KEY" the text of KEY in the
  // learner's language, anything else is shown as it is.
  static std::string GetText(std::string_view textKey);

  // A template of the app by resource path, with the shell's component types registered first.
  static engine::TemplateHandle LoadTemplate(std::string_view path);

 protected:
  HBBehaviour();

  // The video host's access token.
  std::string _viemoToken;

 private:
  template <class T>
  static std::string TypeNameOf() {
    if constexpr (requires { T::kTypeName; })
      return T::kTypeName;
    else
      return typeid(T).name();
  }
};
