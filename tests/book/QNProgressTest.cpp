/*
 * Checks the in-memory progress store behind QNProgress, which nests books, units, activities and
 * page records, and its two text forms: plain JSON and the packed form used for saving. Tests
 * build records through the Get, GetActi and Add calls, then compare exact JSON, so field order
 * and record order count as much as values. Reading goes the other way, through Convert for plain
 * JSON and Load for packed text. The store hangs off the static bookList, which outlives a test,
 * so the fixture resets it on both sides of each one.
 */
#include "book/QNProgress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "core/StringCompress.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

using engine::LogType;
using engine::PlayerPrefs;

namespace {

class QNProgressTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The reset runs after the base set-up, and the tear-down mirrors that order. Without it,
    // records from an earlier test would show up in the exact texts compared here.
    QNProgress::bookList.reset();
  }
  void TearDown() override {
    QNProgress::bookList.reset();
    EngineTest::TearDown();
  }

  // Returns the keys in the map's own iteration order, unsorted, so a test can tell
  // first-insertion order from numeric order.
  static std::vector<int> Keys(const OrderedMap<int, ActiProgressInfo>& pages) {
    std::vector<int> keys;
    for (const auto& [k, v] : pages) keys.push_back(k);
    return keys;
  }
};

TEST_F(QNProgressTest, FivePageActivityListsEveryPage) {
  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(7, 2, 31);
  acti->maxStep = 5;
  // Page 2 goes in before page 0 on purpose: the JSON must come out by page number (0, 1, 2...),
  // while the map keeps 2, 0 at the front.
  acti->Add(ActiProgressInfo(2, 60, ActiProgressStatus::PROGRESS));
  acti->Add(ActiProgressInfo(0, 100, ActiProgressStatus::COMPLETE));
  EXPECT_EQ(QNProgress::ToText(),
            R"({"books":[{"id":7,"units":[{"id":2,"acties":[{"id":31,"infos":[)"
            R"({"id":0,"score":100,"state":"COMPLETE"},{"id":1,"score":0,"state":"NONE"},)"
            R"({"id":2,"score":60,"state":"PROGRESS"},{"id":3,"score":0,"state":"NONE"},)"
            R"({"id":4,"score":0,"state":"NONE"}]}]}]}]})");
  // The pages written as unscored are now records; the first ones keep their order.
  EXPECT_EQ(Keys(acti->scoreList), (std::vector<int>{2, 0, 1, 3, 4}));
  // Writing a second time gives the same pages, although the first write added records for 1, 3
  // and 4.
  EXPECT_EQ(acti->ToJson().ToString(), R"({"id":31,"infos":[{"id":0,"score":100,"state":"COMPLETE"},)"
                                       R"({"id":1,"score":0,"state":"NONE"},{"id":2,"score":60,"state":"PROGRESS"},)"
                                       R"({"id":3,"score":0,"state":"NONE"},{"id":4,"score":0,"state":"NONE"}]})");
}

TEST_F(QNProgressTest, PagesPastThePageCountAreNotWritten) {
  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(1, 1, 1);
  acti->Add(ActiProgressInfo(0, 100, ActiProgressStatus::COMPLETE));
  // No page count yet: an empty page list, not a finished activity.
  EXPECT_EQ(acti->ToJson().ToString(), R"({"id":1,"infos":[]})");
  acti->maxStep = 2;
  acti->Add(ActiProgressInfo(2, 100, ActiProgressStatus::COMPLETE));
  acti->Add(ActiProgressInfo(3, 100, ActiProgressStatus::COMPLETE));
  // Three complete records against two pages: finished.
  EXPECT_EQ(acti->ToJson().ToString(), "{}");
  // Being finished is judged at write time against the current maxStep. The same three complete
  // records that covered two pages fall short of five, so the activity is written in full again.
  acti->maxStep = 5;
  EXPECT_EQ(acti->ToJson().Get("infos").Array()->Length(), 5u);
}

