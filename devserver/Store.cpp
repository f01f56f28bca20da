#include "devserver/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace devserver {
namespace {

std::runtime_error Failure(sqlite3* db, std::string_view what) {
  return std::runtime_error("the store " + std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// --- Statement.

Statement::~Statement() {
  if (!statement_) return;
  // Resetting leaves the parameters bound, so they are cleared separately; otherwise the next user
  // of this cached handle could run with old values.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go before the
  // statement runs.
  if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    throw Failure(db_, "cannot bind a parameter");
}

void Statement::Bind(int index, std::int64_t number) {
  if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) throw Failure(db_, "cannot bind a parameter");
}

void Statement::BindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) throw Failure(db_, "cannot bind a parameter");
}

bool Statement::Next() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw Failure(db_, "cannot run a statement");
}

void Statement::Run() {
  while (Next()) {
  }
}

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // A NULL column gives the same empty string as an empty text; IsNull tells them apart.
  if (!text) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

// --- Store.

Store::Hold::Hold(Store& store) : store_(store) {
  store_.mutex_.lock();
  // Changed only with the mutex held. The mutex is recursive, so a Read inside a Write takes the
  // depth from 1 to 2 and back.
  ++store_.depth_;
}

Store::Hold::~Hold() {
  --store_.depth_;
  store_.mutex_.unlock();
}

Store::Store(std::filesystem::path folder, std::span<const Migration> schema, bool inMemory)
    : folder_(std::move(folder)), schema_(schema.begin(), schema.end()) {
  if (!inMemory) Lock();
  try {
    const std::string where = inMemory ? std::string(":memory:") : file().string();
    // NOMUTEX turns off SQLite's own locking of the connection; mutex_ does that work. A failed
    // open can still set db_, which gives Failure its message and is released by Close.
    if (sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      throw Failure(db_, "in " + where + " cannot be opened");
    sqlite3_extended_result_codes(db_, 1);
    if (!inMemory) {
      Hold hold(*this);
      // WAL keeps the database whole when the process dies at any point; NORMAL syncing loses
      // nothing to a killed process (only to a lost machine), and keeps each commit cheap.
      auto mode = Prepare("PRAGMA journal_mode=WAL");
      if (!mode.Next() || mode.Text(0) != "wal") throw Failure(db_, "cannot use WAL mode");
      mode.Run();
      Exec("PRAGMA synchronous=NORMAL");
      auto check = Prepare("PRAGMA quick_check");
      if (!check.Next() || check.Text(0) != "ok")
        throw std::runtime_error("the store " + where + " is damaged: " + check.Text(0));
      check.Run();
    }
    // SQLite keeps this setting per connection, not in the file, so it is set at each open, before
    // Migrate begins a transaction in which it would have no effect.
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the connection and the lock
    // are given up here.
    Close();
    throw;
  }
}

void Store::Lock() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) throw std::runtime_error("the data folder " + folder_.string() + " cannot be made: " + ec.message());

  // The lock goes with the process however it ends, so a killed backend never leaves the folder
  // locked. flock also refuses a second open of the same file in this process.
  const std::filesystem::path lock = folder_ / kLockName;
  // Opened without truncating, since the file may hold the running backend's process id. O_CLOEXEC
  // keeps the descriptor, and with it the lock, out of programs this process starts.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) throw std::runtime_error("the lock file " + lock.string() + " cannot be opened: " + std::strerror(errno));
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    std::ifstream in(lock);
    std::string holder;
    std::getline(in, holder);
    ::close(lockFd_);
    lockFd_ = -1;
    throw StoreBusy("the data folder " + folder_.string() + " is in use by another development backend" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    ": stop it, or give this one another folder with --data");
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(lockFd_, 0) != 0 || ::pwrite(lockFd_, pid.data(), pid.size(), 0) < 0) {
    // The process id only helps the message of a backend that finds the folder taken.
  }
}

Store::~Store() { Close(); }

void Store::Close() noexcept {
  // sqlite3_close refuses a connection that still has statements, so they are finalized first. The
  // cleared fields make a second call harmless.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

int Store::version() {
  return Read([&] {
    auto q = Prepare("PRAGMA user_version");
    return q.Next() ? static_cast<int>(q.Int(0)) : 0;
  });
}

void Store::Migrate() {
  const int from = version();
  const int known = static_cast<int>(schema_.size());
  if (from > known)
    throw std::runtime_error("the store " + file().string() + " has schema version " + std::to_string(from) +
                             ", newer than this backend knows (" + std::to_string(known) + ")");
  // With version 2 and four steps known, this runs schema_[2] and schema_[3], leaving versions 3
  // and then 4. Each step commits together with its version number, so if the last one fails the
  // store stays at 3 and the next open resumes there.
  for (int step = from; step < known; ++step) {
    Write([&] {
      char* error = nullptr;
      const std::string sql(schema_[static_cast<std::size_t>(step)].sql);
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("the store's schema step " + std::to_string(step + 1) + " failed: " + message);
      }
      Exec(("PRAGMA user_version=" + std::to_string(step + 1)).c_str());
    });
  }
}

Statement Store::Prepare(std::string_view sql) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (depth_ == 0) throw std::logic_error("a store statement outside Read or Write");
  // Equal SQL text gives the same handle, so one Statement must be gone before the same text is
  // prepared again; two at once would share parameters and position.
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
      throw Failure(db_, "cannot prepare \"" + std::string(sql) + "\"");
    it = statements_.emplace(std::string(sql), statement).first;
  }
  return Statement(it->second, db_);
}

void Store::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw Failure(db_, std::string("cannot run ") + sql);
}

void Store::Rollback() noexcept {
  // A failed statement may have ended the transaction already.
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Store::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Store::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Store::Changes() const { return sqlite3_changes(db_); }

void Store::Reset() {
  Hold hold(*this);
  // Dropping the tables in any order needs the foreign keys off (it cannot change inside a
  // transaction).
  Exec("PRAGMA foreign_keys=OFF");
  try {
    Write([&] {
      std::vector<std::pair<std::string, std::string>> objects;
      {
        // The names are collected before anything is dropped, and the scope ends q while its
        // handle is still valid, ahead of the finalizing below.
        auto q = Prepare("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'");
        while (q.Next()) objects.emplace_back(q.Text(0), q.Text(1));
      }
      for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
      statements_.clear();
      for (const auto& [type, name] : objects) {
        std::string quoted;
        for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        Exec(((type == "view" ? "DROP VIEW \"" : "DROP TABLE \"") + quoted + "\"").c_str());
      }
      auto sequences = Prepare("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'");
      const bool hasSequences = sequences.Next();
      sequences.Run();
      // SQLite makes this table only once some table uses AUTOINCREMENT, so deleting from it
      // unasked could fail.
      if (hasSequences) Exec("DELETE FROM sqlite_sequence");
      // Version 0 makes Migrate start from the first step; set in the same transaction as the
      // drops, it is undone with them.
      Exec("PRAGMA user_version=0");
    });
  } catch (...) {
    Exec("PRAGMA foreign_keys=ON");
    throw;
  }
  Exec("PRAGMA foreign_keys=ON");
  Migrate();

  std::error_code ec;
  std::filesystem::remove_all(uploadFolder(), ec);
}

}  // namespace devserver
