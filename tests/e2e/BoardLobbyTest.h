#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Model.h"
#include "devserver/FormFields.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/PngWriter.h"
#include "engine/gui/RectTransform.h"
#include "engine/json/Value.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIStudyTalk.h"
#include "lobby/UIStudyTalkItem.h"
#include "net/Ask.h"
#include "net/packets/CommunityPackets.h"
#include "platform/NativeMessages.h"
#include "tests/e2e/GuestLobbyTest.h"

namespace apptest {

// A member in the lobby with the course board at hand, against the development backend.
class BoardLobbyTest : public GuestLobbyTest {
 protected:
  static constexpr int kCourse = 101;
  static constexpr const char* kPassword = "pass-word-1";

  void SetUp() override {
    GuestLobbyTest::SetUp();
    server->backend().community().Reset(0);
  }

  UIStudyTalk* board() {
    UILobbyMenu* m = menu();
    return m ? m->uiStudyTalk.get() : nullptr;
  }
  // A new member account signed in; gives its user number.
  std::string EnterAsMember(const std::string& email) {
    const std::string userNo = server->accounts().AddEmailAccount(email, kPassword, 1);
    if (!SignInAsMember(email, kPassword)) return "";
    return userNo;
  }
  // A PNG file of the given size in the test's data folder.
  std::string WritePng(const std::string& name, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3), 0x7f);
    const std::vector<std::uint8_t> png = engine::EncodePng(pixels.data(), width, height, 3, "test");
    const std::filesystem::path path = dataDir() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    return path.string();
  }
  // Sends one request through the app's own connection and waits for its reply (null on failure).
  template <class T>
  std::shared_ptr<T> Send(std::shared_ptr<ReqPacket> request) {
    auto result = std::make_shared<std::shared_ptr<T>>();
    auto done = std::make_shared<bool>(false);
    Model::instance()->StartRoutine([](std::shared_ptr<ReqPacket> req, std::shared_ptr<std::shared_ptr<T>> out,
                                       std::shared_ptr<bool> finished) -> engine::Routine {
      *out = co_await Ask<T>(std::move(req));
      *finished = true;
    }(std::move(request), result, done));
    StepUntilReal([&] { return *done; });
    return *result;
  }
  // A board profile with a picture, set without the editor.
  bool GiveProfile(const std::string& nick) {
    return Send<SC_SetProfile>(std::make_shared<CS_SetProfile>(ProfileState::Custom, WritePng("me.png", 8, 8), nick)) !=
           nullptr;
  }
  // The board settled: nothing of its own under way and no overlay.
  bool Settled() {
    UIStudyTalk* b = board();
    return b && !b->isBusy() && !OverlayUp();
  }
  bool OpenBoard(int course = kCourse) {
    menu()->OpenCommunity(course);
    return StepUntilReal([&] { return board()->loaded() && Settled(); });
  }
  // The post numbers of the rows shown, top first.
  std::vector<int> Shown() {
    std::vector<int> seqs;
    engine::GameObject* content = board()->itemParent.get();
    for (std::size_t i = 0; i < content->children().size(); ++i) {
      engine::GameObject* child = content->children()[i].get();
      if (!child->activeSelf()) continue;
      if (auto* row = child->GetComponent<UIStudyTalkItem>()) seqs.push_back(row->boardSeq());
    }
    return seqs;
  }
  // The numbers from first to last, both included.
  static std::vector<int> Seqs(int first, int last) {
    std::vector<int> out;
    for (int s = first; s <= last; ++s) out.push_back(s);
    return out;
  }
  // A finger drags the list down from near the top of its view, as a learner asks for older posts.
  void PullDown() {
    engine::Canvas::ForceUpdateCanvases();
    auto* view = board()->viewportRect.get();
    const engine::Vector2 top = engine::testing::ScreenCenterOf(view->gameObject()) +
                                engine::Vector2{0, view->rect().height * 0.4f * Scale()};
    engine::testing::Drag(top, top - engine::Vector2{0, 400}, 0.3);
    StepUntilReal([&] { return Settled(); });
    StepFramesReal(2);
  }
  float Scale() {
    engine::Canvas* canvas = board()->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
  }
  bool Refresh() {
    if (!Tap(board()->btnUpdateCommunity->gameObject())) return false;
    const bool settled = StepUntilReal([&] { return Settled(); });
    StepFramesReal(2);
    return settled;
  }
  // A post hidden by its author, straight at the backend.
  bool HideAsAuthor(const std::string& userNo, int seq) {
    devserver::CallRequest r;
    r.call = "Quendle/CommunityHidden";
    r.path = "/" + r.call;
    r.secondApi = true;
    r.claims = engine::json::Value::NewObject();
    r.claims.Set("no", engine::json::Value::Text(userNo));
    r.fields = devserver::FormFields::Parse("seq=" + std::to_string(seq) + "&isHidden=1");
    return server->backend().community().Handle(r).body.find("\"code\":1000") != std::string::npos;
  }
  bool NothingHeld() { return !OverlayUp(); }
  // The phone's picker answers with a path, as its plugin would.
  void AnswerGallery(const std::string& path) {
    platform::NativeMessages::Send("AOSManager", "OnComplete_LoadGallery", R"({"path":")" + path + R"("})");
    StepFramesReal(3);
  }
};

}  // namespace apptest
