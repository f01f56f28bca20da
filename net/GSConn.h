#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AuthSession.h"
#include "app/HBBehaviour.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "net/AccessToken.h"
#include "net/CallbackQeue.h"
#include "net/PacketWaiter.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"
#include "ui/JSONObject.h"

class SaveData;

namespace engine {
class WebClient;
class WebRequest;
}

// The app's one backend connection. Screens hand it requests through Send and wait on the
// waiter it gives back. It starts at most one queued request per frame, signs requests to the
// app's own hosts with the access token and the session cookie, gives up on a request after
// NET_TIMEOUT seconds of frame time with a retry alert, and hands every reply to the reply
// dispatch, whose handlers give the typed replies back to Recieve.
//
// The model makes it on an object of its own that survives scene switches and calls Init once.
// Main thread only.
class GSConn : public HBBehaviour {
  ENGINE_COMPONENT(GSConn)
 public:
  // Seconds of frame time a request may take.
  static constexpr double NET_TIMEOUT = 15.0;
  // Frames a failed waiter stays out of the pool, so that its caller still reads it as failed
  // when it resumes instead of finding it lent to another request.
  static constexpr std::uint64_t kFailedWaiterRestFrames = 2;

  // The connection Init was last called on; null before.
  static GSConn* instance();

  // The session cookie in use.
  AuthSession auth;
  // The access token (jwt, jwtExp).
  AccessToken token;
  // A reply of this run has set the session cookie. The engine's cookie store plays no part:
  // the one "Cookie" header is always the one written from `auth`, so a refused cookie never
  // goes out.
  bool hasCookie = false;
  // A request waiting to be started, with the waiter it was lent (the same request object may be
  // queued more than once).
  struct QueuedRequest {
    std::shared_ptr<ReqPacket> packet;
    engine::Ref<PacketWaiter> waiter;
  };
  // Requests waiting to be started, first in first out.
  std::deque<QueuedRequest> req;
  CallbackQeue callbackQeue;
  // The waiter of each awaited packet name; one per name at a time.
  std::map<std::string, engine::Ref<PacketWaiter>, std::less<>> packetWaiters;
  std::unique_ptr<NCore::ObjPool<PacketWaiter>> waiterPool;
  NCore::Factory<PacketWaiter> factory;
  // Requests and replies go to the debug log (secrets left out).
  bool showLog = true;

  // The last request and reply as log texts, secrets left out.
  static inline std::string LastReq;
  static inline std::string LastRes;

  const std::string& jwt() const { return token.jwt; }
  std::int64_t jwtExp() const { return token.jwtExp; }

  // Takes the saved session from the save record (which stays owned by the caller and is saved
  // when a new cookie arrives; null keeps the session in memory only), makes the waiter pool
  // and registers the reply handlers. Once per connection.
  void Init(SaveData* saveData = nullptr);

  // Queues a request and gives the waiter its reply completes. Throws std::invalid_argument for
  // a null request or one without a registry row.
  engine::Ref<PacketWaiter> Send(std::shared_ptr<ReqPacket> packet);
  // Puts the same request back at the end of the queue, keeping its waiter.
  void ReSend(std::shared_ptr<ReqPacket> packet);

  // The web client requests go out on: the engine's shared one unless set (tests give their
  // own). It must outlive the requests in flight. ClearCookieCache clears its cookie store.
  void SetWebClient(engine::WebClient* client);
  engine::WebClient& webClient() const;
  // Completes a typed reply: renews or drops the token for sign-in and logout replies, gives the
  // reply to its waiter and releases one loading-overlay hold.
  void Recieve(std::shared_ptr<ResPacket> packet);
  // Hands a decorated reply to the dispatch.
  void AddRecieve(JSONObject object);

  // Forgets every cookie of the engine's store and the session in use, and saves.
  void ClearCookieCache();

  void MakeAccessToken() { token.MakeAccessToken(); }
  bool CheckExpiredJWT() const { return token.CheckExpiredJWT(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct ParkedWaiter {
    engine::Ref<PacketWaiter> waiter;
    std::uint64_t frame = 0;
  };

  engine::Routine SendPacket(QueuedRequest request);
  // Writes the request, logs it and sends it.
  engine::WebRequest StartTransfer(const QueuedRequest& request);
  engine::Routine WaitSamePakcet(engine::Ref<PacketWaiter> waiter, std::string packetName);
  void SetHeaders(engine::WebRequest& web, ReqPacket& packet);
  // Reads a finished reply and dispatches it.
  void OnReply(const QueuedRequest& request, const engine::WebRequest& web);
  void OnTransferFailed(const QueuedRequest& request);
  void ATSend(const ReqPacket& packet);
  void TakeCookie(const Protocol& row, const engine::WebRequest& web, const JSONObject& reply);

  void ShowRetryAlert(QueuedRequest request);
  void ShowQuitAlert(QueuedRequest request);
  // Takes the waiter out of the waiter table (and out of a same-name wait).
  void Unlist(PacketWaiter* waiter, const std::string& packetName);
  // The request fails: its waiter leaves the table and is failed.
  void FailRequest(const QueuedRequest& request);

  void OnCompleteRecieve(PacketWaiter* waiter);
  void ReturnRestedWaiters();

  SaveData* saveData_ = nullptr;
  bool initialized_ = false;
  std::map<PacketWaiter*, engine::RoutineHandle> sameNameWaits_;
  std::vector<ParkedWaiter> parked_;
  engine::WebClient* webClient_ = nullptr;
  // The request whose reply is being dispatched, and whether the dispatch completed it.
  const QueuedRequest* dispatching_ = nullptr;
  bool dispatched_ = false;
  bool dispatchFailed_ = false;
};
