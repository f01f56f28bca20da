/*
 * Queues requests, starts them one per Update as separate routines and brings each reply back to
 * the waiter its caller holds. Send borrows a waiter and queues the request; SendPacket transfers
 * it and polls for the end; OnReply sends the JSON through callbackQeue, whose handler calls back
 * into Recieve before OnReply goes on. dispatching_ and the two dispatch flags join those two
 * ends. Failures lead to FailRequest, or to an alert that can queue the same request again. Init
 * has to run before Send.
 */
#include "net/GSConn.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "app/AT.h"
#include "app/SaveData.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/web/MultipartForm.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "net/Address.h"
#include "net/Dispatcher.h"
#include "net/FormText.h"
#include "net/NetContext.h"
#include "net/ReplyHandlers.h"
#include "net/SessionCookie.h"
#include "net/packets/AccountPackets.h"
#include "ui/Lt.h"

namespace {

// Kept inside a function so that the handle is constructed at first use, whatever order the
// program's statics are set up in.
engine::Ref<GSConn>& Instance() {
  static engine::Ref<GSConn> instance;
  return instance;
}

// The connection that holds the reply receiver; a handle reads null too early to tell.
GSConn* g_wired = nullptr;

// Sections keep their order, and a file section without a content type is sent as plain bytes.
engine::MultipartForm ToForm(const std::vector<FormSection>& sections) {
  engine::MultipartForm form;
  for (const FormSection& s : sections) {
    if (s.isFile)
      form.AddFile(s.name, std::string(s.bytes.begin(), s.bytes.end()), s.fileName,
                   s.contentType.empty() ? "application/octet-stream" : s.contentType);
    else
      form.AddText(s.name, s.value);
  }
  return form;
}

// The reply as it may be logged.
// A reply is logged up to this many bytes: a long one would flood the log and the memory.
constexpr std::size_t kLoggedReplyBytes = 4096;

// Redacts a copy, because the reply itself still has to reach its handler with the secret values
// in place. Redaction comes before the cut, while the JSON is still whole.
std::string ReplyForLog(const JSONObject& reply) {
  engine::json::Value copy = reply.ToValue();
  FormText::RedactJsonForLog(copy);
  std::string text = engine::json::Write(copy);
  if (text.size() <= kLoggedReplyBytes) return text;
  // Steps back while the first dropped byte is a UTF-8 continuation byte. If byte 4096 is the
  // second byte of a character, the cut moves to 4095 and the whole character goes.
  std::size_t cut = kLoggedReplyBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  const std::string length = std::to_string(text.size());
  text.resize(cut);
  return text + "... (" + length + " bytes in all)";
}

}  // namespace

// Null until Init has run and again after the wired connection is destroyed, so callers have to
// check it.
GSConn* GSConn::instance() { return Instance().get(); }

void GSConn::Init(SaveData* saveData) {
  if (initialized_) throw std::logic_error("GSConn::Init runs once");
  initialized_ = true;
  saveData_ = saveData;
  // Takes up the session that TakeCookie saved in an earlier run; without a save record the
  // session starts out as auth's default.
  if (saveData_) auth = saveData_->authSession;
  Instance() = this;
  g_wired = this;
  Dispatcher::gsConn = this;
  engine::Ref<GSConn> self(this);
  // Captures a handle instead of the bare pointer, so a reply that turns up after the connection
  // is gone is ignored.
  ResPacket::SetReceiver([self](std::shared_ptr<ResPacket> reply) {
    if (self) self->Recieve(std::move(reply));
  });

  req.clear();

  // Waiters are copied from a live template, which needs the type's fields.
  engine::ComponentRegistry::Register<PacketWaiter>();
  engine::GameObject* templateObject = engine::GameObject::Create("PacketWaiter", gameObject());
  engine::Ref<PacketWaiter> waiterTemplate(templateObject->AddComponent<PacketWaiter>());
  engine::Ref<engine::GameObject> parent(gameObject());
  // Throws when the template or its parent has been destroyed, as there is then nothing to copy or
  // to attach the copy to.
  factory = NCore::Factory<PacketWaiter>([waiterTemplate, parent]() -> PacketWaiter* {
    if (!waiterTemplate || !parent) throw std::logic_error("GSConn: the waiter template is gone");
    return SpawnObj<PacketWaiter>(waiterTemplate->gameObject(), parent.get(), true);
  });
  waiterPool = std::make_unique<NCore::ObjPool<PacketWaiter>>(factory, 0);
  // The template is a working waiter itself, so it joins the empty pool and can be lent like its
  // copies.
  waiterPool->Return(waiterTemplate.get());

  RegisterReplyHandlers(callbackQeue);
}

