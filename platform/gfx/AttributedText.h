#pragma once
// Text with attributes over UTF-16 ranges, as the screens address it. The text is kept as UTF-16;
// bad UTF-8 and lone surrogates become U+FFFD when it is built.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

struct ParagraphStyle {
    double lineSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    bool operator==(const ParagraphStyle&) const = default;
};

enum class LineStyle { None = 0, Single = 1, Thick = 2, Double = 9 };

// Unset members take no part; merging lays the set members of one over another.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<LineStyle> underlineStyle;
    std::optional<LineStyle> strikethroughStyle;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<std::string> link;

    bool operator==(const TextAttributes&) const = default;
    void mergeFrom(const TextAttributes& over);
    bool empty() const { return *this == TextAttributes{}; }
};

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// The code point at unit i (a valid surrogate pair gives one code point of two units, a lone
// surrogate U+FFFD); `length` receives the number of units used.
char32_t codePointAt(std::u16string_view units, std::size_t i, std::size_t& length);

class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(std::string_view utf8, const TextAttributes& attributes = {});
    static AttributedText fromUtf16(std::u16string units, const TextAttributes& attributes = {});

    std::string text() const;
    const std::u16string& units() const { return units_; }
    std::size_t length() const { return units_.size(); }

    // Ranges are clipped to the text; an empty or outside range changes nothing.
    void setAttributes(TextRange range, const TextAttributes& attributes);
    void addAttributes(TextRange range, const TextAttributes& attributes);
    void append(const AttributedText& other);

    // The attributes of the character at `index` (nothing set when outside the text); the range
    // over which they hold goes to `effective`.
    TextAttributes attributesAt(std::size_t index, TextRange* effective = nullptr) const;

    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const AttributedText&) const = default;

private:
    void splitAt(std::size_t index);
    void normalize();
    template <class F> void forRange(TextRange range, F&& change);

    std::u16string units_;
    std::vector<Run> runs_; // cover the whole text, in order, adjacent runs differ
};

} // namespace platform
