#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/ReqPacket.h"

// One request as one awaited call, inside a routine or a task:
//
//   auto reply = co_await Ask<SC_Login>(std::make_shared<CS_Login>(...));
//   if (!reply) co_return;  // failed; any alert has been shown
//
// Sends through the app's connection, waits for the reply, hands the waiter back and gives the
// reply as a T: null when there is no connection, the request failed, the reply is an error or
// not a T. The awaiter lives in the waiting routine's frame and polls its waiter from there, so
// asking allocates nothing beyond the request and the reply. A screen that needs the waiter
// itself uses GSConn::Send and PacketWaiter.
template <class T>
class [[nodiscard]] Ask {
 public:
  explicit Ask(std::shared_ptr<ReqPacket> request) : request_(std::move(request)) {}

  bool await_ready() {
    GSConn* conn = GSConn::instance();
    if (!conn) return true;
    waiter_ = conn->Send(std::move(request_));
    if (!waiter_) return true;
    lease_ = waiter_->lease();
    return !waiter_->WaitsFor(lease_);
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    engine::Poll(&Ask::Arrived, this).await_suspend(h);
  }
  std::shared_ptr<T> await_resume() {
    PacketWaiter* waiter = waiter_.get();
    if (!waiter) return nullptr;
    const bool failed = waiter->isError();
    std::shared_ptr<T> reply = waiter->GetPacket<T>();
    if (failed) return nullptr;
    return reply;
  }

 private:
  static bool Arrived(const void* self) {
    const Ask& ask = *static_cast<const Ask*>(self);
    return !ask.waiter_ || !ask.waiter_->WaitsFor(ask.lease_);
  }

  std::shared_ptr<ReqPacket> request_;
  engine::Ref<PacketWaiter> waiter_;
  std::uint64_t lease_ = 0;
};
