#include "app/MobileManager.h"

#include "app/AOSManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "platform/NativeMessages.h"

void MobileManager::Awake() {
  engine::GameObject* child = engine::GameObject::Create("AOSManager", gameObject());
  _aosManager = child->AddComponent<AOSManager>();
  _aosManager->Init(this);

  _pushService = platform::PushService::Shared();
  _pushService->TokenReceived.Add(this, &MobileManager::OnPushToken);
  _pushService->MessageReceived.Add(this, &MobileManager::OnPushMessage);

  // The check finishes on the service's worker thread, which only publishes the handle; it keeps
  // what it needs alive itself, so it may finish after this object is gone.
  std::shared_ptr<PushReady> ready = _firebaseApp;
  std::weak_ptr<platform::PushService> service = _pushService;
  _pushService->CheckAndFixDependenciesAsync([ready, service](platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
      engine::Debug::LogWarning(std::string("Could not resolve all push service dependencies: ") +
                                platform::DependencyStatusName(status));
      return;
    }
    std::shared_ptr<platform::PushService> s = service.lock();
    if (!s) return;
    std::shared_ptr<platform::PushApp> app = s->DefaultInstance();
    std::lock_guard lock(ready->mutex);
    ready->app = std::move(app);
  });
}

void MobileManager::Update() {
  // Native results arrive as messages to named objects, delivered here on the main thread.
  platform::NativeMessages::Deliver();
}

void MobileManager::OnDestroy() {
  if (_pushService) {
    _pushService->TokenReceived.RemoveTarget(this);
    _pushService->MessageReceived.RemoveTarget(this);
  }
}

std::shared_ptr<platform::PushApp> MobileManager::firebaseApp() const {
  std::lock_guard lock(_firebaseApp->mutex);
  return _firebaseApp->app;
}

std::optional<std::string> MobileManager::firebaseToken() const {
  std::lock_guard lock(_tokenMutex);
  return _firebaseToken;
}

void MobileManager::OnPushToken(const std::string& token) {
  std::lock_guard lock(_tokenMutex);
  _firebaseToken = token;
}

void MobileManager::OnPushMessage(const platform::PushMessage& message) {
  auto it = message.data.find("deeplink");
  if (it == message.data.end()) return;
  if (OnDeepLink) OnDeepLink(it->second);
}

void MobileManager::StartSignIn(const char* pluginMethod, engine::Action<std::string> onComplete) {
  _onSnsSignInHandler = std::move(onComplete);
  if (_aosManager) _aosManager->CallPlugin(pluginMethod);
}

void MobileManager::SignInWithNaver(engine::Action<std::string> onComplete) {
  StartSignIn("SignInWithNaver", std::move(onComplete));
}
void MobileManager::SignInWithApple(engine::Action<std::string> onComplete) {
  StartSignIn("SignInWithApple", std::move(onComplete));
}
void MobileManager::SignInWithFacebook(engine::Action<std::string> onComplete) {
  StartSignIn("SignInWithFacebook", std::move(onComplete));
}
void MobileManager::SignInWithGoogle(engine::Action<std::string> onComplete) {
  StartSignIn("SignInWithGoogle", std::move(onComplete));
}
void MobileManager::KakaoSignIn(engine::Action<std::string> onComplete) {
  StartSignIn("SignInWithKakao", std::move(onComplete));
}

void MobileManager::SignOutWithGoogle() {
  if (_aosManager) _aosManager->CallPlugin("SignOutWithGoogle");
}

void MobileManager::ShowToastMsg(const std::string& msg) {
  if (_aosManager) _aosManager->CallPlugin("ShowToast", {msg});
}

void MobileManager::TakePicture(engine::Action<std::string> onLoaded) {
  if (!_aosManager) return;
  _aosManager->_onLoadedPath = std::move(onLoaded);
  _aosManager->CallPlugin("TakePicutre");
}

void MobileManager::LoadPicture(engine::Action<std::string> onLoaded) {
  if (!_aosManager) return;
  _aosManager->_onLoadedPath = std::move(onLoaded);
  _aosManager->CallPlugin("LoadGallery");
}

engine::Routine MobileManager::AOS_CheckPermission() {
  engine::Ref<AOSManager> aos = _aosManager;
  if (!aos) co_return;
  co_await aos->CheckPermissions();
}

void MobileManager::OnComplete_SnsSignIn(const std::string& data, bool /*flag*/) {
  // Taken out first, so a handler that starts another sign-in keeps the new one pending.
  engine::Action<std::string> handler = std::move(_onSnsSignInHandler);
  _onSnsSignInHandler = nullptr;
  if (handler) handler(data);
}

void MobileManager::OnComplete_GoogleSignIn(const std::string& uid, const std::string& email) {
  if (OnCompleteLogin) OnCompleteLogin(uid, email, LoginType::Google);
}
