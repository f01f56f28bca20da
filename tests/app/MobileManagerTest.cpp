#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/AOSManager.h"
#include "app/MobileManager.h"
#include "engine/device/Application.h"
#include "tests/app/PlatformFixture.h"

namespace {

using app_test::PlatformFixture;
using Call = platform::DesktopNativePlugin::Call;

class MobileManagerTest : public PlatformFixture {};

// Creation makes three calls in a fixed order: obtain the plugin instance, give it the activity,
// then tell the activity which plugin is the main one. The count is asserted first, which makes
// the indexes below valid.
TEST_F(MobileManagerTest, CreationWiresThePluginAndTheActivity) {
  MobileManager* mobile = CreateMobileManager();
  ASSERT_NE(mobile->aosManager(), nullptr);
  EXPECT_EQ(mobile->aosManager()->gameObject()->name, "AOSManager");
  EXPECT_EQ(mobile->aosManager()->gameObject()->parent(), mobile->gameObject());
  std::string cls = Settings::Get("plugin.class");
  std::vector<Call> calls = plugin->calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].target, cls);
  EXPECT_EQ(calls[0].method, "GetInstance");
  EXPECT_EQ(calls[1].target, cls);
  EXPECT_EQ(calls[1].method, "SetContext");
  EXPECT_EQ(calls[1].args, std::vector<std::string>{"activity"});
  EXPECT_EQ(calls[2].target, "activity");
  EXPECT_EQ(calls[2].method, "SetMainPlugin");
  EXPECT_EQ(calls[2].args, std::vector<std::string>{cls});
}

// The replacement knows a different class and is installed before the manager looks for its own.
// Creation must survive that with a warning, and later calls are dropped with one instead of
// failing.
TEST_F(MobileManagerTest, MissingPluginClassDropsCallsWithAWarning) {
  platform::NativePlugin::Install(std::make_shared<platform::DesktopNativePlugin>("com.other.Plugin"));
  MobileManager* mobile = CreateMobileManager();
  EXPECT_TRUE(log_->Contains("not found", engine::LogType::Warning));
  mobile->ShowToastMsg("hello");
  EXPECT_TRUE(log_->Contains("ShowToast dropped", engine::LogType::Warning));
}

TEST_F(MobileManagerTest, BridgeOperationsCallTheirPluginMethods) {
  MobileManager* mobile = CreateMobileManager();
  // Removes the calls made during creation, so the list below starts with the first sign-in.
  plugin->ClearCalls();
  auto ignore = [](std::string) {};
  mobile->SignInWithNaver(ignore);
  mobile->SignInWithApple(ignore);
  mobile->SignInWithFacebook(ignore);
  mobile->SignInWithGoogle(ignore);
  mobile->KakaoSignIn(ignore);
  mobile->SignOutWithGoogle();
  mobile->ShowToastMsg("saved & done");
  mobile->TakePicture(ignore);
  mobile->LoadPicture(ignore);
  // Names are compared letter for letter as the plugin receives them, and some differ from the C++
  // side: KakaoSignIn goes out as SignInWithKakao and LoadPicture as LoadGallery.
  EXPECT_EQ(plugin->pluginMethods(),
            (std::vector<std::string>{"SignInWithNaver", "SignInWithApple", "SignInWithFacebook", "SignInWithGoogle",
                                      "SignInWithKakao", "SignOutWithGoogle", "ShowToast", "TakePicutre",
                                      "LoadGallery"}));
  // Index 6 is the seventh call, ShowToast; its text must arrive unchanged, including the "&".
  EXPECT_EQ(plugin->calls()[6].args, std::vector<std::string>{"saved & done"});
}

// A new sign-in replaces the waiting handler, so the first one hears nothing. The handler is also
// used up by its result, which is why the late message changes nothing.
TEST_F(MobileManagerTest, SignInResultReachesOnlyTheLatestHandlerOnce) {
  MobileManager* mobile = CreateMobileManager();
  std::vector<std::string> first, second;
  mobile->SignInWithNaver([&](std::string d) { first.push_back(d); });
  mobile->SignInWithNaver([&](std::string d) { second.push_back(d); });
  platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn", R"({"token":"n&1"})");
  EXPECT_TRUE(second.empty());  // delivered on a frame, not inside Send
  StepFrames(1);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<std::string>{R"({"token":"n&1"})"});
  platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn", "late");
  StepFrames(2);
  EXPECT_EQ(second.size(), 1u);
}

