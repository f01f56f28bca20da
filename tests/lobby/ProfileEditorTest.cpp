/*
 * Runs the profile editor and the picture popup against a development backend, using real
 * requests, taps and typed keys. A test signs an account in, fetches its profile, opens the editor
 * on that record and compares three things: what was sent, what the server then holds and what
 * RecordingBoard was asked to do. The gallery is answered with a native message once the plugin
 * has recorded the call. Replies arrive in real time, so waits go through StepUntilReal, and Idle
 * tells whether the loading overlay has been released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppComponents.h"
#include "app/ScreenLoading.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIPicturePopup.h"
#include "lobby/UIProfile.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/CommunityPackets.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/NativeMessages.h"
#include "platform/NativePlugin.h"
#include "tests/app/ModelFixture.h"
#include "ui/Lt.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;

// The board as the editor sees it: it records what the editor asks of it.
class RecordingBoard : public UIPopup, public StudyTalkBoard {
  ENGINE_COMPONENT(RecordingBoard)
 public:
  // Keeps the pointers themselves, so a test can check that the board got the same record and not
  // a copy.
  std::vector<std::shared_ptr<SC_GetProfile>> profiles;
  int loads = 0;
  int closes = 0;
  void SetProfile(std::shared_ptr<SC_GetProfile> profile) override { profiles.push_back(std::move(profile)); }
  // Ends without yielding, so the board never holds up a caller that waits for it.
  engine::Routine LoadCommunityData() override {
    ++loads;
    co_return;
  }
  void Close() override {
    ++closes;
    // The base call makes the popup really close besides being counted.
    UIPopup::Close();
  }
};

// The factor is 138 divided by the shorter side: 200x100 is scaled by 1.38 to 276x138, and 100x400
// becomes 138x552. A zero side allows no such division, so the result is 138x138.
TEST(ProfileFitTest, TheShorterSideIs138AndAZeroSideKeepsTheDefault) {
  const struct {
    Vector2 sprite, size;
  } cases[] = {{{200, 100}, {276, 138}}, {{100, 400}, {138, 552}}, {{64, 64}, {138, 138}},
               {{0, 50}, {138, 138}},    {{50, 0}, {138, 138}},    {{0, 0}, {138, 138}}};
  for (const auto& c : cases) {
    const Vector2 got = UIProfile::FitProfileSize(c.sprite);
    EXPECT_FLOAT_EQ(got.x, c.size.x) << c.sprite.x << "x" << c.sprite.y;
    EXPECT_FLOAT_EQ(got.y, c.size.y) << c.sprite.x << "x" << c.sprite.y;
  }
}

TEST(PictureFitTest, TheLongerSideIs680AndAZeroSideKeepsTheDefault) {
  // Neither square nor 680 on a side, so a returned default can't be taken for a fitted size.
  const Vector2 def{500, 400};
  const struct {
    // The factor is 680 divided by the longer side: 1000x500 is scaled by 0.68 to 680x340. Small
    // pictures are enlarged too, as 90x90 shows.
    Vector2 sprite, size;
  } cases[] = {{{1000, 500}, {680, 340}}, {{300, 600}, {340, 680}}, {{90, 90}, {680, 680}},
               {{0, 300}, {500, 400}},    {{300, 0}, {500, 400}}};
  for (const auto& c : cases) {
    const Vector2 got = UIPicturePopup::FitPictureSize(c.sprite, def);
    EXPECT_FLOAT_EQ(got.x, c.size.x) << c.sprite.x << "x" << c.sprite.y;
    EXPECT_FLOAT_EQ(got.y, c.size.y) << c.sprite.x << "x" << c.sprite.y;
  }
}

// The editor and the picture popup from their templates, with the app model, against the
// development backend; the gallery is answered by message, as the phone's plugin would.
class ProfileEditorTest : public model_test::ModelFixture {
 protected:
  void SetUp() override {
    // Installed before the fixture is set up, so that plugin calls made during the set-up already
    // reach this instance. TearDown goes the other way round and removes it last.
    plugin = std::make_shared<platform::DesktopNativePlugin>();
    platform::NativePlugin::Install(plugin);
    platform::NativeMessages::Clear();
    ModelFixture::SetUp();
    RegisterAppComponents();
    model = CreateModel();
    board = MakeStretched("Board", sceneCanvas(), false)->AddComponent<RecordingBoard>();
  }
  void TearDown() override {
    ModelFixture::TearDown();
    platform::NativeMessages::Clear();
    platform::NativePlugin::Install(nullptr);
  }

  // A member signs in (as far as the backend is concerned: the token carries the user).
  std::string SignIn(const std::string& email) {
    // The account is created directly on the backend and no login request is sent. SetUser has to
    // come before MakeAccessToken, which takes the user from the model. Signing in with another
    // address switches the later calls to that account.
    const std::string userNo = server->accounts().AddEmailAccount(email, "password1", 1);
    SC_Login login;
    login.uid = userNo;
    model->SetUser(login);
    model->gsconn()->MakeAccessToken();
    return userNo;
  }

  template <class Reply>
  std::shared_ptr<Reply> Call(std::shared_ptr<ReqPacket> request) {
    // Sends the request and steps frames until the waiter is done. A missing reply is recorded as
    // a failure but doesn't end the test, and an error reply gives null, so callers assert on the
    // result.
    engine::Ref<PacketWaiter> waiter = model->gsconn()->Send(std::move(request));
    EXPECT_TRUE(StepUntilReal([&] { return !waiter->bWait; })) << "no reply";
    if (waiter->isError()) return nullptr;
    return waiter->GetPacket<Reply>();
  }
  std::shared_ptr<SC_GetProfile> ServerProfile() { return Call<SC_GetProfile>(std::make_shared<CS_GetProfile>()); }

  UIProfile* SpawnEditor() {
    auto* editor = HBBehaviour::SpawnObj<UIProfile>(HBBehaviour::LoadTemplate("Prefabs/UIProfile"), sceneCanvas());
    // Hidden and given its board first; the test then calls Open with a profile.
    editor->gameObject()->SetActive(false);
    editor->SetData(board);
    return editor;
  }

  fs::path WritePng(const std::string& name, int w, int h) {
    // The pixels are never set, as the tests only use the picture's size.
    engine::Texture2D t(w, h);
    const std::vector<std::uint8_t> bytes = t.EncodeToPNG();
    const fs::path path = dataDir() / name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The gallery was asked for (once more than before) and answers with path.
  bool AnswerGallery(std::size_t asked, const std::string& path) {
    // Compares the total number of LoadGallery calls so far with asked, which is a running total
    // and not a difference. On a mismatch nothing is sent, so the editor never gets an answer it
    // didn't ask for.
    std::size_t n = 0;
    for (const std::string& m : plugin->pluginMethods()) n += m == "LoadGallery";
    if (n != asked) return false;
    platform::NativeMessages::Send("AOSManager", "OnComplete_LoadGallery", R"({"path":")" + path + R"("})");
    StepFramesReal(3);
    return true;
  }
  std::size_t GalleryCalls() const {
    std::size_t n = 0;
    for (const std::string& m : plugin->pluginMethods()) n += m == "LoadGallery";
    return n;
  }

  void StepFramesReal(int n) {
    for (int i = 0; i < n; ++i) {
      StepFrames(1);
      // Sleeps in real time between frames, so that work outside the frame loop can finish; 30
      // frames take at least 60 milliseconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // A running total for the server, so tests either take a baseline first or count their own
  // set-up requests in.
  std::size_t ProfileSets() const { return server->RequestCount("/asp/Quendle/SetProfile"); }
  bool Idle() {
    ScreenLoading* overlay = HBBehaviour::screenLoading();
    // A missing overlay counts as idle, as does one that nobody holds.
    return !overlay || overlay->refCount() == 0;
  }

  // Shared with the installed plugin, so the test can read the calls recorded on it.
  std::shared_ptr<platform::DesktopNativePlugin> plugin;
  Model* model = nullptr;
  RecordingBoard* board = nullptr;
};

// The learner's decisions, each on a fresh account whose server profile is set first.
TEST_F(ProfileEditorTest, ConfirmSendsWhatTheEditorShows) {
  // Twice as wide as high, so the fitted size of 276x138 can be told from the square default.
  const fs::path wide = WritePng("wide.png", 200, 100);
  const fs::path broken = dataDir() / "broken.png";
  std::ofstream(broken) << "this is no picture";
  const fs::path serverPicture = WritePng("mine.png", 40, 40);

  // Type goes through the input field, key by key, while TypeUncut sets its text directly and so
  // gets past the length limit. Pick only answers a gallery that an earlier step has opened.
  enum class Act { TapMan, TapWoman, TapCustom, ChangePicture, Pick, Type, TypeUncut, Enter };
  struct Step {
    Act act;
    std::string arg;
  };
  // One learner's session: the profile before it, the steps, and what must follow. In the table,
  // code 1 goes with the man picture, 2 with the woman picture, 3 with a newly picked one and 4
  // with keeping the server's own. Without a code no request may be sent, and nick and uploaded
  // are then not looked at.
  struct Case {
    const char* label;
    std::optional<ProfileState> before;  // the profile set on the server first; none: no profile
    bool beforePicture;
    std::vector<Step> steps;
    // What was sent: none means nothing was.
    std::optional<int> code;
    std::string nick;
    bool uploaded;  // the server got a new picture
    bool closed;
    // Runs after the common checks, while the editor still exists.
    std::function<void(UIProfile*)> check = nullptr;  // what else the editor must show
  };
  const std::string wideArg = wide.string(), brokenArg = broken.string(), folderArg = dataDir().string();
  // The nickname limit counts characters, not bytes: 14 Hangul syllables and "abc" make 17
  // characters, so the "c" is cut and 16 remain, though those take 44 bytes in UTF-8.
  const Case cases[] = {
      {"a first profile with the woman picture", std::nullopt, false,
       {{Act::Type, "Mina"}, {Act::TapWoman, ""}, {Act::Enter, ""}}, 2, "Mina", false, true},
      {"a gallery picture", std::nullopt, false,
       {{Act::TapCustom, ""}, {Act::Pick, wideArg}, {Act::Type, "Mina"}, {Act::Enter, ""}}, 3, "Mina", true, true,
       [](UIProfile* e) {
         // The picked picture is 200x100, so the shorter side becomes 138 and the longer one 276.
         const Vector2 size = e->imgProfile->rectTransform()->rect().size();
         EXPECT_FLOAT_EQ(size.x, 276);
         EXPECT_FLOAT_EQ(size.y, 138);
       }},
      {"a picked picture is not sent with a default one", std::nullopt, false,
       {{Act::TapCustom, ""}, {Act::Pick, wideArg}, {Act::TapMan, ""}, {Act::Type, "Mina"}, {Act::Enter, ""}}, 1,
       "Mina", false, true},
      {"a picture that does not load falls back to the man picture shown", ProfileState::Def_woman, false,
       {{Act::TapCustom, ""}, {Act::Pick, brokenArg}, {Act::Enter, ""}}, 1, "Mina", false, true,
       [](UIProfile* e) {
         // The account had the woman picture, so the man toggle being on shows the fallback and
         // not the earlier choice.
         EXPECT_FALSE(e->imgProfile->gameObject()->activeSelf());
         EXPECT_TRUE(e->tglDefMan->isOn());
       }},
      {"a folder from the picker is no picture", ProfileState::Def_woman, false,
       {{Act::TapCustom, ""}, {Act::Pick, folderArg}, {Act::Enter, ""}}, 1, "Mina", false, true},
      {"custom without a picture and the same nickname closes", ProfileState::Def_man, false,
       {{Act::TapCustom, ""}, {Act::Pick, ""}, {Act::Enter, ""}}, std::nullopt, "", false, true},
      {"custom without a picture keeps the server's", ProfileState::Def_man, false,
       {{Act::TapCustom, ""}, {Act::Pick, ""}, {Act::Type, "Mina2"}, {Act::Enter, ""}}, 4, "Mina2", false, true},
      {"an own picture opens on custom and is kept", ProfileState::Custom, true,
       {{Act::Type, "Mina2"}, {Act::Enter, ""}}, 4, "Mina2", false, true},
      {"an own picture replaced through the change button", ProfileState::Custom, true,
       {{Act::ChangePicture, ""}, {Act::Pick, wideArg}, {Act::Enter, ""}}, 3, "Mina", true, true},
      {"the woman picture opens selected", ProfileState::Def_woman, false,
       {{Act::Type, "Mina2"}, {Act::Enter, ""}}, 2, "Mina2", false, true},
      {"the same default picture and nickname is sent again", ProfileState::Def_woman, false,
       {{Act::Enter, ""}}, 2, "Mina", false, true},
      {"no nickname", std::nullopt, false, {{Act::TapWoman, ""}, {Act::Enter, ""}}, std::nullopt, "", false, false},
      {"a 17th typed character is cut", std::nullopt, false,
       {{Act::TapMan, ""}, {Act::Type, "가나다라마바사아자차카타파하abc"}, {Act::Enter, ""}}, 1, "가나다라마바사아자차카타파하ab",
       false, true, [](UIProfile* e) { EXPECT_EQ(e->lbNickLength->text(), "16/16"); }},
      {"a nickname of 17 characters that got past the input", std::nullopt, false,
       {{Act::TapMan, ""}, {Act::TypeUncut, "abcdefghijklmnopq"}, {Act::Enter, ""}}, std::nullopt, "", false, false,
       [this](UIProfile*) {
         // Confirming checks the length again, for text that the field didn't cut. The alert is
         // dismissed here so that it isn't left over for what follows.
         EXPECT_TRUE(AlertShown());
         EXPECT_EQ(AlertText(), Lt::text("NOTICE_CHARACTER", 16));
         ClickYes();
         StepFrames(3);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Nicknames are unique on the backend: each case starts on an empty one.
    server->ResetControls();
    // The counter gives every case an account of its own: kid1, kid2 and so on.
    SignIn("kid" + std::to_string(++n) + "@example.com");
    if (c.before) {
      // Sent as a packet and not through the editor. The nickname is "Mina" in each case, which is
      // what a case without a Type step is expected to send.
      auto set = Call<SC_SetProfile>(std::make_shared<CS_SetProfile>(
          *c.before, c.beforePicture ? serverPicture.string() : std::string(), "Mina"));
      ASSERT_TRUE(set);
    }
    std::shared_ptr<SC_GetProfile> profile = ServerProfile();
    ASSERT_TRUE(profile);
    // Copied now, because the editor later changes this same record in place.
    const std::string imgBefore = profile->imgPath;
    // The board is shared by all cases, so its records are emptied for each one.
    board->profiles.clear();
    board->loads = board->closes = 0;
    UIProfile* editor = SpawnEditor();
    // Taken before Open, so that a gallery call made by the opening itself would show.
    const std::size_t galleryBefore = GalleryCalls();
    editor->Open(profile);
    StepFramesReal(5);
    if (c.before == ProfileState::Custom) {
      // The server's own picture arrives some frames after Open, so its image is waited for.
      ASSERT_TRUE(StepUntilReal([&] { return editor->imgProfile->gameObject()->activeSelf(); }));
      EXPECT_TRUE(editor->tglCustom->isOn());
      EXPECT_EQ(GalleryCalls(), galleryBefore) << "opening on an own picture does not open the gallery";
    }
    // Taken after the set-up request above, so only what the editor sends is counted.
    const std::size_t setsBefore = ProfileSets();
    std::size_t asked = GalleryCalls();
    for (const Step& s : c.steps) {
      switch (s.act) {
        case Act::TapMan: ASSERT_TRUE(engine::testing::Click(editor->tglDefMan->gameObject())); break;
        case Act::TapWoman: ASSERT_TRUE(engine::testing::Click(editor->tglDefWoman->gameObject())); break;
        case Act::TapCustom: ASSERT_TRUE(engine::testing::Click(editor->tglCustom->gameObject())); break;
        case Act::ChangePicture: ASSERT_TRUE(engine::testing::Click(editor->btnChangeProfile->gameObject())); break;
        case Act::Pick:
          // Counts one further call for each Pick: the gallery must have been opened exactly once
          // since the last answer.
          ASSERT_TRUE(AnswerGallery(++asked, s.arg)) << "the gallery was not opened";
          // Gives the picked file time to load, or to fail, before the next step.
          StepFramesReal(30);
          break;
        case Act::Type:
          // What the field held is erased key by key.
          ASSERT_TRUE(engine::testing::Click(editor->inpNick->gameObject()));
          // One backspace for each code point and not for each byte: a field holding "Mina" gets
          // four, then the new text.
          engine::testing::Type(std::string(engine::Utf8::CountCodePoints(editor->inpNick->text()), '\b') + s.arg);
          break;
        case Act::TypeUncut: editor->inpNick->SetTextWithoutNotify(s.arg); break;
        case Act::Enter:
          ASSERT_TRUE(engine::testing::Click(editor->btnEnter->gameObject()));
          // Waits for the expected end state, closed or still open, with the overlay released. The
          // result isn't asserted here, since the checks below name what differs.
          StepUntilReal([&] { return Idle() && editor->gameObject()->activeInHierarchy() != c.closed; });
          break;
      }
      StepFrames(1);
    }
    EXPECT_EQ(ProfileSets() - setsBefore, c.code ? 1u : 0u);
    if (c.code) {
      auto sent = server->LastRequest("/asp/Quendle/SetProfile");
      ASSERT_TRUE(sent);
      EXPECT_EQ(sent->fields.Get("code"), std::to_string(*c.code));
      EXPECT_EQ(sent->fields.Get("profileName"), c.nick);
      // Asked from the server again, so that the stored profile is checked as well as the editor's
      // record.
      std::shared_ptr<SC_GetProfile> after = ServerProfile();
      ASSERT_TRUE(after);
      EXPECT_EQ(after->nick, c.nick);
      // The picture path changes exactly when a new picture was uploaded; keeping the old one or
      // choosing a default leaves it as it was.
      EXPECT_EQ(after->imgPath != imgBefore, c.uploaded) << after->imgPath;
      ASSERT_EQ(board->profiles.size(), 1u);
      EXPECT_EQ(board->profiles[0], profile) << "the board gets the editor's record, changed in place";
      EXPECT_EQ(profile->nick, c.nick);
    }
    EXPECT_EQ(editor->gameObject()->activeInHierarchy(), !c.closed);
    if (c.closed) {
      // The account has a profile in every case that closes, so the board is loaded and never
      // closed.
      EXPECT_EQ(board->loads, 1) << "closing with a profile loads the board";
      EXPECT_EQ(board->closes, 0);
    }
    if (c.check) c.check(editor);
    EXPECT_TRUE(Idle());
    // Removed at once, so the next case's editor is alone on the canvas.
    engine::DestroyImmediate(editor->gameObject());
  }
}


TEST_F(ProfileEditorTest, ClosingWithoutAProfileClosesTheBoard) {
  // Closing by the button has two outcomes: without a profile the board closes too and loads
  // nothing, while with one it stays and loads once.
  for (bool withProfile : {false, true}) {
    SCOPED_TRACE(withProfile);
    SignIn(withProfile ? "set@example.com" : "unset@example.com");
    if (withProfile) ASSERT_TRUE(Call<SC_SetProfile>(std::make_shared<CS_SetProfile>(ProfileState::Def_man, "", "Set")));
    std::shared_ptr<SC_GetProfile> profile = ServerProfile();
    ASSERT_TRUE(profile);
    board->loads = board->closes = 0;
    board->Open();
    UIProfile* editor = SpawnEditor();
    editor->Open(profile);
    StepFrames(2);
    ASSERT_TRUE(engine::testing::Click(editor->btnClose->gameObject()));
    StepSeconds(0.5);
    EXPECT_FALSE(editor->gameObject()->activeInHierarchy());
    EXPECT_EQ(board->closes, withProfile ? 0 : 1);
    EXPECT_EQ(board->loads, withProfile ? 1 : 0);
    // The total runs across both passes, so the pass without a profile has to come first. The 1 in
    // the second pass is the test's own set-up request.
    EXPECT_EQ(ProfileSets(), withProfile ? 1u : 0u) << "closing sends nothing";
    engine::DestroyImmediate(editor->gameObject());
  }
}

TEST_F(ProfileEditorTest, ATakenNicknameIsMarkedUntilItIsEdited) {
  SignIn("first@example.com");
  ASSERT_TRUE(Call<SC_SetProfile>(std::make_shared<CS_SetProfile>(ProfileState::Def_man, "", "Taken")));
  SignIn("second@example.com");
  std::shared_ptr<SC_GetProfile> profile = ServerProfile();
  ASSERT_TRUE(profile);
  UIProfile* editor = SpawnEditor();
  editor->Open(profile);
  StepFrames(2);
  ASSERT_TRUE(engine::testing::Click(editor->inpNick->gameObject()));
  engine::testing::Type("Taken");
  ASSERT_TRUE(engine::testing::Click(editor->btnEnter->gameObject()));
  // The two requests are the first account's own and the editor's refused one.
  ASSERT_TRUE(StepUntilReal([&] { return ProfileSets() == 2 && Idle(); }));
  StepFrames(2);
  EXPECT_TRUE(editor->gameObject()->activeInHierarchy()) << "stays open";
  EXPECT_TRUE(editor->goAlready->activeSelf());
  EXPECT_FALSE(AlertShown()) << "the editor tells the learner itself";
  // A refused nickname must not reach the board.
  EXPECT_TRUE(board->profiles.empty());
  ASSERT_TRUE(engine::testing::Click(editor->inpNick->gameObject()));
  // The field still holds "Taken", so this makes "Taken2", six characters. The mark has to go on
  // the edit itself, before anything is sent again.
  engine::testing::Type("2");
  EXPECT_FALSE(editor->goAlready->activeSelf());
  EXPECT_EQ(editor->lbNickLength->text(), "6/16");
  ASSERT_TRUE(engine::testing::Click(editor->btnEnter->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !editor->gameObject()->activeInHierarchy() && Idle(); }));
  // Only the accepted attempt is recorded.
  ASSERT_EQ(board->profiles.size(), 1u);
  EXPECT_EQ(board->profiles[0]->nick, "Taken2");
  EXPECT_EQ(board->profiles[0]->state, ProfileState::Def_man);
  EXPECT_EQ(board->loads, 1);
}

// The picture popup against the backend's post pictures and local files.
TEST_F(ProfileEditorTest, ThePicturePopupFitsEachPictureAndKeepsTheLastOne) {
  SignIn("viewer@example.com");
  server->backend().community().Seed(101, 1, 1, 0);
  auto list = Call<SC_CommunityList>(std::make_shared<CS_CommunityList>(1, 101, 10));
  ASSERT_TRUE(list && list->datas && !list->datas->empty());
  // Refers into the list, which therefore has to stay alive as long as post is used.
  const StudyTalkData& post = list->datas->front();
  ASSERT_FALSE(post.fileUrl.empty());

  auto* popup = HBBehaviour::SpawnObj<UIPicturePopup>(HBBehaviour::LoadTemplate("Prefabs/UIPicturePopup"), sceneCanvas());
  popup->gameObject()->SetActive(false);
  popup->SetData();
  auto size = [&] { return popup->imgPicture->rectTransform()->rect().size(); };
  // Alpha tells the loading state: 0 while a picture is being fetched and 1 once the image is
  // shown again, even after a failed load.
  auto alpha = [&] { return popup->imgPicture->color().a; };

  // A file that is no picture, in a popup that has shown none: the default size, and it is
  // tried again when opened again.
  const fs::path broken = dataDir() / "broken.png";
  std::ofstream(broken) << "no picture";
  popup->Open(9002, broken.string(), true);
  ASSERT_TRUE(StepUntilReal([&] { return Idle() && alpha() == 1; }));
  EXPECT_FLOAT_EQ(size().x, 680);
  EXPECT_FLOAT_EQ(size().y, 680);
  // Zero means that no picture is kept, so a failed one isn't mistaken for one already loaded.
  EXPECT_EQ(popup->seq(), 0);

  // The server counts requests by path, so the part of the address before "/asp/" is dropped.
  const std::string picturePath = post.fileUrl.substr(post.fileUrl.find("/asp/"));
  const std::size_t fetchesBefore = server->RequestCount(picturePath);
  popup->Open(post.boardSeq, post.fileUrl, false);
  // Checked before any frame is stepped: Open itself has to take the overlay.
  EXPECT_FALSE(Idle()) << "the input is blocked while the picture loads";
  EXPECT_FLOAT_EQ(alpha(), 0);
  ASSERT_TRUE(StepUntilReal([&] { return Idle() && alpha() == 1; }));
  const std::shared_ptr<engine::Sprite> sprite = popup->imgPicture->sprite();
  ASSERT_TRUE(sprite);
  // The size of the backend's picture isn't fixed here, so the expected width comes from the same
  // fitting function; the longer side is checked against 680 on its own.
  const Vector2 expected = UIPicturePopup::FitPictureSize(sprite->size(), {680, 680});
  EXPECT_FLOAT_EQ(std::max(size().x, size().y), 680);
  EXPECT_FLOAT_EQ(size().x, expected.x);
  EXPECT_EQ(server->RequestCount(picturePath), fetchesBefore + 1);

  // The same post's picture again: nothing is loaded.
  ASSERT_TRUE(engine::testing::Click(popup->btnClose->gameObject()));
  StepFrames(2);
  popup->Open(post.boardSeq, post.fileUrl, false);
  // Idle straight after Open, unlike the first time, because the sequence number matches the
  // picture kept.
  EXPECT_TRUE(Idle());
  // A few real frames, so that a late fetch would still show up in the count.
  StepFramesReal(5);
  EXPECT_EQ(server->RequestCount(picturePath), fetchesBefore + 1);
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());

  // A tall local picture.
  const fs::path tall = WritePng("tall.png", 100, 200);
  // A new sequence number replaces the kept picture; 100x200 is scaled by 3.4 to 340x680.
  popup->Open(9001, tall.string(), true);
  ASSERT_TRUE(StepUntilReal([&] { return Idle() && alpha() == 1; }));
  EXPECT_FLOAT_EQ(size().x, 340);
  EXPECT_FLOAT_EQ(size().y, 680);

}


// A picture whose server never answers gives the input back after the fetch's time limit, and
// is fetched again when it is opened again.
TEST_F(ProfileEditorTest, AStalledPictureLetsGoOfTheInputAfterFifteenSeconds) {
  SignIn("patient@example.com");
  server->backend().community().Seed(101, 1, 1, 0);
  auto list = Call<SC_CommunityList>(std::make_shared<CS_CommunityList>(1, 101, 10));
  ASSERT_TRUE(list && list->datas && !list->datas->empty());
  const StudyTalkData& post = list->datas->front();
  const std::string picturePath = post.fileUrl.substr(post.fileUrl.find("/asp/"));
  // Holds back only this picture's path, for far longer than the fetch limit checked below.
  server->DelayReplies(std::chrono::seconds(60), picturePath);

  auto* popup = HBBehaviour::SpawnObj<UIPicturePopup>(HBBehaviour::LoadTemplate("Prefabs/UIPicturePopup"), sceneCanvas());
  popup->gameObject()->SetActive(false);
  popup->SetData();
  // Measured on a real clock, since the limit concerns a network wait and not stepped frames.
  const auto started = std::chrono::steady_clock::now();
  popup->Open(post.boardSeq, post.fileUrl, false);
  ASSERT_FALSE(Idle());
  // The 40 seconds end before the server's 60, so the overlay can only be released by the fetch
  // giving up.
  ASSERT_TRUE(StepUntilReal([&] { return Idle(); }, 40)) << "the blocker is still held";
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Allows half a second below the limit and ten above it; for a limit of 15 seconds that is from
  // 14.5 to 25.
  EXPECT_GE(waited, ImageCache::kFetchTimeout - 0.5) << "it gave up before the server had its time";
  EXPECT_LT(waited, ImageCache::kFetchTimeout + 10) << "it waited for the server far beyond its limit";
  EXPECT_EQ(popup->seq(), 0);

  popup->Open(post.boardSeq, post.fileUrl, false);
  ASSERT_TRUE(StepUntilReal([&] { return Idle() && popup->imgPicture->color().a == 1; }));
  // The stalled fetch and the repeated one: the failure wasn't kept as a result.
  EXPECT_EQ(server->RequestCount(picturePath), 2u);
  EXPECT_TRUE(popup->imgPicture->sprite());
}


// The two upload calls without a picture still travel as multipart forms (with no parts), their
// text in the query, and the backend takes them.
TEST_F(ProfileEditorTest, UploadsWithoutAPictureAreEmptyForms) {
  SignIn("poster@example.com");
  // Holds the characters that have a meaning in a query string, a space and a non-ASCII letter, so
  // it only comes back whole if it is escaped and read back correctly.
  const std::string nick = "김&=+ %";
  auto set = Call<SC_SetProfile>(std::make_shared<CS_SetProfile>(ProfileState::Def_woman, "", nick));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->nick, nick);
  // NotChange with an empty path alters the nickname only, so the woman picture set before must
  // still be there.
  auto kept = Call<SC_SetProfile>(std::make_shared<CS_SetProfile>(ProfileState::NotChange, "", nick + "2"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->state, ProfileState::Def_woman);

  // Looks partly like a link, markup and an escape, and must still be stored exactly as written.
  const std::string text = "see www.example.com <b>hi</b> & 100% +1";
  auto written = Call<SC_CommunityWrite>(std::make_shared<CS_CommunityWrite>(101, text, "", 0));
  ASSERT_TRUE(written);
  EXPECT_GT(written->boardSeq, 0);

  for (const char* path : {"/asp/Quendle/SetProfile", "/asp/Quendle/CommunityWrite"}) {
    auto sent = server->LastRequest(path);
    ASSERT_TRUE(sent) << path;
    // Finding the prefix at position 0 means the header starts with it; the boundary after it
    // isn't compared.
    EXPECT_EQ(sent->Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u) << path;
  }
  auto list = Call<SC_CommunityList>(std::make_shared<CS_CommunityList>(1, 101, 10));
  ASSERT_TRUE(list && list->datas);
  ASSERT_EQ(list->datas->size(), 1u);
  EXPECT_EQ(list->datas->front().contents, text);
  EXPECT_EQ(list->datas->front().boardSeq, written->boardSeq);
  // The list shows the nickname from the second call, not the first.
  EXPECT_EQ(list->datas->front().userName, nick + "2");
}

}  // namespace
