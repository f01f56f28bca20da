#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

// One step of the store's schema: SQL run once, in its own transaction, when the store opens a
// database that is not past it yet. The steps are listed in Store::Schema() (Schema.cpp).
struct Migration {
  std::string_view sql;
};

// Thrown when the data folder is in use by another backend (in this or another process).
class StoreBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A prepared statement of the store, with its parameters bound. It is reset when it goes, so the
// store can hand it out again. Use it only inside Store::Read or Store::Write.
class Statement {
 public:
  Statement(sqlite3_stmt* statement, sqlite3* db) : statement_(statement), db_(db) {}
  ~Statement();
  Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)), db_(other.db_) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  // Parameters count from 1, as in the SQL ("?1").
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t number);
  void BindNull(int index);

  // Steps to the next row: true while there is one.
  bool Next();
  // Runs the statement to its end.
  void Run();

  // Columns of the current row, counted from 0.
  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3_stmt* statement_;
  sqlite3* db_;
};

// The development backend's store: one SQLite database in the data folder ("store.sqlite"), in
// WAL mode, with the folder locked for this backend while it is open, and its schema brought to
// the newest version when it opens.
//
// Every use goes through Read or Write, which hold the store for the calling thread; Write wraps
// its work in one transaction that is rolled back when the work throws. A Write inside a Write
// (or a Read) joins the outer one. Safe to use from several threads.
//
//   store.Write([&] {
//     store.Run("INSERT INTO results(user_no, score) VALUES(?1, ?2)", userNo, score);
//   });
//   int n = store.Read([&] { auto q = store.Query("SELECT COUNT(*) FROM results"); q.Next(); return q.Int(0); });
class Store {
 public:
  static constexpr std::string_view kFileName = "store.sqlite";
  static constexpr std::string_view kLockName = "store.lock";
  static constexpr std::string_view kUploadFolder = "uploads";

  // The backend's schema, oldest step first (Schema.cpp).
  static std::span<const Migration> Schema();

  // Opens (making it when missing) the store of a data folder and applies the steps of the schema
  // it lacks. Throws StoreBusy when another backend holds the folder, std::runtime_error when the
  // database cannot be opened, is damaged, or was made by a newer backend (past the last step).
  // With inMemory the database lives in memory only and the folder is neither locked nor
  // written (for measuring what the file costs).
  explicit Store(std::filesystem::path folder, std::span<const Migration> schema = Schema(), bool inMemory = false);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path file() const { return folder_ / kFileName; }
  // Where uploaded files are kept.
  std::filesystem::path uploadFolder() const { return folder_ / kUploadFolder; }
  // The schema version of the database: the number of steps applied.
  int version();

  template <class F>
  auto Read(F&& work) -> decltype(work()) {
    Hold hold(*this);
    return work();
  }

  template <class F>
  auto Write(F&& work) -> decltype(work()) {
    Hold hold(*this);
    if (InTransaction()) return work();
    Exec("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        Exec("COMMIT");
      } else {
        auto result = work();
        Exec("COMMIT");
        return result;
      }
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // A statement with its parameters bound (texts, whole numbers); only inside Read or Write.
  template <class... Args>
  Statement Query(std::string_view sql, const Args&... args) {
    Statement s = Prepare(sql);
    int index = 0;
    (BindOne(s, ++index, args), ...);
    return s;
  }
  template <class... Args>
  void Run(std::string_view sql, const Args&... args) {
    Query(sql, args...).Run();
  }
  // The row id of the last insert and the rows the last statement changed.
  std::int64_t LastInsertId() const;
  int Changes() const;

  // Empties the store: every table is dropped, the schema is built again from its first step, and
  // the uploaded files go.
  void Reset();

 private:
  class Hold {
   public:
    explicit Hold(Store& store);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Store& store_;
  };

  template <class T>
  static void BindOne(Statement& s, int index, const T& value) {
    if constexpr (std::is_integral_v<T>)
      s.Bind(index, static_cast<std::int64_t>(value));
    else
      s.Bind(index, std::string_view(value));
  }

  Statement Prepare(std::string_view sql);
  void Exec(const char* sql);
  void Rollback() noexcept;
  bool InTransaction() const;
  void Migrate();
  // Takes the folder's lock file; throws StoreBusy when another store holds it.
  void Lock();
  void Close() noexcept;

  std::filesystem::path folder_;
  std::vector<Migration> schema_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
  std::recursive_mutex mutex_;
  int depth_ = 0;  // Read and Write calls the holding thread is inside
};

}  // namespace devserver
