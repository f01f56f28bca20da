#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/SystemLanguage.h"
#include "engine/runtime/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

const char* RuntimePlatformName(RuntimePlatform platform);  // "LinuxPlayer", "Android", ...

// Facts about the running app and the services the system gives it: platform, language, data
// folders, input focus, opening addresses in the browser, and quitting.
class Application {
 public:
  // The platform this build runs on, unless a test pretends to be another.
  static RuntimePlatform platform();
  static void SetPlatform(std::optional<RuntimePlatform> platform);  // nullopt: the real one
  static bool isMobilePlatform();

  // From the environment (LC_ALL, LC_MESSAGES, LANG) unless overridden.
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(std::optional<SystemLanguage> language);  // nullopt: the real one

  // The folder for data that lasts ($XDG_DATA_HOME/quendle, else ~/.local/share/quendle) and the
  // one for data that may be thrown away ($XDG_CACHE_HOME/quendle, else ~/.cache/quendle). Each
  // is created (mode 0700) when first asked for.
  static std::string persistentDataPath();
  static std::string temporaryCachePath();
  // Empty texts bring the defaults back.
  static void SetDataFolders(std::string persistent, std::string cache);

  // Whether the app has the input focus. SetFocus is called by the window (or a test); a change
  // raises focusChanged, which the engine forwards to behaviours' OnApplicationFocus.
  static bool isFocused();
  static void SetFocus(bool focused);
  static Event<bool>& focusChanged();

  // Asks the system to show the address. Every request is recorded (openedURLs). Only http,
  // https and mailto addresses are handed on; they go to the opener program as one argument,
  // never through a shell. Returns whether the address was handed on.
  static bool OpenURL(std::string_view url);
  static std::vector<std::string> openedURLs();
  static void ClearOpenedURLs();
  // The program that opens addresses, found on PATH ("xdg-open" by default). Empty: record
  // requests and launch nothing, which tests want.
  static void SetURLOpener(std::string program);

  // Runs the quit hooks once, in the order they were added (an exception in one is logged and
  // the rest still run), then raises the quit request that the frame loop reads. Later calls do
  // nothing.
  static void Quit();
  static bool isQuitRequested();
  static Event<>::Token AddQuitHook(std::function<void()> hook);
  static void RemoveQuitHook(Event<>::Token token);

  // Back to the state of a fresh start: no overrides, no hooks, no quit request, focused, no
  // recorded addresses, the default opener and data folders.
  static void Reset();
};

}  // namespace engine
