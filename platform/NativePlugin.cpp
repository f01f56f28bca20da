/*
 * Holds the process-wide native plugin, falling back to a desktop one when none is installed.
 */
#include "platform/NativePlugin.h"

#include <mutex>

#include "platform/DesktopNativePlugin.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::shared_ptr<NativePlugin> g_plugin;

}  // namespace

std::shared_ptr<NativePlugin> NativePlugin::Shared() {
  std::lock_guard lock(g_mutex);
  if (!g_plugin) g_plugin = std::make_shared<DesktopNativePlugin>();
  return g_plugin;
}

// The reference does not keep the plugin alive; hold the pointer from Shared where Install may run
// meanwhile.
NativePlugin& NativePlugin::Instance() { return *Shared(); }

void NativePlugin::Install(std::shared_ptr<NativePlugin> plugin) {
  std::lock_guard lock(g_mutex);
  g_plugin = plugin ? std::move(plugin) : std::make_shared<DesktopNativePlugin>();
}

}  // namespace platform
