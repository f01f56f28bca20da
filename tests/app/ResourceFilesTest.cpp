/*
 * Checks the shipped resource folder as data: one test runs the engine's resource check over it,
 * the other cross-checks label keys against two text tables. The key test works in stages that
 * share one map: it walks the JSON files to collect keys, loads the built-in and the served table,
 * then looks each collected key up in both. Bad entries are reported as non-fatal failures, so one
 * run lists them together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/AppComponents.h"
#include "engine/scene/ResourceCheck.h"
#include "devserver/ContentStore.h"
#include "engine/json/Json.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"

namespace {

class ResourceFilesTest : public engine::testing::EngineTest {};

// Every template and scene the app ships must build: known component types, readable field
// values, references that resolve.
TEST_F(ResourceFilesTest, EveryResourceFileBuilds) {
  // Registered before the check, so that the component names found in the files can count as known
  // types.
  RegisterAppComponents();
  std::filesystem::path root = QUENDLE_RESOURCE_DIR;
  ASSERT_TRUE(std::filesystem::exists(root)) << root;
  for (const std::string& problem : engine::ResourceCheck::CheckFolder(root)) ADD_FAILURE() << problem;
}

// Every text key a scene or template labels with is in the built-in table and in the backend's
// language table, with a text in every language each carries, so no screen shows a raw key.
TEST(TextKeysTest, EveryKeyAResourceUsesHasATextInEveryLanguageOfBothTables) {
  namespace fs = std::filesystem;
  namespace json = engine::json;
  auto read = [](const fs::path& path) {
    json::ParseResult parsed = json::Parse(engine::testing::ReadBytes(path.string()));
    // A fatal ASSERT returns without a value and so cannot stand in a lambda that returns one. A
    // parse failure is recorded and the parsed value is handed on regardless.
    EXPECT_TRUE(parsed.Ok()) << path << ": " << parsed.error;
    return std::move(parsed.value);
  };
  const fs::path resources = QUENDLE_RESOURCE_DIR;
  std::map<std::string, std::string> used;  // key -> the file that uses it
  // A std::function, because the lambda calls itself by name to descend.
  std::function<void(const json::Value&, const fs::path&)> walk = [&](const json::Value& v, const fs::path& file) {
    if (const json::Object* o = v.AsObject()) {
      const json::Value* type = o->Find("type");
      const json::Value* key = o->Find("key");
      // Type and key must sit in the same object. emplace keeps the first file seen for a key, so
      // a key used in several files is reported with one of them.
      if (type && type->IsString() && type->StoredText() == "LTLabel" && key && key->IsString())
        used.emplace(std::string(key->StoredText()), fs::relative(file, resources).string());
      for (const json::Member& m : *o) walk(m.value, file);
    } else if (const json::Array* a = v.AsArray()) {
      for (const json::Value& item : *a) walk(item, file);
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    const std::string name = entry.path().filename().string();
    // Compares bare file names, so the two exceptions apply in any subfolder. PrevLt.json is the
    // built-in table itself, read below.
    if (entry.path().extension() != ".json" || name == "PrevLt.json" || name == "settings.json") continue;
    walk(read(entry.path()), entry.path());
  }
  // With no key collected, the final loop would check nothing and pass.
  ASSERT_FALSE(used.empty());

  std::map<std::string, const json::Object*> builtIn;
  // Must outlive builtIn, whose pointers lead into this value.
  const json::Value prev = read(resources / "PrevLt.json");
  ASSERT_TRUE(prev.AsObject() && prev.AsObject()->Find("rows") && prev.AsObject()->Find("rows")->AsArray());
  for (const json::Value& row : *prev.AsObject()->Find("rows")->AsArray())
    if (const json::Object* o = row.AsObject(); o && o->Find("key")) builtIn[std::string(o->Find("key")->StoredText())] = o;
  const json::Value served = read(devserver::ContentStore::DefaultFolder() / "cdn/language.json");
  ASSERT_TRUE(served.AsObject());

  // The columns of a row that hold no text, joined.
  auto missing = [](const json::Object* row, std::initializer_list<const char*> columns) {
    std::string out;
    for (const char* column : columns) {
      // A null row counts as having no text in any column, so a key absent from the built-in table
      // gives "kor, eng, chn".
      const json::Value* text = row ? row->Find(column) : nullptr;
      if (!text || !text->IsString() || text->StoredText().empty()) out += std::string(out.empty() ? "" : ", ") + column;
    }
    return out;
  };
  for (const auto& [key, file] : used) {
    auto it = builtIn.find(key);
    const json::Value* row = served.AsObject()->Find(key);
    const std::string builtInGaps = missing(it == builtIn.end() ? nullptr : it->second, {"kor", "eng", "chn"});
    const std::string servedGaps = missing(row ? row->AsObject() : nullptr, {"KO", "EN", "CN", "TW"});
    EXPECT_EQ(builtInGaps, "") << key << " (" << file << "): no text in the built-in table";
    EXPECT_EQ(servedGaps, "") << key << " (" << file << "): no text in the backend's table";
  }
}

}  // namespace
