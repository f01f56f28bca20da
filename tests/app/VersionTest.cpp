/*
 * Checks the client's own version numbers, the parsing of an update type, and the choice of an
 * update from a version list. The list cases pass through FindUpdate, which returns the entry
 * found and reports through a flag whether a list could be read at all. They share a fixture
 * because a malformed entry is also checked in the engine log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Version.h"
#include "engine/testing/EngineTest.h"

namespace {

TEST(VersionTest, ClientFormsDeriveFromTheClientText) {
  EXPECT_EQ(Version::major(), 1);
  EXPECT_EQ(Version::minor(), 1);
  EXPECT_EQ(Version::build(), 11);
  EXPECT_EQ(Version::bundle(), 1011100);
  EXPECT_EQ(Version::bundleStr(), "1.1.11.0");
}

TEST(VersionTest, UpdateTypeReadsNamesAndNumbersElseRequired) {
  struct Case {
    const char* text;
    UpdateType type;
  } cases[] = {{"A", UpdateType::A}, {"B", UpdateType::B}, {"1", UpdateType::A}, {"2", UpdateType::B},
               {"C", UpdateType::B}, {"", UpdateType::B}, {"a", UpdateType::B}, {"3", UpdateType::B}};
  // Matching is exact in case, and unknown text falls back to B: "a" and "3" both give B.
  for (const Case& c : cases) EXPECT_EQ(Version::ParseUpdateType(c.text), c.type) << c.text;
}

// The version list needs the engine log (the market version of a bad entry is an error).
class VersionListTest : public engine::testing::EngineTest {};

TEST_F(VersionListTest, FirstNewerEntryDecides) {
  struct Case {
    const char* list;
    std::optional<UpdateType> update;
    const char* ver;
    int bundle;
  } cases[] = {
      // The first newer entry wins even when a later one asks for more.
      {R"([{"ver":"1.2.0","update_type":"A"},{"ver":"1.1.12","update_type":"B"}])", UpdateType::A, "1.2.0", 10200},
      {R"([{"ver":"1.1.11","update_type":"B"},{"ver":"1.1.10","update_type":"B"}])", std::nullopt, "", 0},
      {R"([{"ver":"1.1.9","update_type":"A"},{"ver":"2.0.0","update_type":"C"}])", UpdateType::B, "2.0.0", 20000},
      {R"([{"ver":"1.1.12"}])", UpdateType::B, "1.1.12", 10112},
      {R"([{"ver":"1.1.12","update_type":1}])", UpdateType::A, "1.1.12", 10112},
      {R"([])", std::nullopt, "", 0},
  };
  for (const Case& c : cases) {
    // Starts false, so the check below passes only if the call sets it, also for an empty list.
    bool listOk = false;
    std::optional<VersionData> found =
        Version::FindUpdate(std::string(R"({"version_list":)") + c.list + "}", &listOk);
    EXPECT_TRUE(listOk) << c.list;
    ASSERT_EQ(found.has_value(), c.update.has_value()) << c.list;
    if (!found) continue;
    EXPECT_EQ(found->type, *c.update) << c.list;
    EXPECT_EQ(found->ver, c.ver) << c.list;
    EXPECT_EQ(found->bundle, c.bundle) << c.list;
  }
}

TEST_F(VersionListTest, MalformedVersionCountsAsZeroAndLogsAnError) {
  bool listOk = false;
  // Read as a number, 9.9 would be newer than 1.1.11. No result therefore shows that it counted as
  // zero.
  EXPECT_FALSE(Version::FindUpdate(R"({"version_list":[{"ver":"","update_type":"B"},{"ver":"9.9","update_type":"B"}]})",
                                   &listOk));
  EXPECT_TRUE(listOk);
  EXPECT_TRUE(log_->Contains("ClientVersion is Empty", engine::LogType::Error));
  EXPECT_TRUE(log_->Contains("9.9", engine::LogType::Error));
}

TEST_F(VersionListTest, NoListMeansTheCheckCannotBeMade) {
  for (const char* info : {"", "not json", "[]", R"({"version_list":"1.2.0"})", R"({"other":[]})"}) {
    // Starts true, so the call itself has to clear it. An empty array under "version_list" is a
    // readable list; these inputs are not.
    bool listOk = true;
    EXPECT_FALSE(Version::FindUpdate(info, &listOk)) << info;
    EXPECT_FALSE(listOk) << info;
  }
}

}  // namespace
