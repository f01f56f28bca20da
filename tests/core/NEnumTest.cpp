/*
 * Exercises two styles of enum. The first are classes whose static objects serve as values and
 * learn their names and ordinals from a macro list; the second are plain C++ enums given names by
 * another macro. The tests read names, look values up by ordinal or text, and check the errors for
 * unknown ones. EnumMap is then filled by ordinal, with keys of both kinds.
 */
#include "core/NEnum.h"

#include <gtest/gtest.h>

#include <string>

#include "core/EnumMap.h"
#include "core/EnumText.h"

namespace {

class Scene : public NCore::NEnum<Scene> {
 public:
  // A class is incomplete inside its own body, so its values can only be declared here and are
  // defined after it.
  static Scene Login;
  static Scene Lobby;
  NCORE_ENUM_VALUES(Scene, Login, Lobby)

  bool isAssetBundle = false;
};
Scene Scene::Login;
Scene Scene::Lobby;
// Names this enum at start-up, so a test can read Scene::Login.name without first calling Values
// or ValueOf.
NCORE_ENUM_INIT(Scene);

// A row-table enum whose values carry data of their own, spread over lines as a long table is.
class Call : public NCore::NEnum<Call> {
 public:
  static Call SERVER_CHECK;
  static Call LOGIN;
  static Call QN_BOOK_LIST;
  NCORE_ENUM_VALUES(Call,
                    SERVER_CHECK,
                    LOGIN,
                    QN_BOOK_LIST)

  explicit Call(std::string path) : packetId(std::move(path)) {}
  std::string packetId;
};
// Each value is constructed with its own path, and the later naming must leave that data
// untouched.
Call Call::SERVER_CHECK{"ZDConfig/quendle_info"};
Call Call::LOGIN{"ZDUsers/login"};
Call Call::QN_BOOK_LIST{"quendle/book_list"};

TEST(NEnumTest, ValuesKnowTheirDeclaredNameAndOrdinal) {
  EXPECT_EQ(Scene::Login.name, "Login");
  EXPECT_EQ(Scene::Login.enumVal, 0);
  EXPECT_EQ(Scene::Lobby.name, "Lobby");
  EXPECT_EQ(Scene::Lobby.enumVal, 1);
  EXPECT_EQ(Scene::Lobby.ToString(), "Lobby");
  EXPECT_EQ(&Scene::ValueOf(1), &Scene::Lobby);
  ASSERT_EQ(Scene::Values().size(), 2u);
  EXPECT_EQ(Scene::Values().at(0), &Scene::Login);
}

TEST(NEnumTest, TableEnumIsNamedOnFirstUseAndKeepsItsData) {
  // Call has no start-up initialisation: its first use names it.
  ASSERT_EQ(Call::Values().size(), 3u);
  EXPECT_EQ(Call::QN_BOOK_LIST.name, "QN_BOOK_LIST");
  EXPECT_EQ(Call::QN_BOOK_LIST.enumVal, 2);
  EXPECT_EQ(Call::ValueOf(1).packetId, "ZDUsers/login");
  EXPECT_TRUE(Call::LOGIN == Call::ValueOf(1));
  EXPECT_FALSE(Call::LOGIN == Call::SERVER_CHECK);
}

TEST(NEnumTest, ValueOfAnUnknownOrdinalThrowsWithTheClassName) {
  // With ordinals 0 and 1 in use, -1 and 2 are the nearest values outside the range.
  for (int ordinal : {-1, 2, 99}) {
    try {
      Scene::ValueOf(ordinal);
      // Reached only if ValueOf returned normally, which would mean the expected exception is
      // missing.
      ADD_FAILURE() << "no exception for " << ordinal;
    } catch (const NCore::UnknownEnumValue& e) {
      EXPECT_EQ(std::string(e.what()), "Scene.ValueOf unknown enum value. enm:" + std::to_string(ordinal));
    }
  }
}

// Carries a second name and a second number, which stay unset until the Enums functions fill them
// through member pointers.
struct Tag : NCore::NEnum<Tag> {
  static Tag A;
  static Tag B;
  static Tag C;
  NCORE_ENUM_VALUES(Tag, A, B, C)
  std::string label;
  int code = 0;
};
Tag Tag::A;
Tag Tag::B;
Tag Tag::C;

TEST(NEnumTest, EnumsOperationsWorkOnOtherFields) {
  NCore::Enums::InitNames<Tag>(&Tag::label);
  // Counts on from 10 in declared order, so A, B and C get 10, 11 and 12.
  NCore::Enums::InitOrdinals<Tag>(&Tag::code, 10);
  std::map<int, Tag*> byCode;
  NCore::Enums::InitValues<Tag, int>(byCode, &Tag::code);
  std::vector<Tag*> list;
  NCore::Enums::InitValues<Tag>(list);
  EXPECT_EQ(Tag::C.label, "C");
  EXPECT_EQ(Tag::C.code, 12);
  EXPECT_EQ(byCode.at(11), &Tag::B);
  EXPECT_EQ(list, (std::vector<Tag*>{&Tag::A, &Tag::B, &Tag::C}));
  // A second fill of the same table meets every key again.
  EXPECT_THROW((NCore::Enums::InitValues<Tag, int>(byCode, &Tag::code)), std::logic_error);
}

enum class Sex { M = 0, F = 1 };
// The gap between 2 and 7 leaves numbers such as 3 and 5 that fit the type but name no member.
enum class ActiType { NONE = 0, WORD_FLASH = 1, WORD_MATCH = 2, QUIZ = 7 };

}  // namespace

