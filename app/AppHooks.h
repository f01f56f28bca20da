#pragma once

#include <functional>
#include <string>

class SceneType;

// Calls from the shell into parts of the app that are built apart from it (the model, analytics,
// the activity button pool). Each is set once at start-up by the part that answers it; an unset
// hook is skipped.
struct AppHooks {
  // The model's pending deep link, read and written by the deep-link walker.
  static inline std::function<std::string()> getDeepLink;
  static inline std::function<void(const std::string&)> setDeepLink;
  // Analytics: a scene has been entered.
  static inline std::function<void(const SceneType&)> enterScene;
  // Clean-up of app-wide pools at a scene switch (the shared activity buttons).
  static inline std::function<void()> switchScene;
  // The video host's access token that every behaviour is given when it is made.
  static inline std::function<std::string()> viemoToken;
};
