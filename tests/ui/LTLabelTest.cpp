/*
 * Checks that label objects receive their text from the installed language table. The fixture
 * makes Korean the learner's language and installs two entries; Labelled then builds text objects
 * that carry an LTLabel. One test fills a whole screen through HBBehaviour::SetUI, the other calls
 * LoadText on a single component.
 */
#include "ui/LTLabel.h"

#include <gtest/gtest.h>

#include "app/HBBehaviour.h"
#include "tests/ui/ControlTest.h"
#include "ui/JSONObject.h"

namespace {

class LTLabelTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Lt::languageSource = [] { return std::string("ko"); };
    auto table = JSONObject::Parse(R"({"ver": "2026-01-01 00:00:00", "NOTICE": {"KO": "알림", "EN": "Notice"},
                                      "START": {"KO": "시작", "EN": "Start"}})");
    ASSERT_TRUE(table);
    Lt::SetTextData(*table);
  }
  void TearDown() override {
    // The source is static, so it would stay in force for later tests if it were not cleared.
    Lt::languageSource = nullptr;
    ControlTest::TearDown();
  }

  engine::Text* Labelled(engine::GameObject* parent, const std::string& name, const std::string& key,
                         LtType type = LtType::NONE) {
    // The starting text is a marker: a label that still shows it was not filled.
    engine::Text* label = AddLabel(parent, name, "as placed");
    auto* lt = label->gameObject()->AddComponent<LTLabel>();
    lt->key = key;
    lt->type = type;
    return label;
  }
};

TEST_F(LTLabelTest, TheLabelPassFillsLabelsNamedLbInTheLearnersLanguageOrInEnglish) {
  engine::GameObject* screen = MakeRect("screen", canvasObject(), {0, 0}, {400, 300});
  engine::GameObject* panel = MakeRect("panel", screen, {0, 0}, {400, 300});
  engine::Text* title = Labelled(panel, "lb_title", "NOTICE");
  engine::Text* english = Labelled(panel, "lb_start", "START", LtType::ENG);
  engine::Text* unnamed = Labelled(panel, "title", "NOTICE");
  engine::Text* missing = Labelled(screen, "lb_missing", "NO_SUCH_KEY");

  HBBehaviour::SetUI(screen);
  EXPECT_EQ(title->text(), "알림");
  EXPECT_EQ(english->text(), "Start");
  // The key exists in the table, but the object's name lacks the lb_ prefix, so the pass skips it.
  EXPECT_EQ(unnamed->text(), "as placed");
  EXPECT_EQ(missing->text(), "[ NO_SUCH_KEY ]");
}

TEST_F(LTLabelTest, WithoutALabelNothingIsWritten) {
  engine::GameObject* go = MakeRect("lb_empty", canvasObject(), {0, 0}, {10, 10});
  auto* lt = go->AddComponent<LTLabel>();
  lt->key = "NOTICE";
  EXPECT_EQ(lt->lbTmpText(), nullptr);
  // With no text component on the object, this call must simply do nothing.
  lt->LoadText();
  // A label added later is found on the next fill.
  engine::Text* label = go->AddComponent<engine::Text>();
  lt->LoadText();
  EXPECT_EQ(label->text(), "알림");
  EXPECT_EQ(lt->lbText(), label);
}

}  // namespace
