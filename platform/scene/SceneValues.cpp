/*
 * Turns the loosely typed values of a scene file into numbers, geometry, colours, fonts, and state
 * or event bits. The readers for numbers, geometry, colours and fonts check the form before they
 * convert and answer nothing at the first mismatch, so a caller never gets a half-read value. They
 * rest on readNumber, by way of readNumbers for the list forms. readStates only splits a per-state
 * value and leaves reading the parts to its caller. Nothing is kept between calls but two constant
 * name tables.
 */
#include "platform/scene/SceneValues.h"

#include "platform/ui/Control.h"

#include <array>
#include <cstdlib>

namespace platform::scene {

// Integers and reals both pass, so a file may write 12 or 12.0 for the same width.
std::optional<double> readNumber(const Value& value) {
    if (value.isInteger() || value.isReal())
        return value.asReal();
    return std::nullopt;
}

namespace {

// The length must match exactly, and one item that is not a number refuses the whole list, so
// callers can index up to `count` without looking again.
std::optional<std::vector<double>> readNumbers(const Value& value, std::size_t count) {
    if (!value.isArray() || value.asArray().size() != count)
        return std::nullopt;
    std::vector<double> numbers;
    for (const auto& item : value.asArray()) {
        auto n = readNumber(item);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    return numbers;
}

std::optional<double> hexByte(std::string_view text) {
    char* end = nullptr;
    // strtol needs a terminated string, which a view into the middle of a colour text is not.
    const std::string copy(text);
    const long v = std::strtol(copy.c_str(), &end, 16);
    // strtol stops at the first character that is not a hex digit, so "8G" ends one short and is
    // refused. "FF" gives 255 / 255 = 1.0 and "80" gives 128 / 255, about 0.502.
    if (end != copy.c_str() + copy.size() || copy.size() != 2)
        return std::nullopt;
    return v / 255.0;
}

} // namespace

std::optional<Rect> readRect(const Value& value) {
    auto n = readNumbers(value, 4);
    // A zero width or height passes, a negative one refuses the rect; x and y may have either
    // sign.
    if (!n || (*n)[2] < 0 || (*n)[3] < 0)
        return std::nullopt;
    return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<Size> readSize(const Value& value) {
    auto n = readNumbers(value, 2);
    if (!n)
        return std::nullopt;
    return Size{(*n)[0], (*n)[1]};
}

std::optional<EdgeInsets> readInsets(const Value& value) {
    auto n = readNumbers(value, 4);
    if (!n)
        return std::nullopt;
    return EdgeInsets{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<Color> readColor(const Value& value) {
    if (value.isText()) {
        const std::string& text = value.asText();
        static const std::array<std::pair<std::string_view, Color>, 9> names{{
            {"white", Color::white()},
            {"black", Color::black()},
            {"clear", Color::clear()},
            {"gray", Color::gray()},
            {"lightGray", Color::lightGray()},
            {"darkGray", Color::darkGray()},
            {"red", Color::red()},
            {"orange", Color::orange()},
            {"blue", Color::blue()},
        }};
        // Names match exactly, case included, and are tried before the hex form.
        for (const auto& [name, color] : names)
            if (name == text)
                return color;
        // The length is settled first so that the fixed offsets below stay inside the text. A
        // misspelt name can get past it: "lightgray" has nine characters and is refused by the
        // missing '#'.
        if (text.size() != 7 && text.size() != 9)
            return std::nullopt;
        if (text[0] != '#')
            return std::nullopt;
        const std::string_view hex(text.data() + 1, text.size() - 1);
        auto r = hexByte(hex.substr(0, 2)), g = hexByte(hex.substr(2, 2)), b = hexByte(hex.substr(4, 2));
        // Six digits mean opaque. "#FF800080" leaves eight digits: red 1.0, green 128 / 255, blue
        // 0.0 and alpha 128 / 255.
        auto a = hex.size() == 8 ? hexByte(hex.substr(6, 2)) : std::optional<double>(1.0);
        if (!r || !g || !b || !a)
            return std::nullopt;
        return Color::rgba(*r, *g, *b, *a);
    }
    if (value.isArray()) {
        const std::size_t count = value.asArray().size();
        // The count comes from the list itself, so readNumbers can only fail on an item here; the
        // limit of three or four is tested after it.
        auto n = readNumbers(value, count);
        if (!n || (count != 3 && count != 4))
            return std::nullopt;
        return Color::rgba((*n)[0], (*n)[1], (*n)[2], count == 4 ? (*n)[3] : 1.0);
    }
    if (value.isObject()) {
        const Value* w = value.find("white");
        const Value* a = value.find("alpha");
        auto white = w ? readNumber(*w) : std::nullopt;
        auto alpha = a ? readNumber(*a) : std::optional<double>(1.0);
        // The size test refuses extra keys: {"white": 0.5} must have one member and {"white": 0.5,
        // "alpha": 0.2} two, so a third key makes the colour unreadable instead of being skipped.
        if (!white || !alpha || value.asObject().size() != (a ? 2u : 1u))
            return std::nullopt;
        return Color::white(*white, *alpha);
    }
    return std::nullopt;
}

std::optional<Font> readFont(const Value& value) {
    // A number settles the answer at once: 0 or a negative size gives nothing and the object form
    // is not tried.
    if (auto size = readNumber(value))
        return *size > 0 ? std::optional<Font>(Font::system(*size)) : std::nullopt;
    if (!value.isObject())
        return std::nullopt;
    const Value* s = value.find("size");
    auto size = s ? readNumber(*s) : std::nullopt;
    if (!size || *size <= 0)
        return std::nullopt;
    // A family wins over "bold", which is not even looked at when both are there. Keys other than
    // these three are ignored, unlike in a colour object.
    if (const Value* family = value.find("family")) {
        if (!family->isText())
            return std::nullopt;
        return Font::named(family->asText(), *size);
    }
    const Value* bold = value.find("bold");
    if (bold && !bold->isBoolean())
        return std::nullopt;
    return bold && bold->asBoolean() ? Font::boldSystem(*size) : Font::system(*size);
}

std::optional<std::uint32_t> readState(std::string_view name) {
    if (name == "normal")
        return ControlStateNormal;
    if (name == "highlighted")
        return ControlStateHighlighted;
    if (name == "selected")
        return ControlStateSelected;
    if (name == "disabled")
        return ControlStateDisabled;
    return std::nullopt;
}

std::optional<std::uint32_t> readControlEvent(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::uint32_t>, 9> events{{
        {"touchDown", ControlEventTouchDown},
        {"touchUpInside", ControlEventTouchUpInside},
        {"touchUpOutside", ControlEventTouchUpOutside},
        {"touchCancel", ControlEventTouchCancel},
        {"valueChanged", ControlEventValueChanged},
        {"editingDidBegin", ControlEventEditingDidBegin},
        {"editingChanged", ControlEventEditingChanged},
        {"editingDidEnd", ControlEventEditingDidEnd},
        {"editingDidEndOnExit", ControlEventEditingDidEndOnExit},
    }};
    for (const auto& [text, bits] : events)
        if (text == name)
            return bits;
    return std::nullopt;
}

// The pairs hold addresses, not copies, so `value` must outlive the result. Both paths return a
// list with at least one pair, and a part of the wrong form is found only when the caller reads
// it.
std::optional<std::vector<std::pair<std::uint32_t, const Value*>>> readStates(const Value& value) {
    std::vector<std::pair<std::uint32_t, const Value*>> states;
    bool byState = value.isObject() && !value.asObject().empty();
    if (byState)
        for (const auto& [name, v] : value.asObject())
            byState = byState && readState(name).has_value();
    // One key that is no state name is enough to end up here: {"normal": 1, "size": 12} is taken
    // whole for the normal state, and so is an empty object.
    if (!byState) {
        // A colour or font object is one value for the normal state.
        states.emplace_back(ControlStateNormal, &value);
        return states;
    }
    // The first pass found a state for each key, so readState can be dereferenced without a test.
    for (const auto& [name, v] : value.asObject())
        states.emplace_back(*readState(name), &v);
    return states;
}

} // namespace platform::scene
