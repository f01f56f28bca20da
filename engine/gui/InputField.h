#pragma once

#include <span>
#include <string>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Text.h"
#include "engine/gui/TouchScreenKeyboard.h"
#include "engine/runtime/Event.h"

namespace engine {

// Numbered as templates store them.
enum class InputContentType {
  Standard = 0,
  IntegerNumber = 2,
  DecimalNumber = 3,
  Alphanumeric = 4,
  EmailAddress = 6,
  Password = 7,
};
std::span<const EnumName<InputContentType>> EnumNames(InputContentType);

enum class InputLineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
std::span<const EnumName<InputLineType>> EnumNames(InputLineType);

// A one-line (or multi-line) text entry. Pressing it selects and focuses it; while focused it
// takes the text typed through the event system, and editing keys (Backspace, Delete, arrows,
// Home, End). Return ends editing on a single line (and on MultiLineSubmit), Escape or losing
// the selection ends it too: onEndEdit is raised with the text. Only Return (and the keypad's
// Enter) then raises onSubmit as well, after onEndEdit: the "done" key, where a search starts.
// Every change of the text raises onValueChanged.
//
// Lengths count Unicode code points: characterLimit (0 = none) cuts typed and assigned text by
// code points. The content type filters what is typed and assigned; Password shows one mask
// character per code point. The text shows through textComponent (rich text off, so markup is
// shown as typed); placeholder shows while the text is empty. Focusing opens the on-screen
// keyboard where the device has one.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ITextInputHandler,
                   public IKeyDownHandler,
                   public ISubmitHandler {
  ENGINE_COMPONENT(InputField)

 public:
  static void DeclareFields(FieldList<InputField>& f);

  const std::string& text() const { return text_; }
  // Filtered and cut like typed text; raises onValueChanged when the stored text changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void SetContentType(InputContentType type);
  InputLineType lineType() const { return lineType_; }
  void SetLineType(InputLineType type);
  bool multiLine() const { return lineType_ != InputLineType::SingleLine; }
  // The mask character of a password (one code point).
  const std::string& asteriskChar() const { return asteriskChar_; }
  void SetAsteriskChar(std::string c);
  bool readOnly() const { return readOnly_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool shouldHideMobileInput() const { return shouldHideMobileInput_; }
  void SetShouldHideMobileInput(bool on) { shouldHideMobileInput_ = on; }

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g);

  // Focused: taking typed text.
  bool isFocused() const { return focused_; }
  // Where typed text goes, in code points from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int pos);
  // What the text component shows (the mask for a password), with the input method's
  // uncommitted text at the caret while focused.
  std::string displayText() const;
  // The caret mark, a thin bar in the text's colour, shown while the field is focused; none
  // before the field was first focused.
  GameObject* caretObject() const { return caret_object_.get(); }

  // Focuses the field (and selects it) as a press would.
  void ActivateInputField();
  // Ends editing: hides the keyboard and raises onEndEdit.
  void DeactivateInputField();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnTextInput(TextInputEventData& eventData) override;
  void OnKeyDown(KeyEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The character to store for ch typed at code point pos of text, or 0 to refuse it.
  char32_t Validate(const std::u32string& text, std::size_t pos, char32_t ch) const;
  // Inserts what passes the filter and the limit at the caret; true when the text changed.
  bool Insert(std::u32string_view typed);
  void Assign(std::string value, bool notify);
  void Store(const std::u32string& text, bool notify);
  void UpdateLabel();
  // Places the caret mark after the character before the caret, in the text's own layout.
  void UpdateCaret();
  TouchScreenKeyboardType KeyboardType() const;

  std::string text_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  InputLineType lineType_ = InputLineType::SingleLine;
  std::string asteriskChar_ = "*";
  bool readOnly_ = false;
  bool shouldHideMobileInput_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;

  bool focused_ = false;
  int caret_ = 0;
  Ref<GameObject> caret_object_;
  // A single line longer than the field slides left so that the caret stays in view; the
  // label's own place is kept to slide back to.
  float scroll_ = 0;
  bool restKnown_ = false;
  Vector2 textRest_;
};

}  // namespace engine