// This result raises OnCompleteLogin with the login type added, and no per-call handler is
// involved. The second message is not JSON: it must give a warning and leave the values of the
// first untouched.
TEST_F(MobileManagerTest, GoogleResultRaisesTheLoginCompletion) {
  MobileManager* mobile = CreateMobileManager();
  std::vector<std::string> got;
  mobile->OnCompleteLogin = [&](std::string uid, std::string email, LoginType type) {
    got = {uid, email, std::string(NCore::EnumName(type))};
  };
  platform::NativeMessages::Send("AOSManager", "OnComplete_GoogleSignIn", R"({"uid":"g-1","email":"kid@example.com"})");
  platform::NativeMessages::Send("AOSManager", "OnComplete_GoogleSignIn", "not json");
  StepFrames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"g-1", "kid@example.com", "Google"}));
  EXPECT_TRUE(log_->Contains("Google sign-in result is not a JSON object", engine::LogType::Warning));
}

// Camera and gallery share one handler slot, so LoadPicture replaces the handler TakePicture had
// set and then receives both results. A path is accepted inside a JSON object as well as in plain
// text.
TEST_F(MobileManagerTest, PictureResultsGoToTheLastHandler) {
  MobileManager* mobile = CreateMobileManager();
  std::vector<std::string> camera, gallery;
  mobile->TakePicture([&](std::string p) { camera.push_back(p); });
  mobile->LoadPicture([&](std::string p) { gallery.push_back(p); });
  platform::NativeMessages::Send("AOSManager", "OnComplete_LoadGallery", R"({"path":"/sdcard/pic 1.png"})");
  platform::NativeMessages::Send("AOSManager", "OnComplete_GetPicture", "/sdcard/cam.jpg");
  StepFrames(1);
  EXPECT_TRUE(camera.empty());
  EXPECT_EQ(gallery, (std::vector<std::string>{"/sdcard/pic 1.png", "/sdcard/cam.jpg"}));
}

// The desktop's camera and gallery answer by themselves once told a file; until then only a
// test answers, by message.
TEST_F(MobileManagerTest, TheDesktopPickersAnswerWithTheFileTheyWereGiven) {
  MobileManager* mobile = CreateMobileManager();
  std::vector<std::string> got;
  auto record = [&](std::string p) { got.push_back(p); };
  mobile->LoadPicture(record);
  mobile->TakePicture(record);
  StepFrames(2);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(platform::NativeMessages::Pending(), 0u);

  // Spaces, quotes and letters outside ASCII show that the path survives being packed into a
  // message and unpacked again.
  for (const std::string& path : {std::string("/home/kid/Pictures/my cat \"김\".png"), std::string()}) {
    SCOPED_TRACE(path);
    plugin->AnswerPictures(path);
    got.clear();
    mobile->LoadPicture(record);
    mobile->TakePicture(record);
    StepFrames(2);
    // Two equal entries are expected, one from each picker; got is cleared in each round so that
    // earlier answers do not count.
    EXPECT_EQ(got, (std::vector<std::string>{path, path}));
  }
}

