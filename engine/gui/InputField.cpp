/*
 * Edits a line or block of text: input events change the stored string, and the label, placeholder
 * and caret mark are brought in line with it. The string is UTF-8 while the caret and limits count
 * code points, so edits decode the text, change it and hand it to Store, which encodes it,
 * refreshes the label and notifies. Typed and assigned characters pass through Validate one at a
 * time. Focus begins in ActivateInputField and ends in DeactivateInputField, whichever event led
 * there. LateUpdate then keeps the shown composition, the caret mark and the sideways scroll
 * current.
 */
#include "engine/gui/InputField.h"

#include <algorithm>
#include <string_view>

#include "engine/gui/EventSystem.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/TextLayout.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/GameObject.h"
#include "engine/window/TextComposition.h"

namespace engine {

std::span<const EnumName<InputContentType>> EnumNames(InputContentType) {
  using C = InputContentType;
  // Static because the returned span points into this array and must outlive the call.
  static constexpr EnumName<C> names[] = {
      {"Standard", C::Standard},         {"IntegerNumber", C::IntegerNumber}, {"DecimalNumber", C::DecimalNumber},
      {"Alphanumeric", C::Alphanumeric}, {"EmailAddress", C::EmailAddress},   {"Password", C::Password},
  };
  return names;
}

std::span<const EnumName<InputLineType>> EnumNames(InputLineType) {
  using L = InputLineType;
  static constexpr EnumName<L> names[] = {
      {"SingleLine", L::SingleLine}, {"MultiLineSubmit", L::MultiLineSubmit}, {"MultiLineNewline", L::MultiLineNewline}};
  return names;
}

void InputField::DeclareFields(FieldList<InputField>& f) {
  Selectable::DeclareFields(f);
  f.Ref("textComponent", &InputField::textComponent_);
  f.Ref("placeholder", &InputField::placeholder_);
  // the filters first: the text read after them goes through them
  f.Add("characterLimit", &InputField::characterLimit_);
  f.Add("contentType", &InputField::contentType_);
  f.Add("lineType", &InputField::lineType_);
  f.Property("asteriskChar", &InputField::asteriskChar, &InputField::SetAsteriskChar);
  f.Add("readOnly", &InputField::readOnly_);
  f.Add("shouldHideMobileInput", &InputField::shouldHideMobileInput_);
  // Loading goes through the setter that does not notify, so filling a field from stored data
  // raises no onValueChanged.
  f.Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
}

namespace {

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// "@" and "." are absent because Validate has separate rules for them.
constexpr std::u32string_view kEmailSpecials = U"!#$%&'*+-/=?^_`{|}~";

}  // namespace

// The text is the content before the insertion, so each rule can look at the neighbours of pos.
// The checks work per character and do not promise a complete value: a lone "-" passes as an
// IntegerNumber.
char32_t InputField::Validate(const std::u32string& text, std::size_t pos, char32_t ch) const {
  if (ch == U'\r') ch = U'\n';
  if (ch == U'\n') return lineType_ == InputLineType::MultiLineNewline ? ch : 0;
  if (ch < 0x20 || ch == 0x7F) return 0;  // control characters never enter the text

  switch (contentType_) {
    case InputContentType::Standard:
    case InputContentType::Password:
      return ch;
    case InputContentType::IntegerNumber:
    case InputContentType::DecimalNumber: {
      // With "-5" and the caret at 0, both "3" and a second "-" are refused here, so the sign test
      // below needs only the position.
      bool beforeSign = pos == 0 && !text.empty() && text[0] == U'-';
      if (beforeSign) return 0;  // nothing goes in front of the sign
      if (IsAsciiDigit(ch)) return ch;
      if (ch == U'-' && pos == 0) return ch;
      // Point and comma share one allowance: "1.5" takes no further "," either.
      if (contentType_ == InputContentType::DecimalNumber && (ch == U'.' || ch == U',') &&
          text.find_first_of(U".,") == std::u32string::npos)
        return ch;
      return 0;
    }
    case InputContentType::Alphanumeric:
      return IsAsciiLetter(ch) || IsAsciiDigit(ch) ? ch : 0;
    case InputContentType::EmailAddress: {
      if (IsAsciiLetter(ch) || IsAsciiDigit(ch)) return ch;
      if (ch == U'@') return text.find(U'@') == std::u32string::npos ? ch : 0;
      if (kEmailSpecials.find(ch) != std::u32string_view::npos) return ch;
      if (ch == U'.') {
        // The edges of the text count as spaces, so a dot may stand first or last, but never
        // beside another dot: in "a.b" a dot is refused at positions 1 and 2.
        char32_t before = pos > 0 ? text[pos - 1] : U' ';
        char32_t after = pos < text.size() ? text[pos] : U' ';
        return before != U'.' && after != U'.' ? ch : 0;
      }
      return 0;
    }
  }
  return 0;
}

// Each character is checked against the text as built so far, so earlier ones in the same batch
// count. A refused character is skipped and the rest go on, while reaching the limit stops the
// batch. With limit 5, "abc" and the caret at 1, typing "XYZ" gives "aXYbc" and caret 3.
bool InputField::Insert(std::u32string_view typed) {
  std::u32string cur = Utf8::Decode(text_);
  auto pos = static_cast<std::size_t>(std::clamp(caret_, 0, static_cast<int>(cur.size())));
  bool changed = false;
  for (char32_t ch : typed) {
    if (characterLimit_ > 0 && cur.size() >= static_cast<std::size_t>(characterLimit_)) break;
    char32_t c = Validate(cur, pos, ch);
    if (!c) continue;
    cur.insert(cur.begin() + static_cast<std::ptrdiff_t>(pos), c);
    ++pos;
    changed = true;
  }
  if (!changed) return false;
  // Set before Store, which clamps the caret to the new text and may run handlers that read it.
  caret_ = static_cast<int>(pos);
  Store(cur, true);
  return true;
}

// Rebuilds the value from empty, so each character is judged as if typed at the end: "1a2.5"
// becomes "125" for IntegerNumber. The caret ends up behind the last character kept.
void InputField::Assign(std::string value, bool notify) {
  std::u32string in = Utf8::Decode(value);
  std::u32string out;
  for (char32_t ch : in) {
    if (characterLimit_ > 0 && out.size() >= static_cast<std::size_t>(characterLimit_)) break;
    if (char32_t c = Validate(out, out.size(), ch)) out.push_back(c);
  }
  caret_ = static_cast<int>(out.size());
  Store(out, notify);
}

void InputField::Store(const std::u32string& text, bool notify) {
  std::string s = Utf8::Encode(text);
  caret_ = std::clamp(caret_, 0, static_cast<int>(text.size()));
  // The same text raises no event, but the label is still refreshed, since it may not match yet.
  if (s == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(s);
  UpdateLabel();
  // Raised last, so a handler finds the text, caret and label already in agreement.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string value) { Assign(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

// Zero or less means no limit. Text that is already too long is cut at once and reported through
// onValueChanged: "hello" with limit 3 becomes "hel".
void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  if (characterLimit_ > 0 && Utf8::CountCodePoints(text_) > static_cast<std::size_t>(characterLimit_)) {
    int caret = caret_;
    Store(Utf8::Decode(Utf8::Truncate(text_, static_cast<std::size_t>(characterLimit_))), true);
    caret_ = std::min(caret, characterLimit_);
  }
}

// Text already stored is not filtered again; the new type applies to later input. The label is
// refreshed because the mask may come or go.
void InputField::SetContentType(InputContentType type) {
  contentType_ = type;
  UpdateLabel();
}

void InputField::SetLineType(InputLineType type) {
  lineType_ = type;
  UpdateLabel();
}

void InputField::SetAsteriskChar(std::string c) {
  std::u32string cps = Utf8::Decode(c);
  // Keeps the first code point only, and falls back to "*" so that a password always has a mask:
  // "ab" gives "a".
  asteriskChar_ = cps.empty() ? std::string("*") : Utf8::Encode(cps.substr(0, 1));
  UpdateLabel();
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  UpdateLabel();
}

void InputField::SetCaretPosition(int pos) {
  caret_ = std::clamp(pos, 0, static_cast<int>(Utf8::CountCodePoints(text_)));
}

// A password never shows the composition, only one mask per stored code point. Otherwise the
// uncommitted text is spliced into a copy, and text_ stays untouched until it arrives as text
// input.
std::string InputField::displayText() const {
  if (contentType_ != InputContentType::Password) {
    const std::string& composing = TextComposition::text();
    if (!focused_ || readOnly_ || composing.empty()) return text_;
    // The caret counts code points but substr counts bytes: in "héy", caret 2 is byte 3, as "é"
    // takes two bytes.
    const std::size_t at = Utf8::ByteOffset(text_, static_cast<std::size_t>(std::max(caret_, 0)));
    return text_.substr(0, at) + composing + text_.substr(at);
  }
  std::string out;
  std::size_t n = Utf8::CountCodePoints(text_);
  out.reserve(n * asteriskChar_.size());
  for (std::size_t i = 0; i < n; ++i) out += asteriskChar_;
  return out;
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    if (t->richText()) t->SetRichText(false);  // typed "<b>" is text, not markup
    std::string shown = displayText();
    // Compared first because this runs each frame while focused, and an unchanged label should not
    // be set again.
    if (t->text() != shown) t->SetText(std::move(shown));
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

// Password falls under the default here; ActivateInputField passes the masking to the keyboard as
// a separate flag.
TouchScreenKeyboardType InputField::KeyboardType() const {
  switch (contentType_) {
    case InputContentType::IntegerNumber: return TouchScreenKeyboardType::NumberPad;
    case InputContentType::DecimalNumber: return TouchScreenKeyboardType::DecimalPad;
    case InputContentType::Alphanumeric: return TouchScreenKeyboardType::ASCIICapable;
    case InputContentType::EmailAddress: return TouchScreenKeyboardType::EmailAddress;
    default: return TouchScreenKeyboardType::Default;
  }
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // Set before the selection changes: if that calls OnSelect, which activates the field again, the
  // guard above ends the second call.
  focused_ = true;
  caret_ = static_cast<int>(Utf8::CountCodePoints(text_));
  EventSystem* es = EventSystem::current();
  // When the event system is already in the middle of a selection, as when OnSelect leads here, no
  // new one is started.
  if (es && es->currentSelectedGameObject() != gameObject() && !es->alreadySelecting())
    es->SetSelectedGameObject(gameObject());
  if (!readOnly_) {
    TouchScreenKeyboard::SetHideInput(shouldHideMobileInput_);
    TouchScreenKeyboard::Open(KeyboardType(), contentType_ == InputContentType::Password, multiLine());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event is raised, so a handler that disables or deselects the field does not
  // raise onEndEdit a second time.
  focused_ = false;
  TouchScreenKeyboard::Hide();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // a press always focuses a field, whatever its navigation
  ActivateInputField();
}

// The press has already focused the field, so the click has nothing to add.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnTextInput(TextInputEventData& e) {
  // The event is left unused when the field cannot take it.
  if (!focused_ || readOnly_) return;
  e.Use();
  Insert(Utf8::Decode(e.text));
}

void InputField::OnKeyDown(KeyEventData& e) {
  if (!focused_) return;
  int size = static_cast<int>(Utf8::CountCodePoints(text_));
  switch (e.key) {
    case KeyCode::Backspace:
    case KeyCode::Delete: {
      e.Use();
      if (readOnly_) return;
      // Index of the character to remove. In "abc" with the caret at 1, Backspace takes "a" and
      // leaves the caret at 0, while Delete takes "b" and the caret stays. At either end nothing
      // is removed, yet the key still counts as used.
      int at = e.key == KeyCode::Backspace ? caret_ - 1 : caret_;
      if (at < 0 || at >= size) return;
      std::u32string cur = Utf8::Decode(text_);
      cur.erase(static_cast<std::size_t>(at), 1);
      caret_ = at;
      Store(cur, true);
      return;
    }
    case KeyCode::LeftArrow: caret_ = std::max(0, caret_ - 1); e.Use(); return;
    case KeyCode::RightArrow: caret_ = std::min(size, caret_ + 1); e.Use(); return;
    case KeyCode::Home: caret_ = 0; e.Use(); return;
    case KeyCode::End: caret_ = size; e.Use(); return;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      e.Use();
      if (lineType_ == InputLineType::MultiLineNewline) {
        // Goes through Insert so that the character limit holds for line breaks too.
        if (!readOnly_) Insert(U"\n");
      } else {
        DeactivateInputField();
        // A copy: an end-of-edit handler may change the text or destroy the field.
        std::string submitted = text_;
        onSubmit.Invoke(submitted);
      }
      return;
    case KeyCode::Escape:
      e.Use();
      // Ends editing but keeps what was typed; the earlier text is not restored.
      DeactivateInputField();
      return;
    default:
      return;
  }
}

void InputField::OnSubmit(BaseEventData&) {
  // Return on a selected field that is not being edited starts editing again.
  if (!focused_ && isActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Fields loaded straight into members do not refresh the label, so it is done here.
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  // Hidden directly, as the mark is a child of the label and not of this field.
  if (GameObject* caret = caret_object_.get()) caret->SetActive(false);
  Selectable::OnDisable();
}

void InputField::LateUpdate() {
  // The composition changes outside the field's own events.
  if (focused_) UpdateLabel();
  // Runs without focus too, since that is when the mark is hidden and a scrolled line slides back.
  UpdateCaret();
}

// Finds the caret's place from the label's glyphs, scrolls a single line to keep it in view, then
// moves the mark there. The mark is created on first need as a child of the label, so it slides
// along with the text.
void InputField::UpdateCaret() {
  Text* t = textComponent_.get();
  const bool show = focused_ && !readOnly_ && t && t->gameObject()->activeInHierarchy();
  if (t && !multiLine()) {
    auto* textRect = static_cast<RectTransform*>(t->transform());
    if (!restKnown_) {
      // One line that runs on past the field's edge, clipped by it, instead of wrapping.
      textRest_ = textRect->anchoredPosition();
      // The resting place is recorded once, before any scrolling. Scroll offsets are taken from it
      // and not from the current position, so they do not add up.
      restKnown_ = true;
      t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
      if (!gameObject()->GetComponent<RectMask2D>()) gameObject()->AddComponent<RectMask2D>();
    }
    if (!show && scroll_ != 0) {
      scroll_ = 0;
      textRect->SetAnchoredPosition(textRest_);
    }
  }
  if (!show) {
    if (GameObject* caret = caret_object_.get()) caret->SetActive(false);
    return;
  }
  GameObject* caret = caret_object_.get();
  if (!caret) {
    caret = GameObject::CreateWith<RectTransform>("Caret", t->gameObject());
    // The mark must not catch presses meant for the field beneath it.
    caret->AddComponent<Graphic>()->SetRaycastTarget(false);
    caret_object_ = caret;
  }
  caret->SetActive(true);
  const int composing = TextComposition::text().empty() ? 0 : TextComposition::cursor();
  // The label shows the composition at the caret, so the mark moves on by the cursor within it. A
  // password label leaves it out and needs no shift.
  const int index = caret_ + (contentType_ == InputContentType::Password ? 0 : composing);
  const TextLayout& layout = t->layout();
  const float lineHeight = static_cast<float>(t->fontSize()) * 1.2f;
  const Rect r = static_cast<RectTransform*>(t->transform())->rect();
  // Where the text would start on an empty line, by the label's alignment.
  const int column = static_cast<int>(t->alignment()) % 3;
  float x = column == 0 ? 0.0f : column == 1 ? r.width / 2 : r.width;
  // The alignment number is row * 3 + column. Value 4 is row 1, column 1: in a 200 by 40 rect with
  // line height 24, an empty label puts the caret at x 100, top 8.
  const int row = static_cast<int>(t->alignment()) / 3;
  float top = row == 0 ? 0.0f : row == 1 ? (r.height - lineHeight) / 2 : r.height - lineHeight;
  float height = lineHeight;
  const TextGlyph* after = nullptr;
  const TextGlyph* before = nullptr;
  for (const TextGlyph& g : layout.glyphs()) {
    if (g.characterIndex == index) after = &g;
    if (g.characterIndex == index - 1) before = &g;
  }
  // The left edge of the glyph behind the caret is preferred. At the end of "abc" no glyph has
  // index 3, so the right edge of glyph 2 is used.
  const TextGlyph* at = after ? after : before;
  if (at) {
    x = after ? after->position.x : before->position.x + before->advance;
    if (at->line >= 0 && at->line < static_cast<int>(layout.lines().size())) {
      top = layout.lines()[at->line].top;
      height = layout.lines()[at->line].height;
    }
  }
  if (!multiLine()) {
    // Slide just enough to keep the caret inside the field.
    const float before = scroll_;
    // In a field 200 wide, a caret at x 260 scrolls the line by 60. Moving it back to x 40 then
    // lowers the scroll to 40, and text that fits drops it to 0.
    if (x - scroll_ > r.width) scroll_ = x - r.width;
    if (x - scroll_ < 0) scroll_ = x;
    if (layout.width() <= r.width) scroll_ = 0;
    if (scroll_ != before)
      static_cast<RectTransform*>(t->transform())->SetAnchoredPosition({textRest_.x - scroll_, textRest_.y});
  }
  auto* rt = static_cast<RectTransform*>(caret->transform());
  rt->SetPivot({0.5f, 0.5f});
  // Anchored to the label's top-left corner, where y grows upwards while the layout measures down,
  // hence the minus: top 8 and height 24 put the centre at -20.
  rt->SetRectValues({0, 1}, {0, 1}, {x, -(top + height / 2)}, {2, height});
  // Copied on each update so that the mark follows a change of the text's colour.
  if (auto* mark = caret->GetComponent<Graphic>()) mark->SetColor(t->color());
}

}  // namespace engine