NCORE_ENUM_NAMES(Sex, M, F);
NCORE_ENUM_NAMES(ActiType, NONE, WORD_FLASH, WORD_MATCH, QUIZ);

namespace {

TEST(EnumTextTest, NamesAndParsing) {
  EXPECT_EQ(NCore::EnumName(Sex::F), "F");
  EXPECT_EQ(NCore::EnumName(ActiType::QUIZ), "QUIZ");
  // For a number without a member, EnumName gives an empty text, while EnumToString falls back to
  // the digits.
  EXPECT_EQ(NCore::EnumName(static_cast<ActiType>(5)), "");
  EXPECT_EQ(NCore::EnumToString(static_cast<ActiType>(5)), "5");
  EXPECT_EQ(NCore::EnumToString(ActiType::WORD_MATCH), "WORD_MATCH");
  EXPECT_TRUE(NCore::IsDefined(ActiType::QUIZ));
  EXPECT_FALSE(NCore::IsDefined(static_cast<ActiType>(3)));

  // Sets the two parsers side by side: parsed is the looser one, which trims blanks and takes
  // numbers, while named accepts nothing but the exact name. An empty optional means the text is
  // refused.
  struct Case {
    const char* text;
    std::optional<ActiType> parsed;
    std::optional<ActiType> named;
  };
  const Case cases[] = {
      {"QUIZ", ActiType::QUIZ, ActiType::QUIZ},
      {" WORD_FLASH ", ActiType::WORD_FLASH, std::nullopt},
      {"quiz", std::nullopt, std::nullopt},  // names are case-sensitive
      {"7", ActiType::QUIZ, std::nullopt},
      {"5", static_cast<ActiType>(5), std::nullopt},  // a number names its value even without a member
      {"7x", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"WORD", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NCore::ParseEnum<ActiType>(c.text), c.parsed) << c.text;
    EXPECT_EQ(NCore::ParseEnumName<ActiType>(c.text), c.named) << c.text;
  }
}

TEST(EnumMapTest, SlotsByOrdinal) {
  NCore::EnumMap<Scene, std::string> map(Scene::Values().size());
  map.Put(Scene::Lobby, "lobby");
  map.Set(Scene::Login, "login");
  // Replaces the text in the same slot, so the count stays at 2. Filled lists by ordinal, which
  // puts login first although it was set second.
  map.Put(Scene::Lobby, "lobby2");
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.Filled(), (std::vector<std::string>{"login", "lobby2"}));
  // Put refuses an empty value, while Set accepts one and clears the slot. The Remove that follows
  // meets a slot already empty and changes nothing.
  EXPECT_THROW(map.Put(Scene::Login, std::nullopt), std::invalid_argument);
  map.Set(Scene::Login, std::nullopt);
  map.Remove(Scene::Login);
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_FALSE(map.Get(Scene::Login).has_value());
  EXPECT_EQ(map.Get(Scene::Lobby), "lobby2");

  // Slots go by the enum's number, not its position: four slots cover 0 to 3, so QUIZ, which is 7,
  // does not fit even though the enum has four members.
  NCore::EnumMap<ActiType, int> byType(4);
  EXPECT_THROW(byType.Put(ActiType::QUIZ, 1), std::out_of_range);
}

}  // namespace
