/*
 * Checks text editing in an InputField: focus, typing, the caret, filters, limits and the events
 * raised when an edit changes or ends. The fixture builds a field with a label and a placeholder,
 * records the text of its events and adds a second box to click on when focus should move away.
 * Input goes through simulated clicks, typed text and key presses, so a field must be clicked
 * before typing reaches it. The stored text and the label are checked separately, because masking
 * and uncommitted input make them differ. Caret and scroll positions are read after a frame has
 * run, and the text itself straight away.
 */
#include "engine/gui/InputField.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/EventSystem.h"
#include "engine/gui/Text.h"
#include "engine/gui/Input.h"
#include "engine/window/TextComposition.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/TouchScreenKeyboard.h"
#include "engine/json/Reader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// Holds the field under test and the records its listeners write to. The listeners capture the
// fixture, so what they write to has to be a member and not a local of a test.
class InputFieldTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    go = MakeBox("Input", canvasObject(), {100, 300}, {400, 60});
    label = MakeStretched("Text", go, false)->AddComponent<Text>();
    hint = MakeStretched("Placeholder", go, false)->AddComponent<Text>();
    hint->SetText("Enter your name");
    field = go->AddComponent<InputField>();
    // The label and the hint are separate child objects, so the field knows them only once they
    // are handed over here.
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    field->onValueChanged.Add([this](const std::string& s) { values.push_back(s); });
    field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
    other = MakeBox("Elsewhere", canvasObject(), {700, 300}, {100, 100});
  }
  GameObject* go = nullptr;
  GameObject* other = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  InputField* field = nullptr;
  // One entry per event, in the order raised. The fixture fills the first two; the other two stay
  // empty unless a test adds its own listeners.
  std::vector<std::string> values, ends, submits, order;
  GameObject* field_caret() const { return field->caretObject(); }
};

TEST_F(InputFieldTest, TypingAfterAClickFillsTheFieldAndItsLabel) {
  testing::Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  ASSERT_TRUE(testing::Click(go));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), go);
  testing::Type("Tom");
  testing::Type(" <b>Lee</b>");
  EXPECT_EQ(field->text(), "Tom <b>Lee</b>");
  EXPECT_EQ(label->text(), "Tom <b>Lee</b>");
  EXPECT_FALSE(label->richText());  // markup typed is shown as typed
  EXPECT_FALSE(hint->enabled());
  // One event per call to Type, not per character, and each carries the whole text so far.
  EXPECT_EQ(values, (std::vector<std::string>{"Tom", "Tom <b>Lee</b>"}));
  EXPECT_TRUE(ends.empty());

  // Four backspaces remove the four characters of "</b>", which shows that tags are edited as
  // plain characters.
  testing::Type("\b\b\b\b");  // Backspace
  EXPECT_EQ(field->text(), "Tom <b>Lee");
  field->SetText("");
  EXPECT_TRUE(hint->enabled());
}

// A focused field shows where typing goes, and the input method's uncommitted text at that
// place; the mark follows the caret and goes when the field does.
TEST_F(InputFieldTest, TheCaretAndTheUncommittedTextShowWhereTypingGoes) {
  // Gives -1 both when there is no caret object and when it is inactive, so tests need not know
  // how the field hides it. A visible caret in this test has an x of 0 or more.
  auto caretX = [this] {
    GameObject* caret = field->caretObject();
    return caret && caret->activeSelf() ? static_cast<RectTransform*>(caret->transform())->anchoredPosition().x : -1.0f;
  };
  EXPECT_EQ(caretX(), -1.0f) << "no caret before the field is focused";
  ASSERT_TRUE(testing::Click(go));
  StepFrames(1);
  const float empty = caretX();
  EXPECT_GE(empty, 0.0f);
  testing::Type("Tom");
  StepFrames(1);
  const float afterTom = caretX();
  EXPECT_GT(afterTom, empty + 10.0f) << "the caret moved past the typed text";
  testing::PressKey(KeyCode::LeftArrow);
  StepFrames(1);
  EXPECT_LT(caretX(), afterTom);
  EXPECT_GT(caretX(), empty);
  // Puts the caret back behind "Tom"; otherwise the syllable set next would appear between "o" and
  // "m".
  testing::PressKey(KeyCode::End);

  TextComposition::Set("한", 1);
  StepFrames(1);
  EXPECT_EQ(label->text(), "Tom한") << "the uncommitted syllable shows at the caret";
  EXPECT_EQ(field->text(), "Tom") << "and is not part of the text yet";
  EXPECT_GT(caretX(), afterTom);
  // Follows what an input method does on commit: the pending text goes away and the same text
  // arrives as typed. The label reads the same as before, but now the field's text includes it.
  TextComposition::Clear();
  testing::Type("한");
  StepFrames(1);
  EXPECT_EQ(label->text(), "Tom한");
  EXPECT_EQ(field->text(), "Tom한");

  ASSERT_TRUE(testing::Click(other));
  StepFrames(1);
  EXPECT_EQ(caretX(), -1.0f) << "no caret once the field has lost the focus";
}

