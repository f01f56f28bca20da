#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Object.h"

class GSConn;
class ResPacket;

// The reply handlers of the start-up and sign-in rows, which build their reply classes and hand
// them to the connection.
class Dispatcher {
 public:
  // The connection the replies go to; set by GSConn::Init.
  static inline engine::Ref<GSConn> gsConn;

  static void OnSC_IPCheck(const std::string& text);
  static void OnSC_ServerCheck(const std::string& text);
  // Keeps the downloaded text table as "Locale.json" in the game-data folder (UTF-8, no
  // byte-order mark) and installs it.
  static void OnSC_GetLocaleData(const std::string& text);
  static void OnSC_GetGameData(const std::string& text);
  static void OnSC_GetMyRoomData(const std::string& text);
  // The reply of the LOGIN row (the other sign-in rows have handlers of their own classes).
  static void OnSC_Login(const std::string& text);
  static void OnSC_Logout(const std::string& text);
  static void OnSC_GetCharList(const std::string& text);

 private:
  // Hands the reply over once, unless judging its code already did.
  static void HandOver(const std::shared_ptr<ResPacket>& reply);
};
