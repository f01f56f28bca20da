/*
 * Checks how JSON rows become table rows, and how a dictionary kept as two parallel lists is
 * loaded, changed and copied. The tests write a data file or parse text inline, run the loader,
 * then compare the result and often the captured log too, since bad data is mostly reported as a
 * warning. WordRow feeds the multikey table and the field readers, while Glossary puts a
 * dictionary inside a component so that templates and cloning reach it. The fixture has to
 * register Glossary and redirect the resource root before a test body runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ConstanceValType.h"
#include "app/DTableMultikey.h"
#include "app/GDRow.h"
#include "app/ScriptableDictionlary.h"
#include "app/ScriptableDictionlaryAsset.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/testing/EngineTest.h"

using engine::LogType;

namespace {

// A word of a data file, read with the row field readers.
class WordRow : public GDRow<std::string> {
 public:
  // The failed lookup warning expected below shows this same text after "xType:", so keep the two
  // in step.
  static constexpr const char* kTypeName = "WordRow";
  std::string word;
  std::int32_t level = 0;
  float score = 0;
  bool hard = false;
  ConstanceValType type = ConstanceValType::STR;
  std::vector<std::string> forms;

  // Need not be unique: two rows with the word "run" share one key in the multikey table.
  std::string key() const override { return word; }

  // Only Word is required. Without it the result is null and the table leaves the row out; a
  // missing or unreadable value in another field still gives a row, with 0, false, STR or an empty
  // list in its place.
  static std::shared_ptr<WordRow> Load(const JSONObject& node) {
    if (!CheckAttribute(node, "Word")) return nullptr;
    auto row = std::make_shared<WordRow>();
    row->word = GetStr(node, "Word");
    row->level = GetInt(node, "Level");
    row->score = GetFloat(node, "Score");
    row->hard = GetBool(node, "Hard");
    row->type = GetEnum<ConstanceValType>(node, "Type");
    row->forms = GetList(node, "Forms");
    return row;
  }
};

// Something in a template that keeps a dictionary as a field.
class Glossary : public engine::Behaviour {
  ENGINE_COMPONENT(Glossary)
 public:
  // The name given here is the member name under which the template JSON stores the dictionary.
  static void DeclareFields(engine::FieldList<Glossary>& f) { f.Add("levels", &Glossary::levels); }
  ScriptableDictionlary<std::string, int> levels;
};

class DataTablesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ComponentRegistry::Register<Glossary>();
    engine::Resources::SetRoot(dataDir());
    // An ofstream does not create missing folders, so Data must exist before WriteResource opens a
    // file in it.
    std::filesystem::create_directories(dataDir() / "Data");
  }
  void TearDown() override {
    // The root is set through a static call and would outlast this test, so it is put back for the
    // tests that run later in the same process.
    engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    EngineTest::TearDown();
  }
  // Takes the path without its extension, just as the loaders do. The temporary stream is closed
  // at the end of the statement, so the text is in the file before the caller reads it.
  void WriteResource(const std::string& path, const std::string& text) {
    std::ofstream(dataDir() / (path + ".json")) << text;
  }
  // Gives nullopt when the resource cannot be loaded, before any parsing is tried.
  std::optional<JSONArray> ReadArray(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    return JSONArray::Parse(*text);
  }
};

TEST_F(DataTablesTest, AMultikeyTableKeepsEveryRowOfAKeyInOrder) {
  // Of these five elements three become rows. The bare string is element 2, counted from zero, and
  // the object without Word is refused by WordRow::Load; neither stops the rows after it.
  WriteResource("Data/words", R"([
    {"Word": "run", "Level": "1", "Forms": "ran, running"},
    {"Word": "eat", "Level": "2"},
    "not a row",
    {"Level": "9"},
    {"Word": "run", "Level": "3", "Forms": ["runs"]}
  ])");
  auto rows = ReadArray("Data/words");
  ASSERT_TRUE(rows);
  DTableMultikey<std::string, WordRow> table;
  table.load(*rows, &WordRow::Load);

  // A repeated key is listed once, at the place of its first row.
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"run", "eat"}));
  const auto& run = table.Get("run");
  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(run[0]->level, 1);
  // A text is split at its commas with the blank after each dropped; the second "run" row gives a
  // real array for the same field.
  EXPECT_EQ(run[0]->forms, (std::vector<std::string>{"ran", "running"}));
  EXPECT_EQ(run[1]->level, 3);
  EXPECT_EQ(run[1]->forms, std::vector<std::string>{"runs"});
  EXPECT_EQ(table.values().size(), 3u);
  EXPECT_TRUE(log_->Contains("element 2 is no object", LogType::Warning));
  EXPECT_TRUE(log_->Contains("not found attribute: Word", LogType::Warning));

  // The two lookups differ on a missing key: Get warns and gives an empty list, the indexer
  // throws.
  EXPECT_TRUE(table.Get("walk").empty());
  EXPECT_TRUE(log_->Contains("not found xml. xType:WordRow, key:walk", LogType::Warning));
  EXPECT_THROW(table["walk"], std::out_of_range);
  table.clear();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_FALSE(table.ContainsKey("run"));
}

TEST_F(DataTablesTest, RowFieldReadersTakeTextsAndNumbers) {
  struct Case {
    const char* node;
    std::int32_t level;
    float score;
    bool hard;
    ConstanceValType type;
    std::vector<std::string> forms;
    // Covers the whole row: true means at least one field warned, not which one.
    bool warns;
  };
  // In the second case Forms is a text that itself holds a JSON array, and its number 3 comes back
  // as the text "3". "4.5" is refused as an integer instead of being cut to 4, and 99999999999
  // exceeds the 32-bit maximum of 2147483647, so both give 0. "a,,b" keeps its empty middle entry.
  const Case cases[] = {
      {R"({"Word":"a","Level":"4","Score":"2.5","Hard":"Y","Type":"LIST","Forms":"x,y"})", 4, 2.5f, true,
       ConstanceValType::LIST, {"x", "y"}, false},
      {R"({"Word":"a","Level":4,"Score":2,"Hard":true,"Type":1,"Forms":"[\"p\", 3]"})", 4, 2, true,
       ConstanceValType::FLOAT, {"p", "3"}, false},
      // Only "Y" is true; an empty list text is an empty list.
      {R"({"Word":"a","Level":"0","Score":"0","Hard":"y","Type":"STR","Forms":""})", 0, 0, false,
       ConstanceValType::STR, {}, false},
      {R"({"Word":"a","Level":"4.5","Score":"two","Hard":"N","Type":"WORD","Forms":"a,,b"})", 0, 0, false,
       ConstanceValType::STR, {"a", "", "b"}, true},
      {R"({"Word":"a","Level":99999999999,"Score":"1e999","Hard":"Y","Type":7.5,"Forms":"[1,"})", 0, 0, true,
       ConstanceValType::STR, {}, true},
      {R"({"Word":"a"})", 0, 0, false, ConstanceValType::STR, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    // Messages pile up over the loop, so without this a warning from one case would count for the
    // next.
    log_->Clear();
    auto node = JSONObject::Parse(c.node);
    ASSERT_TRUE(node);
    auto row = WordRow::Load(*node);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->level, c.level);
    EXPECT_EQ(row->score, c.score);
    EXPECT_EQ(row->hard, c.hard);
    EXPECT_EQ(row->type, c.type);
    EXPECT_EQ(row->forms, c.forms);
    EXPECT_EQ(log_->Count(LogType::Warning) > 0, c.warns);
    EXPECT_EQ(log_->Count(LogType::Error), 0);
  }
}

TEST_F(DataTablesTest, ADictionaryAssetIsReadFromItsFile) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    // False means Load returns null; the expected keys and values are then not compared.
    bool loads;
    std::vector<std::string> keys;
    std::vector<int> values;
    bool warns;
  };
  // Faults in the pairing are tolerated: the second "cat" is dropped so 1 stays and 3 is lost, and
  // "dog" without a value is left out. A wrong value type, a wrong outer shape or an unknown
  // member rejects the whole asset.
  const Case cases[] = {
      {"two lists", R"({"keys": ["cat", "dog"], "values": [1, 2]})", true, {"cat", "dog"}, {1, 2}, false},
      {"a key stored twice", R"({"keys": ["cat", "dog", "cat"], "values": [1, 2, 3]})", true, {"cat", "dog"}, {1, 2},
       true},
      {"more keys than values", R"({"keys": ["cat", "dog"], "values": [1]})", true, {"cat"}, {1}, true},
      {"a value of another type", R"({"keys": ["cat"], "values": ["one"]})", false, {}, {}, true},
      {"not an object", R"(["cat"])", false, {}, {}, true},
      {"an unknown member", R"({"keys": [], "values": [], "extra": 1})", false, {}, {}, true},
      {"no file", nullptr, false, {}, {}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_->Clear();
    // Each case gets its own path, so the last one, Data/dict6, really has no file behind it.
    const std::string path = "Data/dict" + std::to_string(n++);
    if (c.file) WriteResource(path, c.file);
    auto asset = ScriptableDictionlaryAsset<std::string, int>::Load(path);
    ASSERT_EQ(asset != nullptr, c.loads);
    if (asset) {
      EXPECT_EQ(asset->dictionary.keys(), c.keys);
      EXPECT_EQ(asset->dictionary.values(), c.values);
      EXPECT_EQ(asset->dictionary.Count(), c.keys.size());
      for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(asset->dictionary[c.keys[i]], c.values[i]);
    }
    EXPECT_EQ(log_->Count(LogType::Warning) > 0, c.warns);
  }
}

TEST_F(DataTablesTest, ADictionaryChangesItsStoredListsWithIt) {
  ScriptableDictionlary<std::string, int> d;
  d.Add("a", 1);
  d.Set("b", 2);
  // Set on a present key replaces the value in place, so "a" stays first with 10, while Add on a
  // present key throws and leaves both lists unchanged.
  d.Set("a", 10);
  EXPECT_THROW(d.Add("b", 3), std::invalid_argument);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.values(), (std::vector<int>{10, 2}));
  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  // Removing "a" moves "b" from position 1 to 0 in the lists; the lookup must still find its 2.
  EXPECT_EQ(d.TryGetValue("b"), std::optional<int>(2));
  EXPECT_EQ(d.TryGetValue("a"), std::nullopt);
  EXPECT_THROW(d["a"], std::out_of_range);
  d.Set("c", 3);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(d["c"], 3);
  d.Clear();
  EXPECT_EQ(d.Count(), 0u);
}

TEST_F(DataTablesTest, ADictionaryFieldOfATemplateIsReadAndCopied) {
  engine::GameObject* go = engine::Instantiate(engine::Template::Parse(
      R"({"template": {"name": "G", "components": [
           {"type": "Glossary", "levels": {"keys": ["cat", "dog"], "values": [1, 2]}}]}})",
      "inline.json", "G"));
  auto* glossary = go->GetComponent<Glossary>();
  ASSERT_NE(glossary, nullptr);
  EXPECT_EQ(glossary->levels["dog"], 2);

  // "owl" is not in the template, so finding it in the copy shows that cloning takes the object's
  // present state.
  glossary->levels.Set("owl", 3);
  auto* copy = engine::Instantiate(go)->GetComponent<Glossary>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->levels.keys(), (std::vector<std::string>{"cat", "dog", "owl"}));
  EXPECT_EQ(copy->levels["owl"], 3);
  // The copy is its own: changing it leaves the original as it was.
  copy->levels.Remove("cat");
  EXPECT_TRUE(glossary->levels.ContainsKey("cat"));
}

}  // namespace