// A line longer than the field slides so that the caret, and so the end being typed, stays in
// view; back at the start it slides back.
TEST_F(InputFieldTest, ALongLineKeepsTheCaretInView) {
  auto* textRect = static_cast<RectTransform*>(label->transform());
  ASSERT_TRUE(testing::Click(go));
  StepFrames(1);
  // The label's resting position, which the Home key must bring back exactly.
  const float rest = textRect->anchoredPosition().x;
  // Compares the caret's middle with the field's left and right edges in world space, with half a
  // unit of tolerance. The local called field hides the fixture's member of that name, which is
  // why the caret is fetched through field_caret().
  auto caretInside = [&] {
    const auto field = static_cast<RectTransform*>(go->transform())->GetWorldCorners();
    const auto caret = static_cast<RectTransform*>(field_caret()->transform())->GetWorldCorners();
    // The mark is 2 wide about the caret.
    const float middle = (caret[0].x + caret[2].x) / 2;
    return middle >= field[0].x - 0.5f && middle <= field[2].x + 0.5f;
  };
  testing::Type("a very long line of text that is much wider than the field it is typed in");
  StepFrames(1);
  EXPECT_LT(textRect->anchoredPosition().x, rest) << "the text slid left";
  EXPECT_TRUE(caretInside());
  // Sliding must not be replaced by wrapping, which would also keep the caret in view.
  EXPECT_EQ(label->layout().lines().size(), 1u) << "one line, not wrapped";
  testing::PressKey(KeyCode::Home);
  StepFrames(1);
  EXPECT_FLOAT_EQ(textRect->anchoredPosition().x, rest);
  EXPECT_TRUE(caretInside());
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
  field->SetCharacterLimit(5);
  testing::Click(go);
  testing::Type("안녕하");
  // Three of five places are taken, so only the first two of these six characters go in. Input
  // that is too long is cut, not refused as a whole.
  testing::Type("세요반가워요");
  EXPECT_EQ(field->text(), "안녕하세요");  // 5 code points, 15 bytes
  testing::Type("x");
  EXPECT_EQ(field->text(), "안녕하세요");
  EXPECT_EQ(values.size(), 2u);  // the refused text changed nothing
  testing::Type("\b");
  EXPECT_EQ(field->text(), "안녕하세");  // one code point, not one byte

  // The limit holds for assigned text too, cutting seven characters to five. Lowering it
  // afterwards trims the text already stored.
  field->SetText("가나다라마바사");
  EXPECT_EQ(field->text(), "가나다라마");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "가나");
}

TEST_F(InputFieldTest, ContentTypesFilterTypedAndAssignedText) {
  // What typing should leave behind. An integer keeps a minus only at the start, so "-12a3-4.5"
  // becomes "-12345". A decimal keeps the first point only, and an e-mail address keeps one @ and
  // drops a dot that follows another.
  struct Case {
    InputContentType type;
    const char* typed;
    const char* kept;
  } cases[] = {
      {InputContentType::Standard, "Hi 안녕!\t", "Hi 안녕!"},
      {InputContentType::IntegerNumber, "-12a3-4.5", "-12345"},
      {InputContentType::DecimalNumber, "3.1.4,5x", "3.145"},
      {InputContentType::Alphanumeric, "ab c_1한Z", "abc1Z"},
      {InputContentType::EmailAddress, "kim.@@a..b-c@한.kr", "kim.@a.b-c.kr"},
  };
  testing::Click(go);
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetContentType(c.type);
    // Emptied first, so that the typed text is filtered from a clean start and a leading minus
    // really is leading.
    field->SetText("");
    testing::Type(c.typed);
    EXPECT_EQ(field->text(), c.kept);
    // The same input again by assignment, which must pass through the same filter as typing.
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
}

TEST_F(InputFieldTest, PasswordShowsOneMaskPerCodePoint) {
  field->SetContentType(InputContentType::Password);
  testing::Click(go);
  testing::Type("pw비밀");
  EXPECT_EQ(field->text(), "pw비밀");
  // Two Latin letters and two Hangul syllables are four code points but eight bytes, so four masks
  // show that bytes are not counted.
  EXPECT_EQ(label->text(), "****");
  field->SetAsteriskChar("●");
  // The label follows the new mask at once, without further typing. The mask itself may take
  // several bytes.
  EXPECT_EQ(label->text(), "●●●●");
}

TEST_F(InputFieldTest, EditingEndsOnReturnOrWhenSelectionMovesAway) {
  testing::Click(go);
  // In a single-line field the line break ends the edit and does not become part of the text.
  testing::Type("first\n");
  EXPECT_EQ(ends, std::vector<std::string>{"first"});
  EXPECT_FALSE(field->isFocused());
  testing::Type("more");  // no longer editing
  EXPECT_EQ(field->text(), "first");

  testing::Click(go);
  // Editing resumes with the text kept from before, so the second end event carries "first!".
  testing::Type("!");
  testing::Click(other);
  EXPECT_EQ(ends, (std::vector<std::string>{"first", "first!"}));
  EXPECT_NE(EventSystem::current()->currentSelectedGameObject(), go);

  // multi-line fields take Return as a line break
  field->SetLineType(InputLineType::MultiLineNewline);
  testing::Click(go);
  testing::Type("\nline");
  EXPECT_EQ(field->text(), "first!\nline");
  EXPECT_TRUE(field->isFocused());
  // The back key ends the edit but keeps the text, as the last end event shows.
  testing::PressBack();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.back(), "first!\nline");
}

