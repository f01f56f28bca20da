#pragma once

#include <string>

#include "engine/runtime/Debug.h"

// The error hook: every error or exception written to the engine log is the app's report of a
// fault it does not handle. It sends the ERROR analytics event and the error-log request, and
// shows the crash alert, whose button quits the app.
//
// A report must not feed itself: an error logged while a report is being made (by the alert,
// the analytics or the request, at once or while the request is under way) is not reported
// again, and the crash alert is shown once per run, so no later error replaces it.
class HBError {
 public:
  // Registers LogHandler with the engine log; registering again changes nothing.
  static void Init();
  static void LogHandler(const std::string& condition, const std::string& stacktrace, engine::LogType type);

  // The crash alert has been shown in this run; the app is on its way out.
  static bool crashAlertShown();

  // Unregisters the hook and forgets the run's state (the model's end, tests).
  static void Shutdown();
};