// The sender thread has ended before the frame is stepped, so the handler can match this thread's
// id only if the message was queued and handled here.
TEST_F(MobileManagerTest, MessagesFromAnotherThreadArriveOnTheMainThread) {
  MobileManager* mobile = CreateMobileManager();
  std::thread::id handledOn;
  mobile->KakaoSignIn([&](std::string) { handledOn = std::this_thread::get_id(); });
  std::thread([] { platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn", "kakao"); }).join();
  StepFrames(1);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
}

// Two kinds of miss are covered: a known object without such a method, and an object that does not
// exist. Nothing may stay pending, or the message would be tried again on later frames.
TEST_F(MobileManagerTest, UnknownTargetsAreDroppedWithAWarning) {
  CreateMobileManager();
  platform::NativeMessages::Send("AOSManager", "OnComplete_Nothing", "x");
  platform::NativeMessages::Send("NoSuchObject", "OnComplete_SnsSignIn", "x");
  StepFrames(1);
  EXPECT_TRUE(log_->Contains("OnComplete_Nothing has no receiver on object AOSManager", engine::LogType::Warning));
  EXPECT_TRUE(log_->Contains("has no receiver on object NoSuchObject", engine::LogType::Warning));
  EXPECT_EQ(platform::NativeMessages::Pending(), 0u);
}

// The availability check starts with creation but its result is not there yet. Stepping frames
// brings it over from the worker, and the manager then holds the service's default instance.
TEST_F(MobileManagerTest, PushServiceBecomesReadyFromItsWorkerThread) {
  MobileManager* mobile = CreateMobileManager();
  EXPECT_EQ(push->checksStarted(), 1);
  EXPECT_EQ(mobile->firebaseApp(), nullptr);
  ASSERT_TRUE(StepUntilReal([&] { return mobile->firebaseApp() != nullptr; }));
  EXPECT_EQ(mobile->firebaseApp(), push->DefaultInstance());
}

class UnavailablePushTest : public PlatformFixture {
 protected:
  // The status is chosen before the base SetUp, so the push service is already set up with it when
  // the manager starts its check.
  void SetUp() override {
    pushStatus = platform::DependencyStatus::UnavailableMissing;
    PlatformFixture::SetUp();
  }
};

TEST_F(UnavailablePushTest, ServiceThatIsNotAvailableStaysNull) {
  MobileManager* mobile = CreateMobileManager();
  // Waiting for the warning proves that the check has ended, so the null below is its outcome and
  // not just an early look.
  ASSERT_TRUE(StepUntilReal([&] { return log_->Contains("UnavailableMissing", engine::LogType::Warning); }));
  StepFrames(3);
  EXPECT_EQ(mobile->firebaseApp(), nullptr);
}

// The worker finishes after its manager is gone, and a token is delivered to nobody. There is no
// value to compare: the test passes if neither step nor the frames after them touch the destroyed
// object.
TEST_F(MobileManagerTest, DestroyedBeforeTheCheckEndsIsSafe) {
  MobileManager* mobile = CreateMobileManager();
  engine::DestroyImmediate(mobile->gameObject());
  push->WaitForChecks();
  push->DeliverToken("after");  // no longer subscribed
  StepFrames(2);
}

// The newest token replaces the one before. A message raises OnDeepLink only when its data has a
// "deeplink" entry, so the first message leaves the list empty.
TEST_F(MobileManagerTest, TokenAndDeepLinkEvents) {
  MobileManager* mobile = CreateMobileManager();
  std::vector<std::string> links;
  mobile->OnDeepLink = [&](std::string link) { links.push_back(link); };
  EXPECT_FALSE(mobile->firebaseToken().has_value());
  push->DeliverToken("tok-1");
  push->DeliverToken("tok-2");
  EXPECT_EQ(mobile->firebaseToken(), "tok-2");
  push->DeliverMessage({"sender", {{"title", "Hi"}}});
  EXPECT_TRUE(links.empty());
  push->DeliverMessage({"sender", {{"deeplink", "/Main"}, {"title", "Hi"}}});
  EXPECT_EQ(links, std::vector<std::string>{"/Main"});
}

// Storage is asked for first and the microphone second, and a permission already granted opens no
// dialog. In the first case the user denies storage and the microphone is still asked for, so a
// denial does not end the sequence.
TEST_F(MobileManagerTest, PermissionSequenceWaitsForEachDialog) {
  struct Case {
    const char* label;
    bool storageGranted;
    bool micGranted;
    bool answer;
    std::vector<std::string> dialogs;
  };
  const Case cases[] = {
      {"both denied, user denies", false, false, false,
       {std::string(platform::Permissions::ExternalStorageWrite), std::string(platform::Permissions::Microphone)}},
      {"microphone missing, user grants", true, false, true, {std::string(platform::Permissions::Microphone)}},
      {"both granted", true, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto perms = std::make_shared<platform::DesktopPermissions>();
    perms->SetGranted(platform::Permissions::ExternalStorageWrite, c.storageGranted);
    perms->SetGranted(platform::Permissions::Microphone, c.micGranted);
    platform::Permissions::Install(perms);
    engine::Application::SetFocus(true);
    MobileManager* mobile = CreateMobileManager();
    engine::RoutineHandle run = host->StartRoutine(mobile->AOS_CheckPermission());

    std::vector<std::string> dialogs;
    // The frame limit ends the loop if the sequence never finishes; the check after the loop then
    // reports it.
    for (int frame = 0; frame < 600 && run.IsRunning(); ++frame) {
      StepFrames(1);
      if (auto open = perms->openDialog()) {
        EXPECT_FALSE(engine::Application::isFocused());
        dialogs.push_back(*open);
        // A full second passes with the dialog open, to show that the routine waits for the answer
        // and the returning focus and not for a short delay.
        StepSeconds(1.0);  // the sequence holds while the dialog has the focus
        EXPECT_TRUE(run.IsRunning());
        perms->Answer(c.answer);
      }
    }
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_TRUE(engine::Application::isFocused());
    // Each case creates its own manager, so the old one is removed before the next begins.
    engine::DestroyImmediate(mobile->gameObject());
  }
}

}  // namespace
