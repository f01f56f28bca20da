/*
 * Routes log messages to standard error and to the subscribed receivers, using one process-wide
 * state. Write is the common entry: it compares the calling thread with the stored main thread and
 * either delivers on the spot or puts a copy in the queue, which Flush later empties through the
 * same Deliver path. The mutex covers the queue alone.
 */
#include "engine/runtime/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Queued {
  LogType type;
  std::string message;
  std::string stacktrace;
};

struct LogState {
  std::mutex mutex;
  std::vector<Queued> queue;
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> echo{true};
  std::atomic<int> echoLeast{static_cast<int>(LogType::Log)};
  Debug::Receiver receivers;
};

// Built on first use, so code that logs during static initialisation finds it ready. Until
// SetMainThread is called, the main thread is whichever thread got here first.
LogState& State() {
  static LogState state;
  return state;
}

// Lower rank is more severe; Log is the least.
int Rank(LogType t) {
  switch (t) {
    case LogType::Exception: return 0;
    case LogType::Error: return 1;
    case LogType::Assert: return 1;
    case LogType::Warning: return 2;
    case LogType::Log: return 3;
  }
  return 3;
}

void Echo(LogType type, const std::string& message) {
  auto& s = State();
  if (!s.echo.load()) return;
  // With the minimum at Warning (rank 2), a Log (3) is dropped and an Error (1) is printed. Only
  // the echo is filtered; receivers still get the message.
  if (Rank(type) > Rank(static_cast<LogType>(s.echoLeast.load()))) return;
  std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
}

void Deliver(LogType type, const std::string& message, const std::string& stacktrace) {
  Echo(type, message);
  try {
    State().receivers.Invoke(message, stacktrace, type);
  } catch (const std::exception& e) {
    // A receiver that throws must not take the log down with it.
    std::fprintf(stderr, "[Exception] log receiver failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[Exception] log receiver failed\n");
  }
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Debug::Write(LogType type, std::string_view message, std::string_view stacktrace) {
  auto& s = State();
  if (std::this_thread::get_id() != s.mainThread) {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The views may point into buffers that are gone by the next Flush, so the queue owns copies.
    s.queue.push_back({type, std::string(message), std::string(stacktrace)});
    return;
  }
  Deliver(type, std::string(message), std::string(stacktrace));
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Debug::LogException(std::exception_ptr e) {
  try {
    // Rethrowing a null pointer is undefined, so null falls through to the generic message.
    if (e) std::rethrow_exception(e);
    Write(LogType::Exception, "unknown exception");
  } catch (const std::exception& ex) {
    Write(LogType::Exception, ex.what());
  } catch (...) {
    Write(LogType::Exception, "unknown exception");
  }
}

Debug::Receiver& Debug::logMessageReceived() { return State().receivers; }

void Debug::Flush() {
  auto& s = State();
  std::vector<Queued> pending;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.queue.empty()) return;
    // Swapping keeps the lock short and lets receivers run without it. Messages queued during
    // delivery wait for the next Flush.
    pending.swap(s.queue);
  }
  for (auto& q : pending) Deliver(q.type, q.message, q.stacktrace);
}

void Debug::SetMainThread() { State().mainThread = std::this_thread::get_id(); }
bool Debug::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }
void Debug::SetEcho(bool echo) { State().echo = echo; }
void Debug::SetEchoMinimum(LogType least) { State().echoLeast = static_cast<int>(least); }

}  // namespace engine
