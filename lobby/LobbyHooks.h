#pragma once

#include <functional>
#include <memory>
#include <string>

#include "book/BookInfo.h"
#include "engine/runtime/Event.h"
#include "lobby/KakaoSyncData.h"
#include "lobby/QNBookCover.h"

// Where the lobby reaches the screens that are built on their own: the book page, the first-run
// tutorial, the Kakao event, settings, registration and withdrawal. Each screen sets its entry when it is made; an entry left empty means the screen
// is not there, and the lobby goes on without it.
struct LobbyHooks {
  // The book page with the book's units, where the lobby has none of its own. The page keeps
  // the record: its rows and screens refer into it.
  static inline std::function<void(std::shared_ptr<BookInfo>, const QNBookCover&)> openBookPage;
  // Opens the first-run tutorial; onClose runs when it closes. False when it did not open.
  static inline std::function<bool(bool homeworkShown, engine::Action<> onClose)> openTutorial;
  // Opens the Kakao event popup on its result page or its main page; false when it declines.
  static inline std::function<bool(bool resultPage, engine::Action<> onClose)> openKakaoEvent;
  static inline std::function<void()> openSetting;
  static inline std::function<void(KakaoSyncType)> settingKakaoSync;
  static inline std::function<void()> openRegister;
  static inline std::function<void()> closeRegister;
  static inline std::function<void()> openWithdraw;
  static inline std::function<void(int courseId)> openCommunity;

  static void Clear() {
    openBookPage = nullptr;
    openTutorial = nullptr;
    openKakaoEvent = nullptr;
    openSetting = nullptr;
    settingKakaoSync = nullptr;
    openRegister = nullptr;
    closeRegister = nullptr;
    openWithdraw = nullptr;
    openCommunity = nullptr;
  }
};
