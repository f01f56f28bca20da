#include "net/Dispatcher.h"

#include "engine/runtime/Debug.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"

void Dispatcher::HandOver(const std::shared_ptr<ResPacket>& reply) {
  if (reply->handedOver) return;
  reply->handedOver = true;
  if (GSConn* conn = gsConn.get())
    conn->Recieve(reply);
  else
    engine::Debug::LogWarning("Reply [" + reply->packetName() + "] dropped: no connection");
}

void Dispatcher::OnSC_ServerCheck(const std::string& text) { HandOver(ResPacket::Make<SC_ServerCheck>(text)); }
void Dispatcher::OnSC_Login(const std::string& text) { HandOver(ResPacket::Make<SC_Login>(text)); }
void Dispatcher::OnSC_Logout(const std::string& text) { HandOver(ResPacket::Make<SC_Logout>(text)); }
void Dispatcher::OnSC_GetCharList(const std::string& text) { HandOver(ResPacket::Make<SC_GetCharList>(text)); }
