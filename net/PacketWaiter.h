#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ObjPoolItem.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

// What a caller waits on for the reply of one request. The transport lends waiters from a pool
// and takes them back; they are never destroyed.
//
// Most callers ask in one awaited call (net/Ask.h); the explicit form, for a screen that needs
// the waiter itself:
//
//   engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(request);
//   co_await waiter->WaitForPacket();
//   if (waiter->isError()) co_return;  // any alert has been shown
//   auto reply = waiter->GetPacket<SC_Login>();
class PacketWaiter : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(PacketWaiter)
 public:
  static void DeclareFields(engine::FieldList<PacketWaiter>& f);

  // Seconds an arrived reply stays attached when nobody takes it.
  float ReleaseTime = 5;
  // From Send until the reply is attached or the waiter is released.
  bool bWait = false;
  std::shared_ptr<ReqPacket> reqPacket;
  std::shared_ptr<ResPacket> resPacket;
  // Raised when the caller takes the reply or the waiter is released; the transport takes the
  // waiter back into its pool then.
  engine::Event<PacketWaiter*> OnCompleteReceive;

  // The path of the request's row; empty when unbound.
  std::string packetId() const;
  // The waiter was failed, or the attached reply is an error.
  bool isError() const;
  // Failed by PacketError (no reply will come).
  bool failed() const { return _isError; }

  void Send(std::shared_ptr<ReqPacket> packet);
  void SetPacket(std::shared_ptr<ResPacket> packet);
  void Release();
  void PacketError();

  // Counts lendings; WaitsFor tells whether the waiter still waits for the reply of lending
  // `lease` (one lent again to another request does not).
  std::uint64_t lease() const { return lease_; }
  bool WaitsFor(std::uint64_t lease) const { return bWait && lease_ == lease; }

  // Resumes once per frame while the waiter waits for this lending's reply, and ends when it no
  // longer does (a waiter lent again to another request does not keep an old caller waiting).
  engine::Routine WaitForPacket();

  // Stops the pending auto-release, hands the waiter back and gives the attached reply as a T;
  // null when none is attached or it is not a T.
  template <class T>
  std::shared_ptr<T> GetPacket() {
    std::shared_ptr<ResPacket> reply = resPacket;
    StopAllRoutines();
    if (!OnCompleteReceive.Empty()) OnCompleteReceive.Invoke(this);
    return std::dynamic_pointer_cast<T>(reply);
  }

  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine AutoRelease();
  static engine::Routine WaitWhileLent(engine::Ref<PacketWaiter> self, std::uint64_t lease);

  bool _isError = false;
  // Counts lendings, so a wait begun for one lending ends when the waiter is lent again.
  std::uint64_t lease_ = 0;
};
