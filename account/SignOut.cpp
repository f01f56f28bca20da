#include "account/SignOut.h"

#include "app/Model.h"
#include "net/GSConn.h"

void SignOutOnDevice() {
  if (GSConn* conn = GSConn::instance()) conn->ClearCookieCache();
  if (Model* model = Model::instance()) model->Logout();
}
