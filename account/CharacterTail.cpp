/*
 * Ends a sign-in by making a character current, either the first of the fetched list or a newly
 * created one. Both routines share the done flag and leave it untouched on each early exit, so the
 * caller can test it after the wait.
 */
#include "account/CharacterTail.h"

#include "app/Model.h"
#include "engine/runtime/Debug.h"
#include "net/Ask.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"

engine::Routine TakeFirstCharacter(std::shared_ptr<bool> done) {
  Model* model = Model::instance();
  if (!model) co_return;
  auto req = std::make_shared<CS_GetCharList>();
  req->deviceInfo = model->GetDeviceInfo();
  req->language = model->systemLan();
  auto reply = co_await Ask<SC_GetCharList>(req);
  if (!reply) co_return;

  // Fetched again because the model and its user may have changed during the request.
  model = Model::instance();
  auto user = model ? model->userInfo() : nullptr;
  // Signed out while the list was on its way.
  if (!user) co_return;
  user->OnSC_GetCharList(*reply);
  if (reply->avataList.empty()) {
    // MakeCharacter sets the same flag, so this path must not set it itself.
    co_await MakeCharacter("M", done);
    co_return;
  }
  co_await model->SetAvatar(reply->avataList.front());
  *done = true;
}

engine::Routine MakeCharacter(std::string sex, std::shared_ptr<bool> done) {
  auto req = std::make_shared<CS_CreateCharacter>();
  req->sex = sex;
  auto reply = co_await Ask<SC_CreateCharacter>(req);
  if (!reply) co_return;
  if (!reply->newAvatar) {
    engine::Debug::LogWarning("The character creation reply carries no character");
    co_return;
  }
  Model* model = Model::instance();
  if (!model) co_return;
  co_await model->SetAvatar(*reply->newAvatar);
  *done = true;
}
