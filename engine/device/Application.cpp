/*
 * Answers questions about the running app from one process-wide state object whose overrides win
 * over the environment and the build. A mutex guards the overrides, folder names, recorded
 * addresses and opener, while the focus and quit flags are atomics read without it. A folder query
 * picks an override or an XDG default and tries to create the folder before returning its path.
 * Opening an address records it, checks its form and scheme, then spawns the opener. Quitting runs
 * the hooks first and raises the flag for the frame loop last.
 */
#include "engine/device/Application.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kDefaultOpener = "xdg-open";

// Both events are invoked with the mutex released, so a handler may call back into Application
// without blocking on it.
struct AppState {
  std::mutex mutex;
  std::optional<RuntimePlatform> platform;
  std::optional<SystemLanguage> language;
  std::string persistentOverride;
  std::string cacheOverride;
  std::string preparedPersistent;  // folders already created, so each is made (or reported) once
  std::string preparedCache;
  std::vector<std::string> openedURLs;
  std::string opener = kDefaultOpener;
  std::atomic<bool> focused{true};
  // Set by the first Quit before its hooks run; quitRequested follows after they return, so the
  // two differ while hooks are running.
  std::atomic<bool> quitStarted{false};
  std::atomic<bool> quitRequested{false};
  Event<bool> focusChanged;
  Event<> quitHooks;
};

AppState& State() {
  static AppState* state = new AppState;  // outlives exit-time destructors that may still ask
  return *state;
}

// An unset, empty or relative HOME falls through to the passwd entry of the real user id. An empty
// result means that neither gave an absolute path.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // A return of 0 alone is not a hit: getpwuid_r also returns 0, with found left null, when the
  // user has no entry.
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir != nullptr &&
      found->pw_dir[0] == '/') {
    // pw_dir points into the local buffer, so it has to be copied into the returned string before
    // the buffer goes out of scope.
    return found->pw_dir;
  }
  return {};
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::string BaseFolder(const char* variable, const char* underHome, const char* lastResort) {
  const char* value = std::getenv(variable);
  // XDG_DATA_HOME=/srv/d gives /srv/d/quendle, while a relative value such as "d" counts as unset.
  if (value != nullptr && value[0] == '/') return std::string(value) + "/quendle";
  std::string home = HomeFolder();
  if (!home.empty()) return home + "/" + underHome + "/quendle";
  // Without a home folder, user 1000 gets /tmp/quendle-1000/data or /tmp/quendle-1000/cache, so
  // the two kinds of data stay apart.
  return "/tmp/quendle-" + std::to_string(getuid()) + "/" + lastResort;
}

// The caller must hold the state mutex, because prepared refers to one of its fields. The path
// comes back even when the folder could not be made, so a failure shows only in the log or when
// the caller uses the path.
std::string Prepared(std::string path, std::string& prepared) {
  if (path != prepared) {
    std::string error;
    if (!AtomicFile::EnsureFolder(path, &error)) Debug::LogWarning("Data folder not available: " + error);
    prepared = path;
  }
  return path;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The scheme of an address we are willing to hand to the system, or why not.
bool Allowed(std::string_view url, std::string& why) {
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
    // unsigned values, UTF-8 bytes pass.
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) {
      why = "it contains spaces or control characters";
      return false;
    }
  }
  auto colon = url.find(':');
  // A colon at position 0 means an empty scheme, so ":x" is refused just like "x".
  if (colon == std::string_view::npos || colon == 0) {
    why = "it has no scheme";
    return false;
  }
  // Lowered first, so "HTTPS" matches as well; the rest of the address keeps its case.
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') {
      why = "it has no host";
      return false;
    }
    return true;
  }
  if (scheme == "mailto") {
    if (rest.empty()) {
      why = "it has no recipient";
      return false;
    }
    return true;
  }
  why = "the scheme '" + scheme.substr(0, 32) + "' is not opened on this platform";
  return false;
}