// Only queues the request; the transfer starts in a later Update. The caller gets the waiter at
// once and can attach to it before anything has been sent.
engine::Ref<PacketWaiter> GSConn::Send(std::shared_ptr<ReqPacket> packet) {
  if (!packet) throw std::invalid_argument("GSConn::Send: no request");
  if (!packet->protocol) throw std::invalid_argument("GSConn::Send: the request has no registry row");
  if (!waiterPool) throw std::logic_error("GSConn::Send before Init");
  const Protocol& row = *packet->protocol;
  // Only requests that expect a reply raise the overlay. It comes down again when the reply or the
  // failure is handled.
  if (row.isRespones) ShowLoading(false);

  PacketWaiter* waiter = waiterPool->Barrow();
  // The request remembers its waiter so that ReSend can queue it again without borrowing another.
  packet->waiter = waiter;
  // Removing first keeps a reused waiter from being subscribed twice, which would return it to the
  // pool twice.
  waiter->OnCompleteReceive.Remove(this, &GSConn::OnCompleteRecieve);
  waiter->OnCompleteReceive.Add(this, &GSConn::OnCompleteRecieve);
  waiter->Send(packet);
  req.push_back({packet, engine::Ref<PacketWaiter>(waiter)});

  if (row.isRespones) {
    const std::string name = row.name;
    // One waiter at a time is entered under a name. With two LOGIN requests under way, the second
    // waits for the entry, not for the sending: both are in the queue already.
    auto entry = packetWaiters.find(name);
    if (entry != packetWaiters.end() && entry->second)
      sameNameWaits_[waiter] = StartRoutine(WaitSamePakcet(engine::Ref<PacketWaiter>(waiter), name));
    else
      packetWaiters[name] = waiter;
  }
  return engine::Ref<PacketWaiter>(waiter);
}

// Checks once a frame until the name is free, then enters this waiter. An entry whose waiter has
// been destroyed counts as free.
engine::Routine GSConn::WaitSamePakcet(engine::Ref<PacketWaiter> waiter, std::string packetName) {
  for (;;) {
    auto entry = packetWaiters.find(packetName);
    if (entry == packetWaiters.end() || !entry->second) break;
    co_await engine::NextFrame();
  }
  if (waiter) {
    sameNameWaits_.erase(waiter.get());
    // A waiter that stopped waiting in the meantime must not take the name, or later requests of
    // that name would queue behind it for nothing.
    if (waiter->bWait) packetWaiters[packetName] = waiter;
  }
}

void GSConn::ReSend(std::shared_ptr<ReqPacket> packet) {
  if (!packet) return;
  // Read before the request is moved into the queue, after which packet is empty.
  engine::Ref<PacketWaiter> waiter = packet->waiter;
  req.push_back({std::move(packet), waiter});
}

void GSConn::SetWebClient(engine::WebClient* client) { webClient_ = client; }

// A client given to SetWebClient takes precedence; setting null goes back to the engine's shared
// one.
engine::WebClient& GSConn::webClient() const { return webClient_ ? *webClient_ : engine::WebClient::Get(); }

void GSConn::Update() {
  // Comes before the empty check, so that resting waiters return to the pool even when nothing is
  // being sent.
  ReturnRestedWaiters();
  if (req.empty()) return;
  QueuedRequest request = std::move(req.front());
  // Taken off the queue before its routine starts, so the routine owns the request and may queue
  // it again on a retry.
  req.pop_front();
  StartRoutine(SendPacket(std::move(request)));
}

