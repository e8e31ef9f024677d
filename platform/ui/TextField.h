#pragma once
// A one-line text field and its keyboard model:
//   - typing offers each inserted character to the delegate's should-change check;
//   - pasting offers the whole text at once (accepted unchanged, line breaks included);
//   - the return key first offers "\n" to should-change (when the delegate has it; a "no" stops
//     there), then asks should-return (when the delegate has it); the newline is never inserted;
//   - the clear button asks should-clear.
// Texts are UTF-8; ranges are UTF-16, as the delegate sees them.

#include "platform/gfx/AttributedText.h"
#include "platform/ui/Control.h"
#include "platform/ui/OptionalMethods.h"

#include <memory>
#include <string>

namespace platform {

class TextField;

class TextFieldDelegate : public OptionalMethods {
public:
    virtual bool textFieldShouldBeginEditing(TextField&) {
        notImplemented();
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField&) { notImplemented(); }
    virtual bool textFieldShouldEndEditing(TextField&) {
        notImplemented();
        return true;
    }
    virtual void textFieldDidEndEditing(TextField&) { notImplemented(); }
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange /*range*/,
                                                 const std::string& /*replacement*/) {
        notImplemented();
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) {
        notImplemented();
        return true;
    }
    virtual bool textFieldShouldReturn(TextField&) {
        notImplemented();
        return true;
    }
};

enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8
};
enum class ReturnKeyType {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
    Continue = 11
};
enum class FieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

class TextField : public Control {
public:
    using Control::Control;
    std::string_view className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    // Set by code: no delegate question, no change event.
    void setText(const std::string& text) { text_ = text; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    const std::optional<AttributedText>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(const std::optional<AttributedText>& p) { attributedPlaceholder_ = p; }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType type) { keyboard_ = type; }
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }
    FieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(FieldViewMode mode) { clearMode_ = mode; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    BorderStyle borderStyle() const { return border_; }
    void setBorderStyle(BorderStyle style) { border_ = style; }

    // Held weakly.
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }

    bool isEditing() const { return editing_; }
    // Whether the clear button shows now.
    bool isClearButtonShown() const;

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // ---- keyboard (what the user does) ----
    // Each character is one insertion at the end; a "\n" is the return key.
    void typeText(const std::string& text);
    void pasteText(const std::string& text);
    void pressReturn();
    void pressClear();

    // A tap on the field starts editing.
    void touchesEnded(const TouchSet& touches, const Event* event) override;

private:
    bool offer(const std::string& insertion);

    std::string text_;
    std::string placeholder_;
    std::optional<AttributedText> attributedPlaceholder_;
    Font font_ = Font::system(Font::kDefaultSize);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    KeyboardType keyboard_ = KeyboardType::Default;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
    FieldViewMode clearMode_ = FieldViewMode::Never;
    bool secure_ = false;
    BorderStyle border_ = BorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
};

} // namespace platform
