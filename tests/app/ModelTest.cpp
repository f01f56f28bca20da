#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "account/Avatar.h"
#include "app/HardCode.h"
#include "app/MailSender.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "book/QNProgress.h"
#include "core/StringCompress.h"
#include "engine/codec/Base64.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/json/Json.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/GSConn.h"
#include "net/NetContext.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "tests/app/ModelFixture.h"
#include "ui/CountryObject.h"
#include "ui/Lt.h"

namespace {

using model_test::ModelFixture;

constexpr const char* kConstantsPath = "/asp/upload/api/json/orrinvale_const.json";
constexpr const char* kServerCheckPath = "/ZDConfig/quendle_info";

class ModelTest : public ModelFixture {};

TEST_F(ModelTest, StartUpAgainstTheBackend) {
  engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseTraditional);
  server->SetCountry("kr");
  Model* model = CreateModel();
  EXPECT_EQ(Model::instance(), model);
  EXPECT_EQ(model->systemLan(), "tw");
  EXPECT_EQ(model->systemLanUpper(), "TW");
  EXPECT_EQ(model->connLocale(), "EN");
  EXPECT_EQ(&NetContext::State(), static_cast<INetState*>(model));
  EXPECT_TRUE(engine::Screen::keepAwake());
  // The built-in texts have no column of their own for this language.
  EXPECT_EQ(Lt::text("NOTICE"), "Notice");

  ASSERT_TRUE(RunLoadGame(model));
  EXPECT_TRUE(model->isInit());
  EXPECT_EQ(model->connLocale(), "KR");
  EXPECT_EQ(model->saveData()->lastLang, "tw");
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(server->RequestCount(kConstantsPath), 1u);
  EXPECT_EQ(server->RequestCount(kServerCheckPath), 1u);
  // The push service had become ready before the server check went out.
  EXPECT_NE(model->mobileManager()->firebaseApp(), nullptr);
  // The downloaded language table answers and is kept for the next start.
  EXPECT_FALSE(Lt::loadPrevText());
  EXPECT_EQ(Lt::text("NOTICE"), "通知");
  EXPECT_TRUE(std::filesystem::exists(Address::gameDataPath + "/language.json"));
  // The server check's country is what the token and analytics report from now on.
  EXPECT_EQ(NetContext::State().connLocale(), "KR");

  // Later starts of the login scene do nothing again, also after a sign-out.
  model->Logout();
  ASSERT_TRUE(RunLoadGame(model));
  EXPECT_TRUE(model->isInit());
  EXPECT_EQ(server->RequestCount(kConstantsPath), 1u);
  EXPECT_EQ(server->RequestCount(kServerCheckPath), 1u);
}

