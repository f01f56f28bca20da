/*
 * Runs the lobby scene against a loopback server and follows its book shelf through start-up,
 * download, deletion and failure. The fixture routes the library calls and sample packages before
 * a scene is loaded, because the lobby sends its requests while starting. A loaded lobby is not
 * yet idle: its start-up steps run as a queue, so most tests first wait for that queue to end
 * before touching a tile. Failures are staged by replacing a route or removing a package file, and
 * the tests then check that the lobby still reaches a usable state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "app/AssetManager.h"
#include "app/BookStamp.h"
#include "app/ScreenLoading.h"
#include "devserver/BookContent.h"
#include "devserver/FormFields.h"
#include "devserver/Library.h"
#include "engine/gui/Button.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "engine/web/WebClient.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyHooks.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UIDownBook.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "net/Address.h"
#include "tests/support/TransportTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

// The shipped lobby scene against a loopback server answering the library calls and serving the
// sample covers and packages, as the development backend does.
class LobbyShelfTest : public transporttest::TransportTest {
 protected:
  // The base set-up comes first because it provides the server used below. Components are
  // registered and the resource root set before a test loads the scene that needs them, and the
  // cache is cleared so nothing loaded from an earlier root is reused. The client is given the
  // server's own certificate authority, without which it could not verify the loopback connection.
  void SetUp() override {
    TransportTest::SetUp();
    RegisterAppComponents();
    engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    engine::Resources::ClearCache();
    engine::WebClient::Get().SetCaBundle(server->certificates().caCert);
    books = std::make_unique<devserver::BookContent>(bookFolder.path());
    for (auto& route : books->Routes()) server->Route(route.path, route.handler);
    for (const std::string& call : devserver::Library::Calls()) RouteLibrary(call);
    RouteLibrary("ZDContents/getRoomInfo");
  }
  // Hooks go first: a test's hook may capture that test's local variables, which are already gone
  // by now.
  void TearDown() override {
    LobbyHooks::Clear();
    TransportTest::TearDown();
    engine::WebClient::Get().SetCaBundle({});
  }

  // Turns an HTTP request into the library's own call type and sends back its reply. When the
  // library has no answer, the caller gets a success code with an empty lobby menu, so no homework
  // panel is asked for.
  void RouteLibrary(const std::string& call) {
    const std::string origin = server->Url("");
    server->Route("/" + call, [this, call, origin](const httplib::Request& req, httplib::Response& res) {
      devserver::CallRequest r;
      r.call = call;
      r.path = "/" + call;
      r.fields = devserver::FormFields::Parse(req.body);
      // A trailing slash is cut so that paths starting with a slash can be appended without
      // doubling it.
      r.origin = origin.substr(0, origin.size() - (origin.ends_with("/") ? 1 : 0));
      auto reply = library.Handle(r);
      res.set_content(reply ? reply->body : R"({"result":{"code":0,"data":{"lobby_menu":[]}}})", "application/json");
    });
  }

  // Without the tutorial unless a test is about it: the start-up queue would wait for its close.
  bool LoadLobby(bool withTutorial = false) {
    // Returns once the lobby reports itself initialised, which can be before its start-up queue
    // has ended. One frame is stepped first so the menu can be found, and the tutorial is detached
    // before the queue gets to it. The current scene is looked up again on each poll rather than
    // held across frames.
    if (!engine::SceneManager::LoadScene("Lobby")) return false;
    StepFrames(1);
    if (!withTutorial && menu()) menu()->uiTutorial = nullptr;
    return StepUntilReal([] {
      auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
      return lobby && lobby->isInit;
    });
  }
  // Gives null when the current scene is not the lobby or its interface is not there yet. The menu
  // stays owned by the lobby, so the pointer must not be used after a scene change.
  UILobbyMenu* menu() {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby && lobby->uiLobby ? lobby->uiLobby->uiLobbyMenu.get() : nullptr;
  }
  // A failed assertion here leaves only this helper; the calling test is marked failed but carries
  // on.
  void AnswerAlert(bool yes) {
    ASSERT_TRUE(Alert::isOpened());
    Alert* alert = Alert::instance();
    ASSERT_TRUE(engine::testing::Click((yes ? alert->btnYes : alert->btnNo)->gameObject()));
  }

  // Declared before the content that works in it, so it is destroyed after that content.
  engine::testing::TempFolder bookFolder{"quendle-lobby-books"};
  std::unique_ptr<devserver::BookContent> books;
  devserver::Library library;
};

TEST_F(LobbyShelfTest, ShelfShowsTheGrantedBooksAndTheQueueRunsToTheEnd) {
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  ASSERT_NE(m, nullptr);
  const auto courses = devserver::BookContent::SampleCourses();
  ASSERT_EQ(m->uiBookCoverList().size(), courses.size());
  // Tiles have to follow the server's order, not merely match in number.
  for (std::size_t i = 0; i < courses.size(); ++i)
    EXPECT_EQ(m->uiBookCoverList()[i]->bookCover().courseId, courses[i].courseId);
  ASSERT_TRUE(StepUntilReal([&] { return !m->isRunningActions(); }));
  for (const auto& cover : m->uiBookCoverList()) {
    EXPECT_TRUE(cover->isDownImage);
    EXPECT_TRUE(cover->goDown->activeSelf()) << "not downloaded yet";
    EXPECT_FALSE(cover->btnDelete->gameObject()->activeSelf());
  }
  // Compares pointers: the lookup must return the very tile on the shelf, not an equal one.
  EXPECT_EQ(m->FindBook(static_cast<int>(courses[1].courseId)), m->uiBookCoverList()[1].get());

  // A refresh rebuilds from the pool: one tile per record, in order.
  conn->StartRoutine(m->RefreshBookList());
  ASSERT_TRUE(StepUntilReal([&] { return !HBBehaviour::screenLoading()->isShow(); }));
  conn->StartRoutine(m->RefreshBookList());
  // Lets the routine get under way, so the wait below does not pass merely because the loader has
  // not been shown yet.
  StepFramesReal(2);
  ASSERT_TRUE(StepUntilReal([&] { return !HBBehaviour::screenLoading()->isShow(); }));
  // Two refreshes have run by now; tiles left over from either would make the count too high.
  ASSERT_EQ(m->uiBookCoverList().size(), courses.size());
  EXPECT_EQ(m->uiBookCoverList()[0]->bookCover().courseId, courses[0].courseId);
}

TEST_F(LobbyShelfTest, DownloadThenDeleteABook) {
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  ASSERT_TRUE(StepUntilReal([&] { return !m->isRunningActions(); }));
  UIQNBookCover* cover = m->uiBookCoverList()[0].get();
  // Outside the range of real progress, so a download that reports nothing cannot pass for one
  // that reached 1.
  float lastRate = -1;
  // Captures a local by reference, so the test waits for the download to end before it returns.
  cover->OnUpdateDownPrg.Add([&](float r) { lastRate = r; });

  ASSERT_TRUE(engine::testing::Click(cover->btnDown->gameObject()));
  AnswerAlert(true);
  ASSERT_TRUE(StepUntilReal([&] { return m->uiDownBook->gameObject()->activeSelf(); }));
  cover->ProceedForDownloading();  // a second yes while one runs starts nothing
  ASSERT_TRUE(StepUntilReal([&] { return !cover->stopDownBook.IsRunning(); }, 4000));
  EXPECT_FLOAT_EQ(lastRate, 1.0f);
  EXPECT_FALSE(m->uiDownBook->gameObject()->activeSelf()) << "the page closes once the download ends";
  ASSERT_TRUE(Alert::isOpened());
  EXPECT_EQ(Alert::instance()->lbText->text(), Lt::text("BOOK_DOWNLOAD_COMPLETE"));
  // The result alert is answered here so that the next alert is the delete question.
  AnswerAlert(true);
  EXPECT_TRUE(Utils::CheckDownBook(cover->bookCover()));
  EXPECT_FALSE(cover->goDown->activeSelf());
  EXPECT_TRUE(cover->btnDelete->gameObject()->activeSelf());

  ASSERT_TRUE(engine::testing::Click(cover->btnDelete->gameObject()));
  AnswerAlert(true);
  ASSERT_TRUE(StepUntilReal([&] { return !HBBehaviour::screenLoading()->isShow(); }));
  // The whole book folder must be gone, not just the file the path names.
  EXPECT_FALSE(fs::exists(fs::path(Address::GetVexmoorPath(cover->bookCover())).parent_path()));
  EXPECT_TRUE(cover->goDown->activeSelf());
  EXPECT_FALSE(cover->btnDelete->gameObject()->activeSelf());
}

// Opening a book marks it used, so the books removed first to make room are the ones least
// recently opened.
TEST_F(LobbyShelfTest, OpeningADownloadedBookMarksItUsed) {
  const auto course = devserver::BookContent::SampleCourses()[0];
  // Built from the server's course data, this has to be the same folder the tile works out from
  // its own record.
  const fs::path folder =
      fs::path(Address::GetVexmoorPath(devserver::BookContent::PackagePath(course), course.courseId)).parent_path();
  ASSERT_FALSE(folder.empty());
  // The folder and its stamp are prepared before the lobby loads, so the tile already finds the
  // book there. No package content is needed for it to count as downloaded.
  fs::create_directories(folder);
  const engine::DateTime longAgo(2020, 1, 1);
  ASSERT_TRUE(BookStamp::Write(folder, BookStamp{engine::DateTime::Now(), longAgo}));
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  ASSERT_TRUE(StepUntilReal([&] { return !m->isRunningActions(); }));
  UIQNBookCover* cover = m->uiBookCoverList()[0].get();
  ASSERT_FALSE(cover->goDown->activeSelf()) << "the book counts as downloaded";
  // Loading the shelf must leave the stamp alone; otherwise the check after the click would prove
  // nothing.
  ASSERT_EQ(BookStamp::LastUsed(folder), longAgo);
  ASSERT_TRUE(engine::testing::Click(cover->btnCover->gameObject()));
  // An exact comparison, so the clock must not move between the click and this line.
  EXPECT_EQ(BookStamp::LastUsed(folder), engine::DateTime::Now());
}

// The download page shows some progress from the start, opens only once the tile's cover is
// there, and cannot be closed while the package unpacks.
TEST_F(LobbyShelfTest, TheDownloadPageWaitsForTheCoverAndStaysWhileUnpacking) {
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  ASSERT_TRUE(StepUntilReal([&] { return !m->isRunningActions(); }));
  UIQNBookCover* cover = m->uiBookCoverList()[0].get();
  UIDownBook* page = m->uiDownBook.get();
  float lastRate = -1;
  cover->OnUpdateDownPrg.Add([&](float r) { lastRate = r; });

  cover->isDownImage = false;  // as while the cover is still on its way
  ASSERT_TRUE(engine::testing::Click(cover->btnDown->gameObject()));
  AnswerAlert(true);
  // Gives the page several frames in which it could wrongly open before checking that it has not.
  StepFramesReal(10);
  EXPECT_FALSE(page->gameObject()->activeSelf()) << "the page waits for the cover";
  cover->isDownImage = true;
  ASSERT_TRUE(StepUntilReal([&] { return page->gameObject()->activeSelf(); }));
  EXPECT_FLOAT_EQ(page->prgDown->value(), 0.1f) << "a bar that shows it has started";

  // Both conditions are needed: progress past one half and the asset manager actually unpacking.
  // Testing the keys any earlier would hit the download stage, where other rules may apply.
  ASSERT_TRUE(StepUntilReal([&] { return lastRate > 0.5f && AssetManager::Instance()->isUnZip(); }, 4000));
  engine::testing::PressBack();
  StepFrames(1);
  EXPECT_TRUE(page->gameObject()->activeSelf()) << "the back key does not stop unpacking";
  ASSERT_TRUE(engine::testing::Click(page->btnCancelDownload->gameObject()));
  // Unpacking can finish between the wait and this click, so the refusal is checked only while it
  // is still going on.
  if (AssetManager::Instance()->isUnZip()) {
    AnswerAlert(true);
    EXPECT_TRUE(page->gameObject()->activeSelf()) << "nor does the cancel button";
  }
  ASSERT_TRUE(StepUntilReal([&] { return !cover->stopDownBook.IsRunning(); }, 4000));
  EXPECT_FLOAT_EQ(lastRate, 1.0f);
  // Whether the result alert is up depends on how the cancel click fell, so it is answered only if
  // present.
  if (Alert::isOpened()) AnswerAlert(true);
  EXPECT_TRUE(Utils::CheckDownBook(cover->bookCover()));
}

TEST_F(LobbyShelfTest, AFailedDownloadIsToldAsAFailure) {
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  ASSERT_TRUE(StepUntilReal([&] { return !m->isRunningActions(); }));
  UIQNBookCover* cover = m->uiBookCoverList()[1].get();
  // The record stays in the book list, so the tile exists and only fetching its package fails.
  fs::remove(books->PackageFile(books->courses()[1]));
  // Called directly, which skips the question the download button asks first.
  cover->ProceedForDownloading();
  ASSERT_TRUE(StepUntilReal([&] { return !cover->stopDownBook.IsRunning(); }, 4000));
  // The downloader tells its own failure first; the tile's result alert replaces it.
  ASSERT_TRUE(Alert::isOpened());
  EXPECT_EQ(Alert::instance()->lbText->text(), Lt::text("BOOK_DOWNLOAD_FAIL"));
  AnswerAlert(true);
  EXPECT_FALSE(Utils::CheckDownBook(cover->bookCover()));
  EXPECT_TRUE(cover->goDown->activeSelf());
  EXPECT_FALSE(m->uiDownBook->gameObject()->activeSelf());
}

TEST_F(LobbyShelfTest, ABookWithoutPackageOpensAtOnceAndOffersNoDelete) {
  ASSERT_TRUE(LoadLobby());
  UILobbyMenu* m = menu();
  // No package path is set, so there is nothing to download and both the download mark and the
  // delete button stay hidden.
  QNBookCover record;
  record.courseId = 77;
  record.name = "No package";
  UIQNBookCover* cover = m->SpawnBook(record, false);
  EXPECT_FALSE(cover->goDown->activeSelf());
  EXPECT_FALSE(cover->btnDelete->gameObject()->activeSelf());
  // The delete button is hidden, so the step behind it is called directly.
  cover->ProceedForDeletingBook();
  EXPECT_FALSE(HBBehaviour::screenLoading()->isShow()) << "nothing to delete, nothing to wait for";
  bool opened = false;
  LobbyHooks::openBookPage = [&](std::shared_ptr<BookInfo>, const QNBookCover& c) { opened = c.courseId == 77; };
  cover->OnButton_btnCover();
  EXPECT_FALSE(opened) << "course 77 is unknown to the server: the failed book info opens nothing";
}

TEST_F(LobbyShelfTest, AFailedStartUpRequestDoesNotStallTheQueue) {
  // Replaces the fixture's route before loading, since the lobby asks for the room info during
  // start-up.
  server->Route("/ZDContents/getRoomInfo", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":{"code":1,"message":"no"}})", "application/json");
  });
  bool tutorialAsked = false;
  ASSERT_TRUE(LoadLobby(true));
  UILobbyMenu* m = menu();
  // The condition also plays the user: it answers the failure alert and closes the tutorial,
  // because the queue waits for the tutorial to close.
  ASSERT_TRUE(StepUntilReal([&] {
    if (Alert::isOpened()) engine::testing::Click(Alert::instance()->btnYes->gameObject());
    if (m->uiTutorial && m->uiTutorial->gameObject()->activeInHierarchy()) {
      tutorialAsked = true;
      engine::testing::Click(m->uiTutorial->btnClose->gameObject());
    }
    return !m->isRunningActions();
  }));
  EXPECT_TRUE(tutorialAsked) << "the tutorial step after the failed room info still ran";
  // Nothing may be left waiting: the queue has to be worked through, not just stopped.
  EXPECT_EQ(m->pendingActions(), 0u);
}

// A homework row in the room info brings the panel in; its list failing still lets the queue
// go on to the tutorial.
TEST_F(LobbyShelfTest, AFailedHomeworkListStillEndsItsStartUpStep) {
  server->Route("/ZDContents/getRoomInfo", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":{"code":0,"data":{"lobby_menu":[{"menu_id":1,"menu_name":"Homework"}]}}})",
                    "application/json");
  });
  server->Route("/quest/list_v2", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":{"code":1,"message":"no"}})", "application/json");
  });
  bool tutorialAsked = false;
  bool panelAtTutorial = false;
  ASSERT_TRUE(LoadLobby(true));
  UILobbyMenu* m = menu();
  ASSERT_TRUE(StepUntilReal([&] {
    if (Alert::isOpened()) engine::testing::Click(Alert::instance()->btnYes->gameObject());
    // The tutorial offers its homework page exactly when the panel was shown at its opening.
    if (m->uiTutorial && m->uiTutorial->gameObject()->activeInHierarchy()) {
      tutorialAsked = true;
      // Read before the close click below, while the tutorial is still in the state it opened
      // with.
      panelAtTutorial = m->uiTutorial->tglHomework->gameObject()->activeSelf();
      engine::testing::Click(m->uiTutorial->btnClose->gameObject());
    }
    return !m->isRunningActions();
  }));
  EXPECT_TRUE(tutorialAsked);
  EXPECT_TRUE(panelAtTutorial);
  // A failed list does not take the panel away again.
  EXPECT_TRUE(m->HomeworkShown());
  const auto seen = server->Requests();
  // Exactly one request shows that the homework step really ran and that its failure was not
  // retried.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& r) { return r.path == "/quest/list_v2"; }), 1);
  EXPECT_EQ(m->pendingActions(), 0u);
}

TEST_F(LobbyShelfTest, AFailedBookListDoesNotLeaveTheLobbyLoadingForEver) {
  server->Route("/quendle/book_list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":{"code":1,"message":"down"}})", "application/json");
  });
  // Loaded directly because the helper waits for a successful initialisation, while this test
  // waits for the failure.
  ASSERT_TRUE(engine::SceneManager::LoadScene("Lobby"));
  StepFrames(1);
  // A reference that turns false once the lobby is destroyed. A plain pointer would dangle after
  // the scene change and could not be tested at the end.
  engine::Ref<Lobby> lobby(dynamic_cast<Lobby*>(SceneBase::curScene()));
  ASSERT_TRUE(StepUntilReal([&] { return lobby && lobby->loadFailed(); }));
  EXPECT_FALSE(net.ui.alerts.empty()) << "the transport told the failure";
  // The lobby lets go of the loader and goes back to the login scene.
  ASSERT_TRUE(StepUntilReal([&] {
    SceneBase* s = SceneBase::curScene();
    // Scene types are told apart by address, so the reference returned must be the shared Login
    // object itself.
    return s && &s->sceneType() == &SceneType::Login;
  }));
  EXPECT_FALSE(lobby) << "the lobby is gone";
}

}  // namespace
