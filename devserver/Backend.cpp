/*
 * Routes each backend call to its handler through a table that the constructor fills once and that
 * is only read afterwards. The table's keys join a host prefix and the call's path, and the
 * handlers pass most requests on to the accounts, library, activity and community members. Open
 * builds the store, hands it to those that keep data and moves the activity results from memory
 * into it; Close undoes this in an order that leaves nobody with a dead pointer. The mutex guards
 * the switches and logs that calls and setters share, and it is held just for the field access.
 */
#include "devserver/Backend.h"

#include "devserver/VideoWatch.h"

#include "devserver/ResultCodes.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"

namespace devserver {
namespace {

using engine::json::Value;

Value Num(double n) { return Value::Number(n); }

Value Agreement(int id, const std::string& link) {
  Value v = Value::NewObject();
  v.Set("id", Num(id));
  v.Set("link", Value::Text(link));
  return v;
}

// The speech-match thresholds, as rates from 0 to 1.
Value SpeechRecognize() {
  // The match_avg_cnt of 3 and the rescore_rate of 1.2 lie outside the 0 to 1 range that the other
  // values keep.
  Value word = Value::NewObject();
  word.Set("match_rate", Num(0.6));
  word.Set("match_avg_rate", Num(0.7));
  word.Set("match_retry_rate", Num(0.4));
  Value sentence = Value::NewObject();
  sentence.Set("match_rate", Num(0.5));
  sentence.Set("match_avg_rate", Num(0.6));
  sentence.Set("match_avg_cnt", Num(3));
  Value v = Value::NewObject();
  v.Set("word", std::move(word));
  v.Set("sentence", std::move(sentence));
  v.Set("rescore_rate", Num(1.2));
  return v;
}

}  // namespace

// The prefix keeps the two hosts apart in one map, so the same path can exist on both:
// "User/AddErrorLog" on the second host becomes "2:User/AddErrorLog". Registration and lookup must
// both build their keys here.
std::string Backend::Key(std::string_view call, bool secondApi) {
  return (secondApi ? "2:" : "1:") + std::string(call);
}

// The handlers capture this and references to members, so a Backend has to stay at one address;
// its mutex already rules out copying and moving. activities_ can take unstoredResults_ and
// library_ here because the class declares both before it.
Backend::Backend() : activities_(BookContent::SampleCourses(), unstoredResults_, library_) {
  UseResults(unstoredResults_);
  // Assigning into the map means that a later registration of the same path on the same host
  // replaces the earlier one.
  auto main = [this](std::string_view call, Handler h) { calls_[Key(call, false)] = std::move(h); };
  auto second = [this](std::string_view call, Handler h) { calls_[Key(call, true)] = std::move(h); };
  Accounts& a = accounts_;

  main("ZDConfig/quendle_info", [this](const CallRequest& r) { return ServerCheck(r); });
  main("ZDConfig/send_log", [this](const CallRequest& r) { return SendLog(r); });
  main("ZDUsers/login", [&a](const CallRequest& r) { return a.Login(r); });
  main("ZDUsers/loginAsGuest", [&a](const CallRequest& r) { return a.GuestLogin(r); });
  main("ZDUsers/loginByXRSESSION", [&a](const CallRequest& r) { return a.SessionLogin(r); });
  main("ZDUsers/register", [&a](const CallRequest& r) { return a.Register(r); });
  main("ZDUsers/updateAccount", [&a](const CallRequest& r) { return a.UpdateAccount(r); });
  main("ZDUsers/getCharList", [&a](const CallRequest& r) { return a.GetCharList(r); });
  main("ZDUsers/createCharacter", [&a](const CallRequest& r) { return a.CreateCharacter(r); });
  main("ZDUsers/logout", [&a](const CallRequest& r) { return a.Logout(r); });
  // The result is dereferenced without a check, here and in the activity loops below, so Handle
  // must answer each path its own list names.
  for (const std::string& call : Library::Calls())
    main(call, [this](const CallRequest& r) { return *library_.Handle(r); });
  for (const std::string& call : ActivityCalls::MainCalls())
    main(call, [this](const CallRequest& r) { return *activities_.Handle(r); });
  for (const std::string& call : ActivityCalls::SecondCalls())
    second(call, [this](const CallRequest& r) { return *activities_.Handle(r); });

  for (const std::string& call : Community::Calls())
    second(call, [this](const CallRequest& r) { return community_.Handle(r); });
  second("User/AddErrorLog", [this](const CallRequest& r) { return AddErrorLog(r); });
  // The library forgets the user once the withdrawal has succeeded; after a refused one its data
  // stays as it was.
  second("User/UserWithdrawProc", [&a, this](const CallRequest& r) {
    CallReply reply = a.Withdraw(r);
    if (reply.resultCode == codes::V2_SUCCESS) library_.ForgetUser(r.fields.Get("user_id"));
    return reply;
  });
  second("Quendle/GetUserRegType", [&a](const CallRequest& r) { return a.GetUserRegType(r); });
  second("User/UserKaKaoUnLink", [&a](const CallRequest& r) { return a.KakaoUnlink(r); });
  second("User/RollbackAccount", [&a](const CallRequest& r) { return a.KakaoRollback(r); });

  library_.SetCallers([this](const CallRequest& r) { return CallerOf(r); });
  // Without an open store, or for a user number with no account, the library gets a default
  // KakaoState instead of an error.
  library_.SetKakaoStates([this](const std::string& userNo) {
    const std::optional<Account> account = store_ ? accounts_.FindByUserNo(userNo) : std::nullopt;
    return account ? KakaoState{account->auid, account->kakaoSync} : KakaoState();
  });
  // The lobby's start-up asks for its menu rows: learners in a class get the homework row.
  main("ZDContents/getRoomInfo", [this](const CallRequest& r) {
    // The reason for a missing caller is dropped: a request without one still succeeds and gets an
    // empty menu.
    std::string why;
    const std::optional<Caller> caller = library_.CallerOf(r, why);
    engine::json::Value menu = engine::json::Value::NewArray();
    if (caller && library_.InAnyClass(caller->userNo)) {
      engine::json::Value row = engine::json::Value::NewObject();
      row.Set("menu_id", Num(1));
      row.Set("menu_name", engine::json::Value::Text("Homework"));
      row.Set("menu_order", Num(1));
      menu.Add(std::move(row));
    }
    engine::json::Value data = engine::json::Value::NewObject();
    data.Set("lobby_menu", std::move(menu));
    return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
  });
  // A test's set answer, else the signed-in caller's own.
  second("User/GetUserFirstLoginInfo", [this, &a](const CallRequest& r) {
    {
      // The inner block releases the mutex before the accounts are asked, so their work does not
      // hold up the other calls.
      std::lock_guard<std::mutex> lock(mutex_);
      if (firstLoginSet_) {
        engine::json::Value data = engine::json::Value::NewObject();
        data.Set("isFirst", engine::json::Value::Text(firstLogin_ ? "Y" : "N"));
        data.Set("isKakao", engine::json::Value::Text(firstLoginKakao_ ? "Y" : "N"));
        return Envelope(codes::V2_SUCCESS).Data(std::move(data)).Reply();
      }
    }
    return a.FirstLoginInfo(r);
  });
}

// A string "no" claim wins over the session. Without a store there are no accounts to look up, so
// the claim alone makes a caller, with the guest flag false. With a store the number must belong
// to an existing account, which also decides the guest flag; otherwise there is no caller.
std::optional<Caller> Backend::CallerOf(const CallRequest& request) const {
  std::optional<std::string> no;
  if (const engine::json::Value* claim = request.claims.Find("no"); claim && claim->IsString())
    no = std::string(claim->StoredText());
  if (!store_) return no ? std::optional<Caller>(Caller{*no, false}) : std::nullopt;
  if (!no) no = accounts_.SessionUser(request.session);
  if (!no) return std::nullopt;
  const std::optional<Account> account = accounts_.FindByUserNo(*no);
  if (!account) return std::nullopt;
  return Caller{account->userNo, account->kind == LoginKind::Guest};
}

// The store comes first because everything attached below works on it. If its constructor throws,
// store_ stays null and Open can be called again. Results recorded in memory before this point are
// not copied over.
void Backend::Open(const std::filesystem::path& dataFolder, int passwordIterations, bool inMemory,
                   std::span<const Migration> schema) {
  if (store_) return;
  store_ = std::make_unique<Store>(dataFolder, schema, inMemory);
  accounts_.Attach(*store_, passwordIterations);
  storedResults_ = std::make_unique<StoredResults>(*store_);
  UseResults(*storedResults_);
  activities_.SetStore(store_.get());
  community_.SetStore(store_.get());
}

// The three holders keep plain pointers and must switch together, or results would be saved in one
// place and looked up in another.
void Backend::UseResults(ResultStore& results) {
  results_ = &results;
  library_.SetResults(&results);
  activities_.SetResults(results);
}

// Users let go before what they use is destroyed: the results go back to memory before
// storedResults_ is freed, and the store goes last because storedResults_ was built on it.
void Backend::Close() {
  community_.SetStore(nullptr);
  activities_.SetStore(nullptr);
  accounts_.Detach();
  UseResults(unstoredResults_);
  storedResults_.reset();
  store_.reset();
}

Store& Backend::store() {
  if (!store_) throw std::logic_error("the backend's store is not open");
  return *store_;
}

bool Backend::HasCall(std::string_view call, bool secondApi) const {
  return calls_.find(Key(call, secondApi)) != calls_.end();
}

// No lock is taken here, since the table no longer changes and the handlers lock the mutex
// themselves; it is not recursive, so holding it around the handler would deadlock.
std::optional<CallReply> Backend::Handle(const CallRequest& request) {
  auto it = calls_.find(Key(request.call, request.secondApi));
  if (it == calls_.end()) return std::nullopt;
  return it->second(request);
}

CallReply Backend::ServerCheck(const CallRequest& request) {
  Value status = Value::NewObject();
  {
    // This block has to end before country() is called below, because that locks the same mutex
    // again.
    std::lock_guard<std::mutex> lock(mutex_);
    status.Set("code", Num(static_cast<int>(status_)));
    status.Set("message", Value::Text(statusMessage_));
  }
  Value agreement = Value::NewArray();
  agreement.Add(Agreement(0, request.origin + "/web/terms/play.html"));
  agreement.Add(Agreement(1, request.origin + "/web/terms/privacy.html"));
  agreement.Add(Agreement(2, request.origin + "/web/terms/marketing.html"));
  Value lastUpdate = Value::NewObject();
  lastUpdate.Set("language_pack", Value::Text(content_.LanguageVersion()));

  Value data = Value::NewObject();
  data.Set("country_code", Value::Text(country()));
  data.Set("service_status", std::move(status));
  data.Set("agreement", std::move(agreement));
  data.Set("speech_recognize", SpeechRecognize());
  data.Set("last_update", std::move(lastUpdate));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

// Each usage log is kept and answered with success, whether or not it also counts as watching
// time.
CallReply Backend::SendLog(const CallRequest& request) {
  UsageLogEntry entry;
  entry.userId = request.fields.Get("user_id");
  entry.logType = request.fields.Get("log_type");
  for (const char* key : {"log_value1", "log_value2", "log_value3", "log_value4"})
    entry.values.push_back(request.fields.Get(key));
  // The real watching time of a video adds to what the content rows report as watched.
  constexpr std::string_view kViewContentReal = "9";
  if (entry.logType == kViewContentReal && store_ && !entry.userId.empty()) {
    const auto seq = request.fields.GetNumber("log_value1");
    const auto seconds = request.fields.GetNumber("log_value2");
    const HostedVideo* video = seq ? VideoHost::FindByContentSeq(static_cast<int>(*seq)) : nullptr;
    // An unknown video or an unreadable number adds nothing. The bounds keep the seconds positive
    // and small enough to fit an int after the cast.
    if (video && seconds && *seconds > 0 && *seconds < 1e7)
      VideoWatch::AddPlayTime(*store_, entry.userId, video->contentSeq, static_cast<int>(*seconds),
                              activities_.VideoLength(*video));
  }
  {
    // The entry is moved into the list here, so the watching time above has to read its user id
    // first.
    std::lock_guard<std::mutex> lock(mutex_);
    usageLogs_.push_back(std::move(entry));
  }
  return Envelope(codes::SUCCESS).Reply();
}

CallReply Backend::AddErrorLog(const CallRequest& request) {
  ErrorLogEntry entry;
  entry.userId = request.fields.Get("user_id");
  entry.pathInfo = request.fields.Get("pathInfo");
  entry.queryString = request.fields.Get("queryString");
  entry.description = request.fields.Get("description");
  // The time is the server's own clock at arrival, not something the app sent.
  entry.received = engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    errorLogs_.push_back(std::move(entry));
  }
  return Envelope(codes::V2_SUCCESS).Data(Value::NewObject()).Reply();
}

void Backend::SetServiceStatus(ServiceStatus status, std::string message) {
  // State and message change under one lock, so a server check running meanwhile reports a
  // matching pair.
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = status;
  statusMessage_ = std::move(message);
}

ServiceStatus Backend::serviceStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void Backend::SetFirstLogin(bool isFirst, bool isKakao) {
  std::lock_guard<std::mutex> lock(mutex_);
  // From here on the set answer replaces the account's own for all callers, until Reset clears the
  // flag.
  firstLoginSet_ = true;
  firstLogin_ = isFirst;
  firstLoginKakao_ = isKakao;
}

void Backend::SetCountry(std::string country) {
  std::lock_guard<std::mutex> lock(mutex_);
  country_ = std::move(country);
}

std::string Backend::country() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return country_;
}

std::vector<ErrorLogEntry> Backend::ErrorLogs() const {
  // The list is copied under the lock, so the caller can go through it while new entries arrive.
  std::lock_guard<std::mutex> lock(mutex_);
  return errorLogs_;
}

std::vector<UsageLogEntry> Backend::UsageLogs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return usageLogs_;
}

void Backend::Reset() {
  {
    // These values repeat the member defaults in the class, "kr" included, and the two have to be
    // changed together.
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = ServiceStatus::None;
    statusMessage_.clear();
    country_ = "kr";
    firstLogin_ = firstLoginKakao_ = firstLoginSet_ = false;
    errorLogs_.clear();
    usageLogs_.clear();
  }
  if (store_) store_->Reset();
  library_.Reset();
  // This empties the result store in use: the stored one while the store is open, else the one in
  // memory.
  results_->Clear();
  content_.Reset();
}

}  // namespace devserver
