/*
 * Keeps UTF-16 text together with attribute runs that cover it in order and without gaps. A change
 * over a range goes through forRange(), which splits the runs at both ends, changes those in
 * between and has normalize() join equal neighbours again. The effective range from attributesAt()
 * and the comparison of two texts rely on that joining. Construction from UTF-8 ends in
 * fromUtf16(), where lone surrogates are replaced.
 */
#include "platform/gfx/AttributedText.h"

#include "platform/foundation/Text.h"

#include <algorithm>

namespace platform {

namespace {

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// An unset source leaves the target alone, so merging can add or replace an attribute but not
// clear one; setAttributes() can.
template <class T> void overlay(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

} // namespace

char32_t codePointAt(std::u16string_view units, std::size_t i, std::size_t& length) {
    // The index must lie inside the text, as it is not checked.
    length = 1;
    const char16_t u = units[i];
    if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
        length = 2;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
    }
    if (isHigh(u) || isLow(u))
        return 0xFFFD;
    return u;
}

void TextAttributes::mergeFrom(const TextAttributes& over) {
    overlay(font, over.font);
    overlay(foregroundColor, over.foregroundColor);
    overlay(backgroundColor, over.backgroundColor);
    overlay(underlineStyle, over.underlineStyle);
    overlay(strikethroughStyle, over.strikethroughStyle);
    overlay(paragraphStyle, over.paragraphStyle);
    overlay(link, over.link);
}

AttributedText::AttributedText(std::string_view utf8, const TextAttributes& attributes)
    : AttributedText(fromUtf16(text::toUtf16(utf8), attributes)) {}

AttributedText AttributedText::fromUtf16(std::u16string units, const TextAttributes& attributes) {
    AttributedText t;
    // Lone surrogates would break every later measurement: replace them once here.
    for (std::size_t i = 0; i < units.size();) {
        std::size_t length = 1;
        if (codePointAt(units, i, length) == 0xFFFD)
            units[i] = 0xFFFD;
        i += length;
    }
    t.units_ = std::move(units);
    // Empty text gets no run, so no run has length zero.
    if (!t.units_.empty())
        t.runs_.push_back({{0, t.units_.size()}, attributes});
    return t;
}

std::string AttributedText::text() const {
    return text::fromUtf16(units_);
}

// An index on the edge of a run or outside the text changes nothing. A run over 0 to 10 split at 4
// becomes 0 to 4 and 4 to 10.
void AttributedText::splitAt(std::size_t index) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (index > run.range.location && index < run.range.end()) {
            // The tail is taken before the run is shortened, because it needs the old end. The
            // insertion can move the runs, so the reference is not used after it.
            Run tail{{index, run.range.end() - index}, run.attributes};
            run.range.length = index - run.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return;
        }
    }
}

void AttributedText::normalize() {
    std::vector<Run> merged;
    for (const Run& run : runs_) {
        // Looks at attributes only, not at locations: the runs must already be in order and touch.
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(run);
    }
    runs_ = std::move(merged);
}

template <class F> void AttributedText::forRange(TextRange range, F&& change) {
    const std::size_t start = std::min(range.location, units_.size());
    const std::size_t end = std::min(range.end(), units_.size());
    if (start >= end)
        return;
    // After both splits no run crosses an end of the range, so the loop can change whole runs.
    splitAt(start);
    splitAt(end);
    for (Run& run : runs_)
        if (run.range.location >= start && run.range.end() <= end)
            change(run.attributes);
    normalize();
}

void AttributedText::setAttributes(TextRange range, const TextAttributes& attributes) {
    forRange(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedText::addAttributes(TextRange range, const TextAttributes& attributes) {
    forRange(range, [&](TextAttributes& a) { a.mergeFrom(attributes); });
}

void AttributedText::append(const AttributedText& other) {
    // The old length, taken before the text grows, is where the other text's runs now begin.
    const std::size_t offset = units_.size();
    units_ += other.units_;
    for (Run run : other.runs_) {
        run.range.location += offset;
        runs_.push_back(run);
    }
    // The last old run and the first new one may have equal attributes and must then become one.
    normalize();
}

TextAttributes AttributedText::attributesAt(std::size_t index, TextRange* effective) const {
    for (const Run& run : runs_)
        if (index >= run.range.location && index < run.range.end()) {
            if (effective)
                *effective = run.range;
            return run.attributes;
        }
    if (effective)
        *effective = {index, 0};
    return {};
}

} // namespace platform
