#pragma once

#include <functional>

#include "ui/JSONObject.h"

// Calls from the packets into parts of the app built apart from them. Each is set once at
// start-up by the part that answers it.
struct NetHooks {
  // The device information the sign-in, registration and account-update requests carry
  // (the model's GetDeviceInfo). Unset: an empty object.
  static inline std::function<JSONObject()> getDeviceInfo;
  // Takes the speech-match thresholds of the server check reply ("speech_recognize").
  static inline std::function<void(const JSONObject&)> setSpeechRecognize;

  static JSONObject DeviceInfo() { return getDeviceInfo ? getDeviceInfo() : JSONObject(); }
};