void GSConn::SetHeaders(engine::WebRequest& web, ReqPacket& packet) {
  const Protocol& row = *packet.protocol;
  // Decides who may see the learner's credentials: the token and the session cookie go to the
  // app's own hosts only, never to a sign-in provider.
  const bool ownHost = SessionCookie::IsOwnHost(row.uriType);
  const INetState& state = NetContext::State();
  web.SetRequestHeader("App-Info", "Quendle " + state.clientVersion() + "(" + std::to_string(state.bundleNumber()) +
                                       ") / " + engine::SystemInfo::operatingSystem() + " / Stable");
  // May make and sign a new token here, and throws if the signing key is malformed; SendPacket
  // catches that.
  if (ownHost) web.SetRequestHeader("Authorization", "Bearer " + token.ForRequest());
  web.SetRequestHeader("Accept-Encoding", "gzip,deflate");
  web.SetRequestHeader("connection", "keep-alive");
  // A multipart body's content type has to name its boundary, so file rows must not get the plain
  // form type here.
  if (row.fromData != FromData::File) web.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  if (packet.customHeader)
    for (const auto& [name, value] : *packet.customHeader) web.SetRequestHeader(name, value);
  if (ownHost && auth.isSession()) web.SetRequestHeader("Cookie", SessionCookie::CookieHeader(auth));
}

// Throws when the request cannot be built. Nothing has been sent by then, and SendPacket settles
// the waiter.
engine::WebRequest GSConn::StartTransfer(const QueuedRequest& request) {
  ReqPacket& packet = *request.packet;
  const Protocol& row = *packet.protocol;
  const std::string text = packet.Serialize();
  std::string address = Address::GetURI(row);
  // Kept apart from the real address because the query of an Asp row carries the form text,
  // secrets included. The log sees only the redacted form.
  std::string logAddress = address;
  const std::string logText = FormText::RedactForLog(text);
  if (row.uriType == UriType::Asp) {
    address += "?" + text;
    logAddress += "?" + logText;
  }

  LastReq = "<color=#0040FF>Request: [" + row.name + "] " + logAddress + " " + logText + "</color>";
  if (showLog)
    engine::Debug::Log("<color=#0040FF>Request</color>: [" + row.name + "] " + logAddress + "\n<color=#8A4B08>" +
                       logText + "</color>");

  engine::WebRequest web = row.fromData == FromData::File ? engine::WebRequest::Post(address, ToForm(packet.formData))
                                                          : engine::WebRequest(std::string(row.typeStr()), address);
  // The session cookie is written by SetHeaders from auth, so the engine's own cookie store is
  // kept out of the request.
  web.SetCookieStore(false);
  SetHeaders(web, packet);
  if (row.fromData != FromData::File && !text.empty()) web.SetBody(text, "application/x-www-form-urlencoded");
  web.Send(webClient());
  return web;
}

// Takes the request by value: the routine outlives the Update that started it, and its frame has
// to keep the request alive across the waits.
engine::Routine GSConn::SendPacket(QueuedRequest request) {
  const std::shared_ptr<ReqPacket>& packet = request.packet;
  const Protocol& row = *packet->protocol;
  const std::string name = row.name;
  std::optional<engine::WebRequest> transfer;
  try {
    transfer.emplace(StartTransfer(request));
  } catch (...) {
    // A request that cannot be made (a header the engine refuses, no signing key) fails at once
    // instead of keeping the overlay up, and the fault goes on to the engine's log.
    if (row.isRespones) {
      HideLoading();
      FailRequest(request);
    } else if (request.waiter && request.waiter->reqPacket == packet) {
      request.waiter->Release();
    }
    throw;
  }

  {
    // The transfer lives only in this block, so it is gone before the waiter is released below.
    engine::WebRequest web = std::move(*transfer);
    transfer.reset();
    double elapsed = 0;
    for (;;) {
      // Tested before the timeout, so a transfer that finishes in the very frame the limit is
      // reached still counts.
      if (web.isDone()) {
        // For a row without a reply the outcome is not looked at; success and failure both end in
        // the release below.
        if (!row.isRespones) break;
        if (web.result() == engine::WebResult::Success) {
          OnReply(request, web);
        } else {
          if (showLog) engine::Debug::LogWarning("[" + name + "] " + web.error());
          OnTransferFailed(request);
        }
        break;
      }
      // The game data request is exempt from the timeout because its elapsed time stays 0. The row
      // is recognised by address, so it must be the registry's own object, not a copy.
      if (&row != &Protocol::GET_GAME_DATA) elapsed += engine::Time::deltaTime();
      if (elapsed >= NET_TIMEOUT) {
        if (showLog) engine::Debug::LogWarning("[" + name + "] timed out");
        if (row.isRespones) OnTransferFailed(request);
        break;
      }
      co_await engine::NextFrame();
    }
  }
  // The waiter may have been lent to another request by now, and releasing it then would end a
  // stranger's wait.
  if (!row.isRespones && request.waiter && request.waiter->reqPacket == packet) request.waiter->Release();
}

