/*
 * Checks the SQLite-backed store against real folders on disk: building and upgrading the schema,
 * rolling back failed writes, holding the folder for one owner, resetting, and keeping accounts
 * and uploaded files. Each test opens a Store in its own temporary folder, and the tests that use
 * Accounts or Uploads put them on top of that same store. Statements run inside the lambdas handed
 * to Read or Write, which pass the lambda's result back. A test that imitates a restart ends the
 * first Store's block before opening the next, because a folder still in use is refused.
 */
#include "devserver/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "devserver/Accounts.h"
#include "devserver/Uploads.h"
#include "engine/testing/Files.h"

namespace {

using devserver::Accounts;
using devserver::Store;
namespace fs = std::filesystem;

constexpr int kIterations = 1000;

std::set<std::string> Tables(Store& store) {
  return store.Read([&] {
    std::set<std::string> names;
    // Leaves out SQLite's internal tables, such as sqlite_sequence, which would otherwise show up
    // among the store's own.
    auto q = store.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (q.Next()) names.insert(q.Text(0));
    return names;
  });
}

std::int64_t Count(Store& store, const std::string& table) {
  return store.Read([&] {
    // SQL cannot bind a table name as a parameter, so it is joined into the text; the callers here
    // pass only fixed names.
    auto q = store.Query("SELECT COUNT(*) FROM " + table);
    return q.Next() ? q.Int(0) : -1;
  });
}

TEST(StoreTest, AnEmptyFolderGetsTheWholeSchema) {
  engine::testing::TempFolder folder;
  // Nothing here creates the "data" folder, so the store has to make it before it can place its
  // file there.
  Store store(folder.path() / "data");
  // The version is the number of schema steps applied, so a new store starts at the full count.
  EXPECT_EQ(store.version(), static_cast<int>(Store::Schema().size()));
  const std::set<std::string> tables = Tables(store);
  for (const char* table : {"accounts", "provider_links", "characters", "sessions", "uploads"})
    EXPECT_TRUE(tables.count(table)) << table;
  EXPECT_TRUE(fs::exists(store.file()));
  const std::string mode = store.Read([&] {
    auto q = store.Query("PRAGMA journal_mode");
    q.Next();
    return q.Text(0);
  });
  EXPECT_EQ(mode, "wal");
}

// A folder a backend one schema step behind left: its rows stay, the last step is applied.
TEST(StoreTest, AStoreOfThePreviousVersionIsBroughtUpToDate) {
  engine::testing::TempFolder folder;
  const auto schema = Store::Schema();
  // The older store below gets all steps but the last. With a single step it would have no tables
  // to insert into.
  ASSERT_GE(schema.size(), 2u);
  std::string userNo;
  {
    // The rows as the backend of that version wrote them: the accounts code of this one reads and
    // writes the newest columns.
    Store old(folder.path(), schema.first(schema.size() - 1));
    EXPECT_EQ(old.version(), static_cast<int>(schema.size()) - 1);
    const devserver::PasswordHash hash = devserver::PasswordHash::Make("old-password", kIterations);
    userNo = old.Write([&] {
      old.Run("INSERT INTO accounts(kind, email, udid, password_salt, password_hash, password_iterations, created) "
              "VALUES (2, 'old@example.kr', 'old@example.kr', ?1, ?2, ?3, '2026-01-01 10:00:00')",
              hash.salt, hash.hash, hash.iterations);
      // Read straight after the accounts insert, before the inserts that follow can replace it.
      const std::int64_t no = old.LastInsertId();
      old.Run("INSERT INTO provider_links(kind, provider_key, user_no) VALUES (2, 'old@example.kr', ?1)", no);
      for (int i = 0; i < 2; ++i)
        old.Run("INSERT INTO characters(user_no, nickname, sex, birth_year) VALUES (?1, 'Old', 'M', 2018)", no);
      return std::to_string(no);
    });
  }
  // The older store was closed at the end of its block. This one gets no schema argument, so it
  // works with the full list and finds the file one step short.
  Store store(folder.path());
  EXPECT_EQ(store.version(), static_cast<int>(schema.size()));
  Accounts accounts;
  accounts.Attach(store, kIterations);
  const auto kept = accounts.FindByEmail("old@example.kr");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->userNo, userNo);
  EXPECT_EQ(kept->characters.size(), 2u);
  EXPECT_TRUE(kept->password.Matches("old-password"));
  // Compared as numbers, since as text "99" would sort above "100". An upgraded store must go on
  // counting and not hand out a number already in use.
  EXPECT_GT(std::stoll(accounts.AddEmailAccount("new@example.kr", "pw")), std::stoll(userNo));
  EXPECT_EQ(Count(store, "uploads"), 0);
}

