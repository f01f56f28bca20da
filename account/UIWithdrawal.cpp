#include "account/UIWithdrawal.h"

#include <memory>

#include "account/ButtonBinding.h"
#include "account/SignOut.h"
#include "app/SceneLoader.h"
#include "app/SceneType.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

void UIWithdrawal::DeclareFields(engine::FieldList<UIWithdrawal>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("tglAgree", &UIWithdrawal::tglAgree);
  f.Ref("btnWithdraw", &UIWithdrawal::btnWithdraw);
  f.Ref("btnClose", &UIWithdrawal::btnClose);
}

void UIWithdrawal::Awake() {
  BindButton(btnWithdraw, this, &UIWithdrawal::OnButton_btnWithdraw);
  BindButton(btnClose, this, &UIWithdrawal::OnButton_btnClose);
}

void UIWithdrawal::OnButton_btnWithdraw() {
  if (!tglAgree || !tglAgree->isOn()) {
    Alert::Show(Lt::text("WITHDRAWAL_ID"), Lt::text("WITHDRAWAL_FAIL"));
    return;
  }
  StartRoutine(WithDrawalUser());
}

engine::Routine UIWithdrawal::WithDrawalUser() {
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_WithdrawUser>());
  co_await waiter->WaitForPacket();
  // A refused withdrawal (its alert shown by the reply) is no success.
  if (!waiter || waiter->isError()) co_return;
  // The account is gone: however the alert is closed, the back key included, the app signs out.
  Alert::Show(Lt::text("WITHDRAWAL_ID"), Lt::text("WITHDRAWAL_SUCCESS"), Lt::text("OK"), "", [](bool) {
    SignOutOnDevice();
    SceneLoader::Switch(SceneType::Login, false);
  }, AlertType::Yes);
}