// The overlay comes down before the question is shown. The waiter is not failed yet: it goes on
// waiting until the learner chooses between retry and cancel.
void GSConn::OnTransferFailed(const QueuedRequest& request) {
  HideLoading();
  ShowRetryAlert(request);
}

// Returns early for replies that are not JSON, that carry code 23 or that cannot be delivered.
// Analytics and the session cookie are handled only after a successful hand-over.
void GSConn::OnReply(const QueuedRequest& request, const engine::WebRequest& web) {
  const std::shared_ptr<ReqPacket>& packet = request.packet;
  const Protocol& row = *packet->protocol;
  const std::string name = row.name;
  std::string error;
  std::optional<JSONObject> reply = JSONObject::Parse(web.text(), &error);
  if (!reply) {
    LastRes = "<color=#DF7401>Response: [" + name + "] (not a JSON object)</color>";
    engine::Debug::LogWarning("Reply [" + name + "] is not a JSON object: " + error);
    OnTransferFailed(request);
    return;
  }
  // A sign-in provider's reply carries the learner's profile and tokens: it never reaches the log.
  const std::string logged = row.uriType == UriType::Direct ? std::string("(a sign-in provider's reply, not logged)")
                                                            : ReplyForLog(*reply);
  LastRes = "<color=#DF7401>Response: [" + name + "] " + logged + "</color>";
  if (showLog)
    engine::Debug::Log("<color=#FFD088>Response</color>: <color=#FF81E7>[" + name + "]</color>\n" + logged);

  reply->SetStr("packet_id", row.packetId);
  // CallbackQeue looks the handler up by this member, so it has to be set before AddRecieve.
  reply->SetStr("packet_name", name);

  const engine::json::Value* result = reply->GetValue("result");
  if (result && result->IsObject()) {
    const engine::json::Value* code = result->Find("code");
    // Such a reply never reaches its handler; the waiter fails when the quit alert closes. Only a
    // numeric code matches, so the text "23" is dispatched like any other reply.
    if (code && code->IsNumber() && code->AsNumber() == 23) {
      HideLoading();
      ShowQuitAlert(request);
      return;
    }
  }

  // Lets Recieve find the exact request even when several share a name. It points into the
  // caller's frame, so it has to be null again on both ways out of the dispatch.
  dispatching_ = &request;
  dispatched_ = false;
  dispatchFailed_ = false;
  try {
    AddRecieve(*reply);
  } catch (...) {
    // The reply's handler failed: the caller must not wait behind the overlay for ever while the
    // engine reports the fault.
    dispatching_ = nullptr;
    // If Recieve had already taken the reply, the overlay and the waiter are its concern, and
    // failing the request here as well would settle it twice.
    if (!dispatched_) {
      HideLoading();
      FailRequest(request);
    }
    throw;
  }
  dispatching_ = nullptr;
  if (!dispatched_) {
    // Kept on purpose: a reply nobody reads fails its waiter, rather than leave it and the
    // overlay up for good.
    engine::Debug::LogWarning("Reply [" + name + "] has no handler; its request fails");
    HideLoading();
    FailRequest(request);
    return;
  }
  // Recieve found the reply malformed and has dealt with it, so it counts neither as a sign-in
  // event nor as a source of a session.
  if (dispatchFailed_) return;

  ATSend(*packet);
  TakeCookie(row, web, *reply);
}