TEST(StoreTest, RefusesAStoreFromANewerBackend) {
  engine::testing::TempFolder folder;
  {
    Store store(folder.path());
    // The store reads its schema version from user_version. One more than the number of known
    // steps makes the file look as if a later schema had written it.
    store.Write([&] { store.Run("PRAGMA user_version=" + std::to_string(Store::Schema().size() + 1)); });
  }
  // Written out as try and catch because the message is checked as well as the type. The failure
  // line is reached only if the constructor accepts the file.
  try {
    Store store(folder.path());
    ADD_FAILURE() << "a store of a newer schema was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST(StoreTest, AWriteThatThrowsLeavesNothingBehind) {
  engine::testing::TempFolder folder;
  Store store(folder.path());
  // Has to be called inside Write. The text lands in the created column and merely labels the row.
  auto insert = [&](const char* when) { store.Run("INSERT INTO accounts(kind, created) VALUES (1, ?1)", when); };
  // The throw comes after the nested Write has returned. If that one committed by itself, the
  // "inner" row would survive and the count would be 1, not 0.
  EXPECT_THROW(store.Write([&] {
    insert("outer");
    store.Write([&] { insert("inner"); });  // joins the outer transaction
    throw std::runtime_error("the request failed half-way");
  }),
               std::runtime_error);
  EXPECT_EQ(Count(store, "accounts"), 0);
  // A statement that fails rolls its transaction back too, and the store stays usable.
  EXPECT_THROW(store.Write([&] {
    insert("first");
    // Relies on foreign keys being enforced, which SQLite by default does only on connections that
    // turn them on. The valid "first" row must vanish along with the refused one.
    store.Run("INSERT INTO characters(user_no, nickname, sex, birth_year) VALUES (999, 'x', 'M', 2000)");
  }),
               std::runtime_error)
      << "the character's account does not exist";
  EXPECT_EQ(Count(store, "accounts"), 0);
  store.Write([&] { insert("kept"); });
  EXPECT_EQ(Count(store, "accounts"), 1);
  EXPECT_THROW(store.Query("SELECT 1"), std::logic_error) << "outside Read and Write";
}

TEST(StoreTest, TheFolderIsForOneStoreAtATime) {
  engine::testing::TempFolder folder;
  {
    Store first(folder.path());
    // The first store is still alive here; its destructor at the end of the block is what frees
    // the folder for the next one.
    EXPECT_THROW(Store second(folder.path()), devserver::StoreBusy);
  }
  EXPECT_NO_THROW(Store again(folder.path()));
}

TEST(StoreTest, ResetEmptiesEveryTableAndTheUploads) {
  engine::testing::TempFolder folder;
  Store store(folder.path());
  Accounts accounts;
  accounts.Attach(store, kIterations);
  const std::string first = accounts.AddEmailAccount("a@example.kr", "pw", 3);
  const std::string upload = devserver::Uploads(store).Save(first, "profile", "picture bytes", "png");
  // Not part of the schema, so a reset that merely emptied the known tables would leave it behind.
  store.Write([&] { store.Run("CREATE TABLE later_table (n INTEGER)"); });

  // The Accounts object attached earlier is used again below without a new Attach, so a reset must
  // leave the open store working for those that hold it.
  store.Reset();
  EXPECT_EQ(store.version(), static_cast<int>(Store::Schema().size()));
  for (const char* table : {"accounts", "provider_links", "characters", "sessions", "uploads"}) EXPECT_EQ(Count(store, table), 0) << table;
  EXPECT_FALSE(Tables(store).count("later_table"));
  EXPECT_FALSE(fs::exists(store.uploadFolder() / upload));
  // Numbers start again where a new store's start.
  EXPECT_EQ(accounts.AddEmailAccount("b@example.kr", "pw"), first);
}

TEST(StoreTest, PasswordsKeepTheWorkFactorTheyWereMadeWith) {
  engine::testing::TempFolder folder;
  Store store(folder.path());
  Accounts accounts;
  accounts.Attach(store, 1000);
  accounts.AddEmailAccount("early@example.kr", "early-pw");
  // Attaching again changes the work factor for new accounts only. The early hash must still be
  // checked with its own 1000 rounds, as 3000 would give a different result.
  accounts.Attach(store, 3000);
  accounts.AddEmailAccount("later@example.kr", "later-pw");
  for (auto [email, password, iterations] : {std::tuple{"early@example.kr", "early-pw", 1000}, std::tuple{"later@example.kr", "later-pw", 3000}}) {
    SCOPED_TRACE(email);
    const auto a = accounts.FindByEmail(email);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->password.iterations, iterations);
    EXPECT_TRUE(a->password.Matches(password));
    EXPECT_FALSE(a->password.Matches(std::string(password) + "x"));
  }
  // The same password twice gives two hashes: each has its own salt.
  const auto one = devserver::PasswordHash::Make("same", 10);
  const auto two = devserver::PasswordHash::Make("same", 10);
  EXPECT_NE(one.salt, two.salt);
  EXPECT_NE(one.hash, two.hash);
  EXPECT_THROW(devserver::PasswordHash::Make("pw", 0), std::invalid_argument);
}