// Objects shown by country were placed before the country was known; start-up places them
// again once the server check has told it.
TEST_F(ModelTest, StartUpReappliesTheCountryObjects) {
  struct Case {
    const char* country;
    bool koreanShown, elsewhereShown;
  } cases[] = {{"kr", true, false}, {"us", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    server->SetCountry(c.country);
    Model* model = CreateModel();
    // Each starts the opposite of where it belongs.
    auto make = [](const char* name, bool kor, bool elsewhere, bool active) {
      engine::GameObject* go = engine::GameObject::Create(name);
      auto* object = go->AddComponent<CountryObject>();
      object->KOR = kor;
      object->defaultView = elsewhere;
      go->SetActive(active);
      return go;
    };
    engine::GameObject* korean = make("goKorea", true, false, !c.koreanShown);
    engine::GameObject* elsewhere = make("goElsewhere", false, true, !c.elsewhereShown);
    ASSERT_TRUE(RunLoadGame(model));
    EXPECT_EQ(korean->activeSelf(), c.koreanShown);
    EXPECT_EQ(elsewhere->activeSelf(), c.elsewhereShown);
    engine::DestroyImmediate(korean);
    engine::DestroyImmediate(elsewhere);
    engine::DestroyImmediate(model->gameObject());
  }
}

TEST_F(ModelTest, UpdateAlertOffersOrRequiresTheUpdate) {
  struct Case {
    const char* type;
    bool yes;
    const char* textKey;
    bool twoButtons;
    bool storeOpened;
    bool quits;
  } cases[] = {
      {"A", false, "ASK_UPDATE", true, false, false},
      {"A", true, "ASK_UPDATE", true, true, false},
      {"B", true, "APP_UPDATE_MSG", false, true, true},
      {"C", true, "APP_UPDATE_MSG", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.yes ? " yes" : " no"));
    engine::Application::Reset();
    engine::Application::SetURLOpener("");
    server->ResetControls();
    SetVersionList(*server, std::string(R"([{"ver":"1.2.0","update_type":")") + c.type + R"("}])");
    Model* model = Model::instance() ? Model::instance() : CreateModel();
    GD::constanceTable.clear();

    engine::RoutineHandle startUp = StartLoadGame(model);
    ASSERT_TRUE(StepUntilReal(AlertShown));
    EXPECT_EQ(AlertText(), Lt::text(c.textKey));
    EXPECT_EQ(AlertTitle(), Lt::text("NOTICE"));
    EXPECT_EQ(NoButtonShown(), c.twoButtons);
    // Nothing goes on while the alert is up.
    StepFrames(10);
    EXPECT_EQ(server->RequestCount(kServerCheckPath), 0u);

    ASSERT_TRUE(c.yes ? ClickYes() : ClickNo());
    ASSERT_TRUE(StepUntilReal([&] { return !startUp.IsRunning(); }));
    const std::vector<std::string> opened = engine::Application::openedURLs();
    EXPECT_EQ(!opened.empty(), c.storeOpened);
    if (!opened.empty()) EXPECT_EQ(opened.front(), Settings::Get("page.store"));
    EXPECT_EQ(engine::Application::isQuitRequested(), c.quits);
    // A required update ends start-up; an offered one goes on to the server check.
    EXPECT_EQ(model->isInit(), !c.quits);
    EXPECT_EQ(server->RequestCount(kServerCheckPath), c.quits ? 0u : 1u);
    if (model->isInit()) {
      // Start-up is done for this run; the next case needs a fresh model.
      engine::DestroyImmediate(model->gameObject());
    }
  }
}

// Pushed aside by another alert, a required update was not answered: no quit, and it is asked
// again once that alert has gone.
TEST_F(ModelTest, ARequiredUpdateAlertReplacedByAnotherIsAskedAgain) {
  SetVersionList(*server, R"([{"ver":"1.2.0","update_type":"B"}])");
  Model* model = CreateModel();
  StartLoadGame(model);
  ASSERT_TRUE(StepUntilReal(AlertShown));
  ASSERT_EQ(AlertText(), Lt::text("APP_UPDATE_MSG"));
  Alert::Show("Network", "Try again?", AlertAction(), AlertType::Yes);
  StepFrames(2);
  EXPECT_FALSE(engine::Application::isQuitRequested());
  EXPECT_EQ(AlertText(), "Try again?");
  ASSERT_TRUE(ClickYes());
  ASSERT_TRUE(StepUntilReal([] { return AlertShown() && AlertText() == Lt::text("APP_UPDATE_MSG"); }));
  EXPECT_FALSE(engine::Application::isQuitRequested());
  StepFrames(10);
  EXPECT_EQ(server->RequestCount(kServerCheckPath), 0u) << "start-up waits for the answer";
  ASSERT_TRUE(ClickYes());
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(ModelTest, StoreOfTheDeviceOnAndroid) {
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  EXPECT_EQ(Model::StorePageUrl(), "market://details?id=" + Settings::Get("app.packageId"));
  engine::Application::SetPlatform(std::nullopt);
  EXPECT_EQ(Model::StorePageUrl(), Settings::Get("page.store"));
}

TEST_F(ModelTest, StartUpGoesOnWithoutAVersionList) {
  struct Case {
    const char* name;
    std::function<void(devserver::Server&)> arrange;
  } cases[] = {
      {"empty constant", [](devserver::Server& s) { s.content().SetConstant("QN_VERSION_INFO", "STR", ""); }},
      {"not JSON", [](devserver::Server& s) { s.content().SetConstant("QN_VERSION_INFO", "STR", "{version"); }},
      {"no list", [](devserver::Server& s) { s.content().SetConstant("QN_VERSION_INFO", "STR", R"({"list":[]})"); }},
      {"no constants table",
       [](devserver::Server& s) { s.FailReplies(devserver::ReplyRule::Action::Status500, kConstantsPath); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->ResetControls();
    GD::constanceTable.clear();
    c.arrange(*server);
    log_->Clear();
    Model* model = CreateModel();
    ASSERT_TRUE(RunLoadGame(model));
    EXPECT_TRUE(model->isInit());
    EXPECT_FALSE(AlertShown());
    EXPECT_TRUE(log_->Contains("no version list", engine::LogType::Warning));
    EXPECT_EQ(server->RequestCount(kServerCheckPath), 1u);
    engine::DestroyImmediate(model->gameObject());
  }
}

TEST_F(ModelTest, StartUpDoesNotWaitForeverForThePushService) {
  push->WaitForChecks();
  push = std::make_shared<platform::DesktopPushService>(platform::DependencyStatus::UnavailableOther,
                                                        std::chrono::milliseconds(5));
  platform::PushService::Install(push);
  Model* model = CreateModel();
  const double started = engine::Time::realtimeSinceStartup();
  ASSERT_TRUE(RunLoadGame(model, 20));
  EXPECT_GE(engine::Time::realtimeSinceStartup() - started, HardCode::PUSH_READY_TIMEOUT);
  EXPECT_TRUE(model->isInit());
  EXPECT_EQ(model->mobileManager()->firebaseApp(), nullptr);
  EXPECT_TRUE(log_->Contains("push service is not ready", engine::LogType::Warning));
  EXPECT_EQ(server->RequestCount(kServerCheckPath), 1u);
}

TEST_F(ModelTest, ClosedServiceShowsItsMessageAndQuits) {
  for (devserver::ServiceStatus status :
       {devserver::ServiceStatus::DbError, devserver::ServiceStatus::Close, devserver::ServiceStatus::Ready}) {
    SCOPED_TRACE(static_cast<int>(status));
    engine::Application::Reset();
    engine::Application::SetURLOpener("");
    server->SetServiceStatus(status, "Closed for a <b>check</b> until 10:00");
    Model* model = CreateModel();
    ASSERT_TRUE(RunLoadGame(model));
    EXPECT_FALSE(model->isInit());
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(AlertText(), "Closed for a <b>check</b> until 10:00");
    EXPECT_FALSE(NoButtonShown());
    EXPECT_FALSE(engine::Application::isQuitRequested());
    ASSERT_TRUE(ClickYes());
    EXPECT_TRUE(engine::Application::isQuitRequested());
    engine::DestroyImmediate(model->gameObject());
  }
}

TEST_F(ModelTest, NoticeOnlyShowsItsMessage) {
  server->SetServiceStatus(devserver::ServiceStatus::Notice, "Maintenance tonight");
  Model* model = CreateModel();
  ASSERT_TRUE(RunLoadGame(model));
  // Start-up completes while the notice is still up.
  EXPECT_TRUE(model->isInit());
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), "Maintenance tonight");
  ASSERT_TRUE(ClickYes());
  EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(ModelTest, FailedServerCheckEndsStartUpUndone) {
  server->FailReplies(devserver::ReplyRule::Action::Status500, kServerCheckPath);
  Model* model = CreateModel();
  engine::RoutineHandle startUp = StartLoadGame(model);
  // The transport offers a retry; cancelling it ends start-up without a result.
  ASSERT_TRUE(StepUntilReal(AlertShown));
  EXPECT_EQ(AlertText(), Lt::text("NETWORK_ERROR"));
  ASSERT_TRUE(ClickNo());
  ASSERT_TRUE(StepUntilReal([&] { return !startUp.IsRunning(); }));
  EXPECT_FALSE(model->isInit());
  EXPECT_EQ(model->connLocale(), "EN");
}

std::shared_ptr<SC_Login> SignInReply(const std::string& userNo) {
  return ResPacket::Make<SC_Login>(R"({"result":{"code":0,"message":"","data":{"user":{"user_no":")" + userNo +
                                   R"(","udid":"dev-udid","sns_institute_pid":0,"EMAIL":"kid@example.kr",)"
                                   R"("server_time":"2026-12-26 10:00:00","last_login":"","platform_type":2,)"
                                   R"("PHONE":"","kakao_auid":"","kakao_sync":"N"}}}})");
}

// The claims of a signed token.
engine::json::Value Claims(const std::string& jwt) {
  const std::size_t a = jwt.find('.');
  const std::size_t b = jwt.find('.', a + 1);
  auto bytes = engine::Base64::DecodeUrl(jwt.substr(a + 1, b - a - 1));
  if (!bytes) return engine::json::Value();
  auto parsed = engine::json::Parse(std::string(bytes.Value().begin(), bytes.Value().end()));
  return parsed ? std::move(parsed.value) : engine::json::Value();
}

TEST_F(ModelTest, SignedInUserAndCurrentCharacter) {
  Model* model = CreateModel();
  EXPECT_EQ(model->userInfo(), nullptr);
  EXPECT_EQ(NetContext::State().user(), nullptr);

  model->SetUser(*SignInReply("1001"));
  ASSERT_NE(model->userInfo(), nullptr);
  EXPECT_EQ(model->userInfo()->uid, "1001");
  EXPECT_EQ(model->userInfo()->email, "kid@example.kr");
  ASSERT_NE(NetContext::State().user(), nullptr);
  EXPECT_EQ(NetContext::State().user()->uid, "1001");
  // A second sign-in replaces the record.
  std::shared_ptr<UserInfo> first = model->userInfo();
  model->SetUser(*SignInReply("1002"));
  EXPECT_NE(model->userInfo(), first);
  EXPECT_EQ(NetContext::State().user()->uid, "1002");

  std::optional<JSONObject> character = JSONObject::Parse(R"({"no":"77","nickname":"Momo","sns_institute_pid":2})");
  ASSERT_TRUE(character);
  model->saveData()->isSurvey = true;
  engine::RoutineHandle setAvatar = model->StartRoutine(model->SetAvatar(Avatar(*character)));
  // It ends in the frame it starts.
  EXPECT_FALSE(setAvatar.IsRunning());
  ASSERT_NE(model->curAvatar(), nullptr);
  EXPECT_EQ(model->curAvatar()->id, 77);
  ASSERT_TRUE(NetContext::State().avatar());
  EXPECT_EQ(NetContext::State().avatar()->id, 77);
  EXPECT_TRUE(NetContext::State().avatar()->isAcademy);
  // The token was made anew for this character, and the record was saved.
  const engine::json::Value claims = Claims(model->gsconn()->jwt());
  ASSERT_NE(claims.Find("cid"), nullptr);
  EXPECT_EQ(claims.Find("cid")->AsNumber(), 77);
  EXPECT_EQ(engine::PlayerPrefs::GetString(SaveData::KeyName(SaveDataKey::IS_SURVEY)),
            SaveData::GetStr(SaveDataKey::IS_SURVEY));
  EXPECT_TRUE(SaveData().isSurvey);

  model->gsconn()->auth = {"XRSESSION", "signed-in;"};
  model->Logout();
  EXPECT_FALSE(model->gsconn()->auth.isSession()) << "the old session would go out with the next request";
  EXPECT_EQ(model->userInfo(), nullptr);
  EXPECT_EQ(model->curAvatar(), nullptr);
  EXPECT_EQ(NetContext::State().user(), nullptr);
  EXPECT_FALSE(NetContext::State().avatar());
}

// Volumes follow the model's live record, not what was last stored.
TEST_F(ModelTest, SoundFollowsTheLiveSoundOptions) {
  Option stored;
  stored.bgmScale = 0.9f;
  stored.effectScale = 0.9f;
  SaveData::Set(SaveDataKey::OPTION, stored);
  Model* model = CreateModel();
  model->saveData()->option.bgmScale = 0.3f;
  model->saveData()->option.effectScale = 0.4f;
  model->saveData()->option.bgm = false;
  SoundManager* sound = SoundManager::instance();
  EXPECT_FLOAT_EQ(sound->soundSource().volume(), 0.3f);
  EXPECT_FLOAT_EQ(sound->effSource().volume(), 0.4f);
  sound->bgmSource().SetClip(engine::AudioClip::Create("music", 44100, 1, 44100));
  sound->bgmSource().Play();
  SoundManager::PauseBGM();
  SoundManager::ResumeBGM();
  EXPECT_FALSE(sound->bgmSource().isPlaying()) << "music is off in the live record";
}

TEST_F(ModelTest, DeviceInformation) {
  engine::SystemInfo::SetFacts(engine::SystemInfo::Facts{"Linux 6.1 (test)", "Kim's \"blue\" tablet\\", "QX-1"});
  server->SetCountry("tw");
  Model* model = CreateModel();

  // Written as a form field holds it, and read back.
  const std::string text = model->GetDeviceInfo().ToString();
  auto parsed = engine::json::Parse(text);
  ASSERT_TRUE(parsed) << text;
  const engine::json::Value& info = parsed.value;
  std::vector<std::string> keys;
  for (const auto& member : *info.AsObject()) keys.push_back(std::string(member.key.View()));
  EXPECT_EQ(keys, (std::vector<std::string>{"os_version", "country_code", "language_code", "device_name", "device_model",
                                            "platform", "gcm_id", "client_version", "build_version", "device_token"}));
  auto text_of = [&](const char* key) { return model_test::Unescaped(info.Find(key)); };
  EXPECT_EQ(text_of("os_version"), "Linux 6.1 (test)");
  EXPECT_EQ(text_of("device_name"), "Kim's \"blue\" tablet\\");
  EXPECT_EQ(text_of("device_model"), "QX-1");
  EXPECT_EQ(text_of("country_code"), "EN");
  EXPECT_EQ(text_of("language_code"), model->systemLan());
  EXPECT_EQ(text_of("platform"), engine::RuntimePlatformName(engine::Application::platform()));
  EXPECT_TRUE(info.Find("gcm_id")->IsNull());
  EXPECT_EQ(text_of("client_version"), "4.1.11");
  EXPECT_EQ(text_of("build_version"), "4011100");
  EXPECT_EQ(text_of("device_token"), engine::SystemInfo::deviceUniqueIdentifier());
  EXPECT_EQ(text_of("device_token").size(), 32u);

  // Once the push service has delivered a token, and after the server check.
  push->DeliverToken("push-token-1");
  ASSERT_TRUE(RunLoadGame(model));
  auto after = engine::json::Parse(model->GetDeviceInfo().ToString());
  ASSERT_TRUE(after);
  EXPECT_EQ(model_test::Unescaped(after.value.Find("gcm_id")), "push-token-1");
  EXPECT_EQ(model_test::Unescaped(after.value.Find("country_code")), "TW");
}

TEST_F(ModelTest, DeepLinksAreRewritten) {
  struct Case {
    const char* link;
    const char* stored;
  } cases[] = {
      {"/Library/Pick/123", "Video/Pipkin/123"},
      {"Library/Premium/9", "Kivo/9"},
      {"Library/Series", "Kivo"},
      {"QuizShow/2", "QuizShow/2"},
      {"Quiz/Quiz", "QuizShow/QuizShow"},
      {"Expression/3", "Expression/3"},
      {"Express/3", "Lobby/Expression/3"},
      {"Parent/report/5", "MyRoom/Report/5"},
      {"Parent/home", "MyRoom/home"},
      {"Word/Word", "Lobby/Word/Lobby/Word"},
      {"Main", "Lobby"},
      {"Forest", "ExpressionForest"},
      {"Science/1", "PlayScience/1"},
      {"main", "main"},
      {"Lobby/Word", "Lobby/Word"},
      {"/", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Model::RewriteDeepLink(c.link), c.stored) << c.link;

  // A push message's link reaches the model through the rewrite; one without leaves it.
  Model* model = CreateModel();
  push->DeliverMessage({"sender", {{"deeplink", "/Main"}}});
  EXPECT_EQ(model->deepLink(), "Lobby");
  push->DeliverMessage({"sender", {{"title", "hello"}}});
  EXPECT_EQ(model->deepLink(), "Lobby");
}

TEST_F(ModelTest, TextLanguageFromTheDevice) {
  struct Case {
    engine::SystemLanguage language;
    const char* code;
  } cases[] = {
      {engine::SystemLanguage::Korean, "ko"},
      {engine::SystemLanguage::Chinese, "cn"},
      {engine::SystemLanguage::ChineseSimplified, "cn"},
      {engine::SystemLanguage::ChineseTraditional, "tw"},
      {engine::SystemLanguage::Japanese, "en"},
      {engine::SystemLanguage::English, "en"},
      {engine::SystemLanguage::Unknown, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(Model::LanguageCode(c.language), c.code);
}

TEST_F(ModelTest, SecondModelRemovesItself) {
  Model* first = CreateModel();
  first->SetDeepLink("Main");
  engine::Ref<Model> second = CreateModel("Model (reloaded scene)");
  StepFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(Model::instance(), first);
  EXPECT_EQ(first->deepLink(), "Lobby");
  EXPECT_EQ(&NetContext::State(), static_cast<INetState*>(first));
  // It made none of the services.
  EXPECT_EQ(engine::GameObject::FindInScenes("Model (reloaded scene)"), nullptr);
}

TEST_F(ModelTest, KakaoEventPeriodIsOpenAtBothEnds) {
  Model* model = CreateModel();
  EXPECT_FALSE(model->isKakaoEventPeriod());
  EXPECT_TRUE(log_->Contains("check Event Date"));

  std::optional<JSONArray> rows =
      JSONArray::Parse(R"([{"Cid":"KAKAO_EVENT_START_DATE","Types":"STR","Value":"2027-01-01 00:00:00.000"},)"
                       R"({"Cid":"KAKAO_EVENT_END_DATE","Types":"STR","Value":"2027-01-31 23:59:59.000"}])");
  ASSERT_TRUE(rows);
  GD::LoadConstance(*rows);
  struct Case {
    engine::DateTime local;
    bool inside;
  } cases[] = {
      {engine::DateTime(2026, 12, 31, 23, 59, 59), false},
      {engine::DateTime(2027, 1, 1, 0, 0, 0), false},
      {engine::DateTime(2027, 1, 1, 0, 0, 1), true},
      {engine::DateTime(2027, 1, 31, 23, 59, 58), true},
      {engine::DateTime(2027, 1, 31, 23, 59, 59), false},
  };
  for (const Case& c : cases) {
    clock_->SetLocal(c.local);
    EXPECT_EQ(model->isKakaoEventPeriod(), c.inside) << c.local.ToString();
  }
}

TEST_F(ModelTest, QuittingSavesProgressThenTheRecord) {
  Model* model = CreateModel();
  std::vector<std::string> order;
  Model::saveProgress = [&] {
    order.push_back(SaveData::GetStr(SaveDataKey::IS_SURVEY).empty() ? "progress" : "progress after record");
  };
  model->saveData()->isSurvey = true;
  engine::Application::Quit();
  Model::saveProgress = nullptr;
  EXPECT_EQ(order, std::vector<std::string>{"progress"});
  EXPECT_TRUE(SaveData().isSurvey);
}

TEST_F(ModelTest, AnErrorReportNamesTheSignedInUserAndCharacter) {
  Model* model = CreateModel();
  model->SetUser(*SignInReply("1001"));
  std::optional<JSONObject> character = JSONObject::Parse(R"({"no":"77","nickname":"Momo","sns_institute_pid":2})");
  ASSERT_TRUE(character);
  model->StartRoutine(model->SetAvatar(Avatar(*character)));

  const MailSender::Report r = MailSender::Collect("boom", "");
  EXPECT_EQ(r.userId, std::optional<std::string>("1001"));
  EXPECT_EQ(r.email, "kid@example.kr");
  EXPECT_EQ(r.avatarId, std::optional<std::int32_t>(77));
  EXPECT_NE(MailSender::Body(r).find("\nUserId: 1001\nAvatarId: 77\n"), std::string::npos) << MailSender::Body(r);

  model->Logout();
  const MailSender::Report after = MailSender::Collect("boom", "");
  EXPECT_FALSE(after.userId);
  EXPECT_FALSE(after.avatarId);
}

TEST_F(ModelTest, ProgressLoadsAtStartSavesAtQuitAndGoesAtSignOut) {
  engine::PlayerPrefs::SetString(
      "BOOK_PROGRESS",
      NCore::StringCompress::Compress(R"({"books":[{"id":4,"units":[{"id":1,"acties":[{"id":2,"infos":[]}]}]}]})"));
  Model* model = CreateModel();
  ASSERT_NE(QNProgress::bookList, nullptr);
  ASSERT_TRUE(QNProgress::Get(4)->Get(1)->actiList.Contains(2));

  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(4, 1, 2);
  acti->maxStep = 1;
  acti->Add(ActiProgressInfo(0, 50, ActiProgressStatus::PROGRESS));
  engine::Application::Quit();
  const std::string saved = engine::PlayerPrefs::GetString("BOOK_PROGRESS");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(NCore::StringCompress::Decompress(saved),
            R"({"books":[{"id":4,"units":[{"id":1,"acties":[{"id":2,"infos":[{"id":0,"score":50,"state":"PROGRESS"}]}]}]}]})");

  // The next learner on this device starts without the previous one's pages.
  model->Logout();
  QNProgress::Save();
  model->saveData()->Save();
  EXPECT_EQ(NCore::StringCompress::Decompress(engine::PlayerPrefs::GetString("BOOK_PROGRESS")), R"({"books":[]})");
}

}  // namespace