void GSConn::TakeCookie(const Protocol& row, const engine::WebRequest& web, const JSONObject& reply) {
  if (!SessionCookie::IsOwnHost(row.uriType) || !web.HasResponseHeader("Set-Cookie")) return;
  if (!SessionCookie::ShouldTake(row.uriType, true, reply.ToValue())) return;
  // A cookie that cannot be read leaves the current session in place.
  std::optional<AuthSession> cookie = SessionCookie::Parse(web.GetResponseHeader("Set-Cookie"));
  if (!cookie) {
    engine::Debug::LogWarning("Reply [" + row.name + "] set a cookie that cannot be read");
    return;
  }
  auth = *cookie;
  if (saveData_) {
    // Saved straight away, since the next start takes its session from this record.
    saveData_->authSession = auth;
    saveData_->Save();
  }
  hasCookie = true;
}

// Runs only after a delivered reply. Rows are compared by address, and those not named here send
// no event.
void GSConn::ATSend(const ReqPacket& packet) {
  const Protocol* row = packet.protocol;
  if (row == &Protocol::REGISTER) {
    AT::SendEvent(ATType::USER_REGISTER);
  } else if (row == &Protocol::LOGIN) {
    if (auto* login = dynamic_cast<const CS_Login*>(&packet)) AT::Login(login->type);
  } else if (row == &Protocol::SESSION_LOGIN) {
    // The login type is taken from the save record here, not from the request as in the LOGIN
    // case.
    AT::Login(saveData_ ? saveData_->loginType : LoginType::None);
  } else if (row == &Protocol::REG_STUDENT) {
    AT::SendEvent(ATType::CONNECT_ACADEMY);
  } else if (row == &Protocol::UN_REG_STUDENT) {
    AT::SendEvent(ATType::DISCONNECT_ACADEMY);
  }
}

// OnReply relies on the handler having run by the time this returns: that is how it can tell that
// nobody took the reply.
void GSConn::AddRecieve(JSONObject object) { callbackQeue.AddRecieve(std::move(object)); }

void GSConn::Recieve(std::shared_ptr<ResPacket> packet) {
  if (!packet) return;
  // Done before the waiter is woken, so that a request sent in answer to this reply cannot carry
  // the old token.
  if (dynamic_cast<SC_Login*>(packet.get())) token.OnSignInReply();
  if (dynamic_cast<SC_Logout*>(packet.get())) token.Drop();

  const std::string name = packet->packetName();
  // The reply belongs to the request being dispatched; a reply handed over outside a dispatch
  // goes to the waiter entered under its name.
  QueuedRequest request;
  if (dispatching_ && dispatching_->packet->packetName() == name) {
    dispatched_ = true;
    // Copied, because the retry alert may hold the request long after the dispatch has ended.
    request = *dispatching_;
  } else if (auto entry = packetWaiters.find(name); entry != packetWaiters.end() && entry->second) {
    request = {entry->second->reqPacket, entry->second};
  }
  // A waiter that now serves another request is treated as none, so a late reply cannot complete
  // the wrong wait.
  PacketWaiter* waiter = request.packet && request.waiter && request.waiter->reqPacket == request.packet
                             ? request.waiter.get()
                             : nullptr;

  if (packet->malformed) {
    // Tells OnReply to stop. The waiter stays entered and waiting, so a retry can still complete
    // it.
    dispatchFailed_ = true;
    HideLoading();
    if (waiter)
      ShowRetryAlert(request);
    else
      engine::Debug::LogWarning("Reply [" + name + "] cannot be read and has no request waiting");
    return;
  }

  if (waiter && waiter->bWait) {
    // Frees the name first, so a follow-up request of the same name can enter its own waiter at
    // once.
    Unlist(waiter, name);
    waiter->SetPacket(std::move(packet));
  }
  HideLoading();
}

// Removes the entry only if it is this waiter's own. If A holds a name and B is queuing for it,
// unlisting B ends B's routine and leaves A in place.
void GSConn::Unlist(PacketWaiter* waiter, const std::string& packetName) {
  if (auto entry = packetWaiters.find(packetName); entry != packetWaiters.end() && entry->second.get() == waiter)
    packetWaiters.erase(entry);
  if (auto wait = sameNameWaits_.find(waiter); wait != sameNameWaits_.end()) {
    StopRoutine(wait->second);
    sameNameWaits_.erase(wait);
  }
}