TEST(StoreTest, UploadsAreFilesUnderNamesTheBackendMakes) {
  engine::testing::TempFolder folder;
  std::string name;
  {
    Store store(folder.path());
    devserver::Uploads uploads(store);
    // The explicit length of 10 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after 4 bytes. The upper-case extension must come back in lower
    // case.
    name = uploads.Save("100001", "profile", std::string("\x89PNG\0bytes", 10), "PNG");
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{32}\\.png"))) << name;
    EXPECT_NE(uploads.Save("100001", "profile", "other", "png"), name);
    for (const char* bad : {"", "p/ng", "..", "../x", "png\n", "longerthan8"})
      EXPECT_THROW(uploads.Save("100001", "profile", "x", bad), std::invalid_argument) << bad;
    // The last name has the right shape but was never saved, so a well-formed name is not enough
    // to be found.
    for (const char* unknown : {"", "../store.sqlite", "store.sqlite", "0123456789abcdef0123456789abcdef.png"})
      EXPECT_FALSE(uploads.Find(unknown)) << unknown;
  }
  Store store(folder.path());
  devserver::Uploads uploads(store);
  const auto file = uploads.Find(name);
  ASSERT_TRUE(file) << "the name is kept across a restart";
  EXPECT_EQ(file->parent_path(), store.uploadFolder());
  EXPECT_EQ(engine::testing::ReadBytes(file->string()), std::string("\x89PNG\0bytes", 10));
  // Removal deletes the file and forgets the name, so a second call has nothing to remove and
  // returns false.
  EXPECT_TRUE(uploads.Remove(name));
  EXPECT_FALSE(fs::exists(*file));
  EXPECT_FALSE(uploads.Find(name));
  EXPECT_FALSE(uploads.Remove(name));
}

}  // namespace
