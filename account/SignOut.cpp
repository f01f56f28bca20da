#include "account/SignOut.h"

#include <memory>

#include "app/Model.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"

void SignOutOnDevice() {
  if (GSConn* conn = GSConn::instance()) conn->ClearCookieCache();
  if (Model* model = Model::instance()) model->Logout();
}

bool SignedIn() {
  Model* model = Model::instance();
  return model && model->userInfo();
}

bool HasCharacter() { return SignedIn() && Model::instance()->curAvatar(); }

engine::Routine SignOutWithBackend() {
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_Logout>());
  co_await waiter->WaitForPacket();
  if (!waiter || waiter->failed()) co_return;
  SignOutOnDevice();
}