// True means that the program was started, not that it showed the address: its exit status is
// collected but not examined.
bool Launch(const std::string& program, const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // argv needs writable char pointers, so both texts are copied into strings that live until the
  // spawn call has returned.
  std::string programArg = program;
  std::string urlArg = url;
  char* argv[] = {programArg.data(), urlArg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error code instead of setting errno, hence strerror(rc).
  if (rc != 0) {
    Debug::LogWarning("OpenURL: cannot start " + program + ": " + std::strerror(rc));
    return false;
  }
  // Reap the opener so it does not linger as a zombie; it usually exits at once.
  std::thread([pid] {
    // The lambda holds its own copy of pid, so the detached thread uses nothing from Launch's
    // stack after it returns.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

RuntimePlatform Application::platform() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.platform.value_or(BuildPlatform());
}

void Application::SetPlatform(std::optional<RuntimePlatform> platform) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.platform = platform;
}

bool Application::isMobilePlatform() {
  auto p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() {
  auto& s = State();
  {
    // The lock covers only the override; the environment is read after it is released, and again
    // on each call without an override.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.language) return *s.language;
  }
  return SystemLanguageFromEnvironment();
}

void Application::SetSystemLanguage(std::optional<SystemLanguage> language) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.language = language;
}

std::string Application::persistentDataPath() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An override is used as given, with no "quendle" added. Without one, the environment is
  // consulted on each call.
  std::string path = s.persistentOverride.empty() ? BaseFolder("XDG_DATA_HOME", ".local/share", "data")
                                                  : s.persistentOverride;
  return Prepared(std::move(path), s.preparedPersistent);
}

std::string Application::temporaryCachePath() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string path = s.cacheOverride.empty() ? BaseFolder("XDG_CACHE_HOME", ".cache", "cache") : s.cacheOverride;
  return Prepared(std::move(path), s.preparedCache);
}

// No folder is created here: the next query finds that its path differs from the prepared one and
// creates it then.
void Application::SetDataFolders(std::string persistent, std::string cache) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.persistentOverride = std::move(persistent);
  s.cacheOverride = std::move(cache);
}

bool Application::isFocused() { return State().focused.load(); }

void Application::SetFocus(bool focused) {
  auto& s = State();
  // The exchange stores the new value and fetches the old one in a single step, so when two
  // threads report the same change only one raises the event.
  if (s.focused.exchange(focused) == focused) return;
  s.focusChanged.Invoke(focused);
}

Event<bool>& Application::focusChanged() { return State().focusChanged; }

bool Application::OpenURL(std::string_view url) {
  auto& s = State();
  std::string opener;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Recording comes before the check, so refused addresses are listed too.
    s.openedURLs.emplace_back(url);
    // Copied so that the check and the launch run without the mutex.
    opener = s.opener;
  }
  std::string why;
  if (!Allowed(url, why)) {
    Debug::Log("OpenURL refused: " + why);
    return false;
  }
  // An accepted address counts as handed on even though nothing is launched.
  if (opener.empty()) return true;
  return Launch(opener, std::string(url));
}

std::vector<std::string> Application::openedURLs() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.openedURLs;
}

void Application::ClearOpenedURLs() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.openedURLs.clear();
}

void Application::SetURLOpener(std::string program) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.opener = std::move(program);
}

void Application::Quit() {
  auto& s = State();
  // A hook that calls Quit itself returns here instead of running the hooks again.
  if (s.quitStarted.exchange(true)) return;
  s.quitHooks.Invoke();
  // A loop that stops on this flag finds the hooks already finished.
  s.quitRequested = true;
}

bool Application::isQuitRequested() { return State().quitRequested.load(); }

Event<>::Token Application::AddQuitHook(std::function<void()> hook) {
  return State().quitHooks.Add([hook = std::move(hook)] { Guarded(hook); });
}

void Application::RemoveQuitHook(Event<>::Token token) { State().quitHooks.Remove(token); }

void Application::Reset() {
  auto& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.platform.reset();
    s.language.reset();
    s.persistentOverride.clear();
    s.cacheOverride.clear();
    // Clearing the prepared names makes the next query go through folder creation again, even for
    // the same path.
    s.preparedPersistent.clear();
    s.preparedCache.clear();
    s.openedURLs.clear();
    s.opener = kDefaultOpener;
  }
  // Stored directly instead of through SetFocus, so handlers are dropped below without hearing of
  // a change.
  s.focused = true;
  // Must go back as well, or the next Quit would return before running its hooks.
  s.quitStarted = false;
  s.quitRequested = false;
  s.focusChanged.Clear();
  s.quitHooks.Clear();
}

}  // namespace engine