TEST_F(QNProgressTest, CompletedActivitiesAreEmptyAndStartOverAfterReload) {
  for (int actiId : {1, 2}) {
    std::shared_ptr<ActiProgress> done = QNProgress::GetActi(3, 1, actiId);
    done->maxStep = 2;
    done->Add(ActiProgressInfo(0, 100, ActiProgressStatus::COMPLETE));
    // A score over 100 does not stop the activity from counting as finished.
    done->Add(ActiProgressInfo(1, 120, ActiProgressStatus::COMPLETE));
  }
  std::shared_ptr<ActiProgress> open = QNProgress::GetActi(3, 1, 3);
  open->maxStep = 1;
  open->Add(ActiProgressInfo(0, 40, ActiProgressStatus::PROGRESS));
  const std::string text = QNProgress::ToText();
  EXPECT_EQ(text, R"({"books":[{"id":3,"units":[{"id":1,"acties":[{},{},{"id":3,"infos":[)"
                  R"({"id":0,"score":40,"state":"PROGRESS"}]}]}]}]})");

  // Convert replaces the store instead of merging into it: the two finished activities were still
  // in memory, yet one activity remains. The {} entries carry no id and leave no record.
  QNProgress::Convert(text);
  std::shared_ptr<UnitProgress> unit = QNProgress::Get(3)->Get(1);
  ASSERT_EQ(unit->actiList.Count(), 1u);
  EXPECT_FALSE(unit->actiList.Contains(1));
  // GetActi creates what it does not find, so this is a new record with no pages and no page
  // count.
  std::shared_ptr<ActiProgress> again = QNProgress::GetActi(3, 1, 1);
  EXPECT_EQ(again->maxStep, 0);
  EXPECT_TRUE(again->scoreList.Empty());
  std::shared_ptr<ActiProgress> reloaded = QNProgress::GetActi(3, 1, 3);
  ASSERT_NE(reloaded->scoreList.Find(0), nullptr);
  EXPECT_EQ(reloaded->scoreList.Find(0)->state, ActiProgressStatus::PROGRESS);
  EXPECT_EQ(reloaded->scoreList.Find(0)->score, 40);
}

TEST_F(QNProgressTest, PagesAreKeyedByTheirPlaceInTheText) {
  QNProgress::Convert(R"({"books":[{"id":5,"units":[{"id":2,"acties":[{"id":8,"infos":[
    {"id":4,"score":100,"state":"COMPLETE"},{"id":9,"score":30,"state":1},{"score":0},
    {"id":3,"score":20,"state":"HALF"}]}]}]}]})");
  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(5, 2, 8);
  // The ids 4, 9, none and 3 in the text are ignored; the four entries become pages 0 to 3. A
  // state may also be a number: 1 reads as PROGRESS.
  EXPECT_EQ(Keys(acti->scoreList), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_NE(acti->scoreList.Find(1), nullptr);
  EXPECT_EQ(acti->scoreList.Find(1)->id, 1);
  EXPECT_EQ(acti->scoreList.Find(1)->score, 30);
  EXPECT_EQ(acti->scoreList.Find(1)->state, ActiProgressStatus::PROGRESS);
  // An unknown state is read as unscored with a warning, never as a fault of the app.
  EXPECT_EQ(acti->scoreList.Find(3)->state, ActiProgressStatus::NONE);
  EXPECT_TRUE(log_->Contains("state", LogType::Warning));
  EXPECT_EQ(log_->Count(LogType::Error), 0);
  // Four records are held, but a page count of 2 limits the output to pages 0 and 1.
  acti->maxStep = 2;
  EXPECT_EQ(acti->ToJson().ToString(), R"({"id":8,"infos":[{"id":0,"score":100,"state":"COMPLETE"},)"
                                       R"({"id":1,"score":30,"state":"PROGRESS"}]})");
}

TEST_F(QNProgressTest, RecordsKeepTheirFirstPlaceWhenReplaced) {
  // Creation order is 9 then 4, and inside book 4 units 2 then 1. Numeric sorting would reverse
  // both, so the expected text proves that a replacement takes over the old slot.
  QNProgress::Get(9);
  QNProgress::Get(4)->Get(2);
  QNProgress::Get(4)->Get(1);
  auto book = std::make_shared<BookProgress>(9);
  book->Get(7);
  QNProgress::Add(book);
  auto unit = std::make_shared<UnitProgress>(2);
  unit->Add(std::make_shared<ActiProgress>(5));
  QNProgress::Get(4)->Add(unit);
  EXPECT_EQ(QNProgress::ToText(), R"({"books":[{"id":9,"units":[{"id":7,"acties":[]}]},)"
                                  R"({"id":4,"units":[{"id":2,"acties":[{"id":5,"infos":[]}]},{"id":1,"acties":[]}]}]})");
  // The store holds the very object passed to Add, not a copy of it.
  EXPECT_EQ(QNProgress::Get(9), book);
  // The overloads taking a plain int are unsupported at this level and throw instead of returning
  // an empty result.
  EXPECT_THROW(QNProgress::GetActi(1, 1, 1)->Get(0), ProgressNotImplemented);
  EXPECT_THROW(QNProgress::GetActi(1, 1, 1)->Add(0), ProgressNotImplemented);
}

