#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/AT.h"
#include "app/MobileManager.h"
#include "app/Settings.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "platform/AnalyticsService.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopPushService.h"
#include "platform/NativeMessages.h"

namespace app_test {

// Stands in for the model: the object that routines outliving a screen run on.
class Host : public engine::Behaviour {};

// A fresh set of platform stand-ins, and a model object carrying the platform bridge.
class PlatformFixture : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Settings::Clear();
    plugin = std::make_shared<platform::DesktopNativePlugin>(Settings::Get("plugin.class"));
    platform::NativePlugin::Install(plugin);
    push = std::make_shared<platform::DesktopPushService>(pushStatus, std::chrono::milliseconds(30));
    platform::PushService::Install(push);
    permissions = std::make_shared<platform::DesktopPermissions>();
    platform::Permissions::Install(permissions);
    analytics = std::make_shared<platform::DesktopAnalyticsService>();
    platform::AnalyticsService::Install(analytics);
    platform::NativeMessages::Clear();
    model = engine::GameObject::Create("Model");
    host = model->AddComponent<Host>();
  }

  void TearDown() override {
    AT::Bind(nullptr, nullptr);
    if (push) push->WaitForChecks();
    EngineTest::TearDown();
    platform::NativeMessages::Clear();
    platform::NativePlugin::Install(nullptr);
    platform::PushService::Install(nullptr);
    platform::Permissions::Install(nullptr);
    platform::AnalyticsService::Install(nullptr);
    Settings::Clear();
  }

  MobileManager* CreateMobileManager() {
    engine::GameObject* go = engine::GameObject::Create("MobileManager", model);
    return go->AddComponent<MobileManager>();
  }

  // Steps frames in real time until pred holds, for work that another thread finishes; gives
  // up after about two seconds.
  bool StepUntilReal(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000; ++i) {
      if (pred()) return true;
      engine().Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  platform::DependencyStatus pushStatus = platform::DependencyStatus::Available;
  std::shared_ptr<platform::DesktopNativePlugin> plugin;
  std::shared_ptr<platform::DesktopPushService> push;
  std::shared_ptr<platform::DesktopPermissions> permissions;
  std::shared_ptr<platform::DesktopAnalyticsService> analytics;
  engine::GameObject* model = nullptr;
  Host* host = nullptr;
};

}  // namespace app_test
