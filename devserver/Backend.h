#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/ActivityCalls.h"
#include "devserver/CallReply.h"
#include "devserver/Community.h"
#include "devserver/ContentStore.h"
#include "devserver/Library.h"
#include "devserver/ResultStore.h"
#include "devserver/Store.h"

namespace devserver {

// The service state the server check reports.
enum class ServiceStatus { None = 0, DbError = 100, Close = 200, Ready = 300, Notice = 400 };

// What the app reported through the error log.
struct ErrorLogEntry {
  std::string userId;
  std::string pathInfo;     // the scene the app was in
  std::string queryString;  // the error message
  std::string description;  // the stack trace
  std::string received;     // "yyyy-MM-dd HH:mm:ss", local time
};

// A usage log of the app.
struct UsageLogEntry {
  std::string userId;
  std::string logType;
  std::vector<std::string> values;  // log_value1 .. log_value4
};

// The calls of the backend protocol: a table from the call's path under its host to a handler.
// The transport (Server) decides what reaches it.
class Backend {
 public:
  Backend();

  // Opens the store in the data folder (see Store) and attaches the accounts to it; no effect
  // when it is open. Throws what Store throws.
  void Open(const std::filesystem::path& dataFolder, int passwordIterations = kDefaultPasswordIterations,
            bool inMemory = false, std::span<const Migration> schema = Store::Schema());
  // Closes the store, letting go of the data folder; no call may run meanwhile. No effect when
  // it is closed.
  void Close();
  // The store; throws std::logic_error before Open.
  Store& store();

  // The reply of a call; none when neither host has that call.
  std::optional<CallReply> Handle(const CallRequest& request);
  bool HasCall(std::string_view call, bool secondApi) const;

  ContentStore& content() { return content_; }
  Accounts& accounts() { return accounts_; }
  Community& community() { return community_; }
  // The activity results learners sent: in the store once it is open, in memory before.
  ResultStore& results() { return *results_; }

  void SetServiceStatus(ServiceStatus status, std::string message);
  ServiceStatus serviceStatus() const;
  // The connection country the server check reports, as sent ("kr"; the app upper-cases it).
  void SetCountry(std::string country);
  std::string country() const;
  // What the first-login call answers ("isFirst", "isKakao") from now on; until it is set, the
  // signed-in caller's own account answers.
  void SetFirstLogin(bool isFirst, bool isKakao);

  std::vector<ErrorLogEntry> ErrorLogs() const;
  std::vector<UsageLogEntry> UsageLogs() const;

  // Empties the store and forgets the logs and switches of the run; the content goes back to its
  // files.
  void Reset();

 private:
  using Handler = std::function<CallReply(const CallRequest&)>;
  static std::string Key(std::string_view call, bool secondApi);

  void UseResults(ResultStore& results);
  CallReply ServerCheck(const CallRequest& request);
  CallReply SendLog(const CallRequest& request);
  CallReply AddErrorLog(const CallRequest& request);
  // The caller: the access token's "no" claim, else the session's account.
  std::optional<Caller> CallerOf(const CallRequest& request) const;

  std::map<std::string, Handler, std::less<>> calls_;
  ContentStore content_;
  std::unique_ptr<Store> store_;
  Accounts accounts_;
  Community community_{accounts_};
  Library library_;
  MemoryResultStore unstoredResults_;
  std::unique_ptr<StoredResults> storedResults_;
  ResultStore* results_ = &unstoredResults_;
  ActivityCalls activities_;

  mutable std::mutex mutex_;
  ServiceStatus status_ = ServiceStatus::None;
  std::string statusMessage_;
  std::string country_ = "kr";
  bool firstLogin_ = false, firstLoginKakao_ = false;
  bool firstLoginSet_ = false;  // until set, the caller's own account answers
  std::vector<ErrorLogEntry> errorLogs_;
  std::vector<UsageLogEntry> usageLogs_;
};

}  // namespace devserver
