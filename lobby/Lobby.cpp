#include "lobby/Lobby.h"

#include "app/SceneLoader.h"
#include "app/ScreenLoading.h"
#include "book/UIBookActivityResult.h"
#include "book/activities/UILnRActivity.h"
#include "engine/runtime/GameObject.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIVXBook.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/packets/LibraryPackets.h"
#include "ui/Alert.h"

void Lobby::DeclareFields(engine::FieldList<Lobby>& f) {
  SceneBase::DeclareFields(f);
  f.Ref("uiLobby", &Lobby::uiLobby);
}

void Lobby::Awake() {
  curScene_ = this;
  if (GSConn* conn = GSConn::instance()) RegisterLibraryHandlers(conn->callbackQeue);
}

void Lobby::Start() {
  SceneBase::Start();
  curScene_ = this;
  if (!SceneLoader::instance()->isLoading()) OnEnter();
}

void Lobby::OnEnter() {
  SceneBase::OnEnter();
  uiBridge_ = uiLobby.get();
  StartRoutine(LoadScene());
}

void Lobby::OnLeave() {
  // The segments of the shared pool go with this scene.
  UILnRActivity::ResetPool();
  SceneBase::OnLeave();
}

bool Lobby::OnBack() {
  // The result screen lies over a book page (the library's or the homework's) without being a
  // popup of its own: a back press there closes it and leaves the page.
  std::vector<UIPopup*> popups = UIPopup::openPopups();
  UIBook* book = popups.empty() ? nullptr : dynamic_cast<UIBook*>(popups.back());
  if (book && !screenLoading()->isShow()) {
    if (UIBookActivityResult* result = book->uiActiResult.get(); result && result->isShown()) {
      result->Close();
      return true;
    }
  }
  return SceneBase::OnBack();
}

void Lobby::MoveToLogin() { SwitchScene(SceneType::Login); }

engine::Routine Lobby::LoadScene() {
  if (!GSConn::instance()) co_return;
  std::shared_ptr<SC_QNBookList> reply = co_await Ask<SC_QNBookList>(std::make_shared<CS_QNBookList>());
  if (!reply) {
    // Without a shelf there is no lobby. The loading screen must not stay up: once the learner
    // has read the alert, the loader is let go and the app returns to the login scene.
    loadFailed_ = true;
    co_await engine::While([] { return Alert::isOpened(); });
    isInit = true;
    co_await engine::While([] { return SceneLoader::instance()->isLoading(); });
    MoveToLogin();
    co_return;
  }
  if (UILobby* ui = uiLobby.get()) ui->Init(this, *reply);
  isInit = true;
}
