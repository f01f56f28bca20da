/*
 * Turns the text of each start-up or sign-in reply into its typed class and passes it to the
 * connection through HandOver. CallbackQeue calls these handlers by packet name, and the
 * connection's Recieve then wakes the waiting request.
 */
#include "net/Dispatcher.h"

#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/GameDataPackets.h"
#include "ui/Lt.h"

void Dispatcher::HandOver(const std::shared_ptr<ResPacket>& reply) {
  if (reply->handedOver) return;
  // Set before the call, so a second hand-over of the same reply, even from inside Recieve, does
  // nothing.
  reply->handedOver = true;
  if (GSConn* conn = gsConn.get())
    conn->Recieve(reply);
  else
    engine::Debug::LogWarning("Reply [" + reply->packetName() + "] dropped: no connection");
}

void Dispatcher::OnSC_IPCheck(const std::string& text) { HandOver(ResPacket::Make<SC_IPCheck>(text)); }
void Dispatcher::OnSC_GetGameData(const std::string& text) { HandOver(ResPacket::Make<SC_GetGameData>(text)); }
void Dispatcher::OnSC_GetMyRoomData(const std::string& text) { HandOver(ResPacket::Make<SC_GetMyRoomData>(text)); }

void Dispatcher::OnSC_GetLocaleData(const std::string& text) {
  auto reply = ResPacket::Make<SC_GetLocaleData>(text);
  std::string error;
  // A failed write costs only the kept copy: the table is still installed for this run.
  if (!engine::AtomicFile::Write(Address::gameDataPath + "/Locale.json", text, 0600, &error))
    engine::Debug::LogWarning("The downloaded text table cannot be kept (" + error + ")");
  // Installed before the hand-over, so code that the reply wakes already reads the new texts.
  if (reply->table) Lt::SetTextData(*reply->table);
  HandOver(reply);
}

void Dispatcher::OnSC_ServerCheck(const std::string& text) { HandOver(ResPacket::Make<SC_ServerCheck>(text)); }
void Dispatcher::OnSC_Login(const std::string& text) { HandOver(ResPacket::Make<SC_Login>(text)); }
void Dispatcher::OnSC_Logout(const std::string& text) { HandOver(ResPacket::Make<SC_Logout>(text)); }
void Dispatcher::OnSC_GetCharList(const std::string& text) { HandOver(ResPacket::Make<SC_GetCharList>(text)); }
