/*
 * Carries one lending from Send, through SetPacket or PacketError, to the OnCompleteReceive event
 * that hands the waiter back; bWait and lease_ together decide when a caller's wait ends.
 */
#include "net/PacketWaiter.h"

#include <utility>

#include "engine/runtime/GameObject.h"

void PacketWaiter::DeclareFields(engine::FieldList<PacketWaiter>& f) { f.Add("ReleaseTime", &PacketWaiter::ReleaseTime); }

std::string PacketWaiter::packetId() const { return reqPacket ? reqPacket->packetId() : std::string(); }

bool PacketWaiter::isError() const { return _isError || (resPacket && resPacket->isError); }

void PacketWaiter::Send(std::shared_ptr<ReqPacket> packet) {
  // A wait begun under lease 3 ends once this makes it 4, though bWait turns true again.
  ++lease_;
  StopAllRoutines();
  if (packet) gameObject()->name = packet->packetName();
  reqPacket = std::move(packet);
  resPacket.reset();
  bWait = true;
  _isError = false;
}

void PacketWaiter::SetPacket(std::shared_ptr<ResPacket> packet) {
  resPacket = std::move(packet);
  bWait = false;
  StopAllRoutines();
  StartRoutine(AutoRelease());
}

engine::Routine PacketWaiter::AutoRelease() {
  co_await engine::Seconds(ReleaseTime);
  Release();
}

void PacketWaiter::Release() {
  bWait = false;
  reqPacket.reset();
  resPacket.reset();
  if (!OnCompleteReceive.Empty()) OnCompleteReceive.Invoke(this);
}

void PacketWaiter::PacketError() {
  // Release leaves this flag set, so the resumed caller still reads isError() as true until the
  // next Send.
  _isError = true;
  Release();
}

// Not a coroutine itself, so the lease is fixed at the call.
engine::Routine PacketWaiter::WaitForPacket() { return WaitWhileLent(engine::Ref<PacketWaiter>(this), lease_); }

engine::Routine PacketWaiter::WaitWhileLent(engine::Ref<PacketWaiter> self, std::uint64_t lease) {
  while (self && self->WaitsFor(lease)) co_await engine::NextFrame();
}