// Ends the wait with an error, after taking the waiter off the name table so that the next request
// of that name can enter.
void GSConn::FailRequest(const QueuedRequest& request) {
  PacketWaiter* waiter = request.waiter.get();
  // A waiter that no longer serves this request (released, lent again) is left alone.
  if (!waiter || !request.packet || waiter->reqPacket != request.packet) return;
  Unlist(waiter, request.packet->packetName());
  waiter->PacketError();
}

// The alert keeps its own copy of the request, which holds the packet alive until the question is
// answered.
void GSConn::ShowRetryAlert(QueuedRequest request) {
  NetAlert alert;
  alert.title = Lt::text("NOTICE");
  alert.text = Lt::text("NETWORK_ERROR");
  alert.yesLabel = Lt::text("RETRY");
  alert.noLabel = Lt::text("CANCEL");
  // The connection may be destroyed while the alert is open; the handle then reads null and the
  // answer is ignored.
  engine::Ref<GSConn> self(this);
  alert.onClose = [self, request](bool yes) {
    if (!self) return;
    if (yes) {
      ShowLoading(false);
      // Queues the same packet with the same waiter, so the caller keeps waiting on what Send gave
      // it and notices nothing of the retry.
      self->req.push_back(request);
      return;
    }
    // The waiter gets its error before the request's own result action runs.
    self->FailRequest(request);
    request.packet->PacketResultAction();
  };
  NetContext::Ui().ShowAlert(std::move(alert));
}

// Leaves noLabel empty, which makes AlertNetUi show a single button. Whatever the answer, and even
// if the connection is gone, closing the alert quits the app.
void GSConn::ShowQuitAlert(QueuedRequest request) {
  NetAlert alert;
  alert.title = Lt::text("NOTICE");
  alert.text = std::string("You are signed in from another device.") + '\b' + "Exit the app.";
  alert.yesLabel = Lt::text("OK");
  engine::Ref<GSConn> self(this);
  alert.onClose = [self, request](bool) {
    if (self) self->FailRequest(request);
    engine::Application::Quit();
  };
  NetContext::Ui().ShowAlert(std::move(alert));
}

void GSConn::OnCompleteRecieve(PacketWaiter* waiter) {
  if (!waiter) return;
  // Undoes the subscription made in Send, so a waiter back in the pool no longer reports here.
  waiter->OnCompleteReceive.Remove(this, &GSConn::OnCompleteRecieve);
  if (waiter->failed()) {
    // A failed waiter is not lent again at once, which leaves a caller that polls it time to see
    // the error.
    parked_.push_back({engine::Ref<PacketWaiter>(waiter), engine::Time::frameCount()});
    return;
  }
  if (waiterPool) waiterPool->Return(waiter);
}

void GSConn::ReturnRestedWaiters() {
  if (parked_.empty()) return;
  const std::uint64_t now = engine::Time::frameCount();
  std::vector<ParkedWaiter> still;
  for (ParkedWaiter& p : parked_) {
    if (!p.waiter) continue;
    // With a rest of 3 frames, a waiter parked in frame 100 would go back in the first Update from
    // frame 103 on. Waiters destroyed in the meantime simply drop off the list.
    if (now >= p.frame + kFailedWaiterRestFrames) {
      if (waiterPool) waiterPool->Return(p.waiter.get());
    } else {
      still.push_back(std::move(p));
    }
  }
  parked_ = std::move(still);
}

// The session lives in the web client, in auth and in the save record. All three are cleared,
// since a saved copy left behind would come back with the next Init.
void GSConn::ClearCookieCache() {
  webClient().ClearCookies();
  auth.Clear();
  if (saveData_) {
    saveData_->authSession.Clear();
    saveData_->Save();
  }
}

void GSConn::OnDestroy() {
  // A connection that was never wired must not unhook the one in use.
  if (g_wired != this) return;
  g_wired = nullptr;
  Instance() = nullptr;
  Dispatcher::gsConn = nullptr;
  // From here on replies have no receiver until another connection runs Init.
  ResPacket::SetReceiver(nullptr);
}