TEST_F(QNProgressTest, SavedTextsLoad) {
  // Nothing saved: an empty store, no error.
  QNProgress::Get(1);
  // Book 1 was created just before, so an empty list shows that loading an empty text discards
  // what was in memory.
  QNProgress::Load("");
  ASSERT_NE(QNProgress::bookList, nullptr);
  EXPECT_TRUE(QNProgress::bookList->Empty());
  EXPECT_EQ(QNProgress::ToText(), R"({"books":[]})");

  // {} and its reload, and an empty book list.
  for (const char* text : {"{}", R"({"books":[]})", R"({"books":[{"id":2,"units":[{"id":1,"acties":[{"id":3,"infos":[]}]}]}]})"}) {
    // Each text is loaded, written, saved and loaded again; the second writing must equal the
    // first. The check after the loop relies on the last text still being loaded.
    QNProgress::Load(NCore::StringCompress::Compress(text));
    const std::string once = QNProgress::ToText();
    QNProgress::Load(QNProgress::Save());
    EXPECT_EQ(QNProgress::ToText(), once) << text;
  }
  EXPECT_EQ(QNProgress::ToText(), R"({"books":[{"id":2,"units":[{"id":1,"acties":[{"id":3,"infos":[]}]}]}]})");

  // A text with other fields in Korean unpacks and loads; the fields it does not know are dropped.
  QNProgress::Load(NCore::StringCompress::Compress(
      R"({"메모":"학습 기록","books":[{"id":6,"이름":"곰","units":[{"id":1,"acties":[{"id":2,"infos":[{"id":0,"score":70,"state":"PROGRESS"}]}]}]}]})"));
  // The page count is not part of the saved text. Without setting it after the load, the record
  // for page 0 would be left out and infos would be empty.
  QNProgress::GetActi(6, 1, 2)->maxStep = 1;
  EXPECT_EQ(NCore::StringCompress::Decompress(QNProgress::Save()),
            R"({"books":[{"id":6,"units":[{"id":1,"acties":[{"id":2,"infos":[{"id":0,"score":70,"state":"PROGRESS"}]}]}]}]})");

  for (const char* bad : {"not packed", "[1,2]"}) {
    // The first text is handed over raw, without packing. The second is packed correctly but holds
    // an array where an object is expected. Load has to throw for both.
    const std::string packed = std::string(bad) == "[1,2]" ? NCore::StringCompress::Compress(bad) : bad;
    EXPECT_ANY_THROW(QNProgress::Load(packed)) << bad;
  }
}

TEST_F(QNProgressTest, GarbageInTheSaveRecordIsClearedOnLoad) {
  PlayerPrefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
  // The loader hook is static and has to be in place before SaveData is constructed, since
  // construction is what reads the record. It is cleared again before the first ASSERT, which
  // could leave the test early and let the hook leak into others.
  SaveData::progressLoader = &QNProgress::Load;
  // The JSON is cut off in the middle of an object but packed properly, so the text itself is what
  // cannot be read.
  PlayerPrefs::SetString("BOOK_PROGRESS", NCore::StringCompress::Compress("{\"books\":[{\"id\":4"));
  QNProgress::Get(11);
  SaveData save;
  SaveData::progressLoader = nullptr;
  ASSERT_NE(QNProgress::bookList, nullptr);
  EXPECT_TRUE(QNProgress::bookList->Empty());
  EXPECT_EQ(save.bookProgress, "");
  EXPECT_EQ(PlayerPrefs::GetString("BOOK_PROGRESS"), "");
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

}  // namespace