TEST_F(InputFieldTest, OnlyReturnSubmitsWhileEveryWayOfLeavingEndsTheEdit) {
  // Kept by the fixture: the field still raises its events when the engine is torn down.
  field->onSubmit.Add([&](const std::string& s) {
    submits.push_back(s);
    order.push_back("submit");
  });
  // A second listener beside the fixture's own. It notes only that the edit ended, so the order
  // relative to submit can be compared.
  field->onEndEdit.Add([&](const std::string&) { order.push_back("end"); });
  // One way of leaving the field. The name is also typed as the text, so an event left over from
  // another case would be noticed.
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool submits;
  };
  const Case cases[] = {
      {"Return", [] { testing::PressKey(KeyCode::Return); }, true},
      {"keypad Enter", [] { testing::PressKey(KeyCode::KeypadEnter); }, true},
      {"Escape", [] { testing::PressBack(); }, false},
      {"a press elsewhere", [this] { testing::Click(other); }, false},
      {"hiding it", [this] { go->SetActive(false); }, false},
  };
  for (const auto& c : cases) {
    // Every round starts from a visible, empty and focused field, whatever the round before did to
    // it.
    go->SetActive(true);
    field->SetText("");
    testing::Click(go);
    testing::Type(c.name);
    // Emptied after typing and just before leaving, so the records hold nothing but the events of
    // that one action.
    ends.clear();
    submits.clear();
    order.clear();
    c.leave();
    EXPECT_EQ(ends, std::vector<std::string>{c.name}) << c.name;
    EXPECT_EQ(submits, c.submits ? std::vector<std::string>{c.name} : std::vector<std::string>{}) << c.name;
    // On Return both events arrive, with the end of the edit ahead of the submit. In the other
    // cases it is the only entry.
    EXPECT_EQ(order.front(), "end") << c.name;
  }
  // A line break in a multi-line field submits nothing.
  go->SetActive(true);
  field->SetLineType(InputLineType::MultiLineNewline);
  testing::Click(go);
  submits.clear();
  testing::Type("a\nb");
  EXPECT_TRUE(submits.empty());
  EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, OnScreenKeyboardFollowsFocus) {
  testing::Click(go);
  EXPECT_FALSE(TouchScreenKeyboard::visible());  // the desktop has none
  // Moves the focus away, so that the next click on the field focuses it anew with the keyboard
  // supported.
  testing::Click(other);

  TouchScreenKeyboard::SetSupported(true);
  // An integer field asks for the number pad. Type and hiding are set before the click, since the
  // keyboard opens on focus.
  field->SetContentType(InputContentType::IntegerNumber);
  field->SetShouldHideMobileInput(true);
  std::vector<bool> shown;
  TouchScreenKeyboard::visibilityChanged().Add([&](bool v) { shown.push_back(v); });
  testing::Click(go);
  EXPECT_TRUE(TouchScreenKeyboard::visible());
  EXPECT_EQ(TouchScreenKeyboard::type(), TouchScreenKeyboardType::NumberPad);
  EXPECT_TRUE(TouchScreenKeyboard::hideInput());
  // The line break ends the edit and so closes the keyboard. The record then holds exactly one
  // showing and one hiding.
  testing::Type("12\n");
  EXPECT_FALSE(TouchScreenKeyboard::visible());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));

  field->SetInteractable(false);
  testing::Click(go);
  // A field that is not interactable takes no focus, and without focus the keyboard stays closed.
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TouchScreenKeyboard::visible());
}

TEST_F(InputFieldTest, HidingTheFieldEndsEditing) {
  testing::Click(go);
  testing::Type("abc");
  // The edit ends within this call; no frame is needed before the event is checked.
  go->SetActive(false);
  EXPECT_EQ(ends, std::vector<std::string>{"abc"});
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TemplateFieldsApplyTheFiltersToTheStoredText) {
  const auto& type = ComponentRegistry::Register<InputField>();
  // The filter runs before the limit: "12a345" loses its letter to become "12345" and is then cut
  // to "1234". Cutting first would have left "123".
  auto doc = json::Parse(R"({"characterLimit": 4, "contentType": "IntegerNumber", "text": "12a345",
                             "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0},
                             "navigation": "None"})");
  ASSERT_TRUE(doc.Ok()) << doc.error;
  FieldReadContext ctx;
  // Applies the JSON to the fixture's live field through its registered field table, without
  // building a template.
  type.fields.ReadObject(field, *doc.value.AsObject(), ctx);
  EXPECT_EQ(field->text(), "1234");
  EXPECT_EQ(field->contentType(), InputContentType::IntegerNumber);
  EXPECT_EQ(field->colors().fadeDuration, 0);
  EXPECT_EQ(field->navigation(), NavigationMode::None);
  EXPECT_TRUE(values.empty());  // loading is not an edit
}

}  // namespace
}  // namespace engine
