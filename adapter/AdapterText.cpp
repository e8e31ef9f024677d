/*
 * Turns values into text and judges that text. A missing object and a missing member take the same
 * path through a null pointer, so isUsable can reject both with one comparison.
 */
#include "adapter/AdapterText.h"

#include "platform/foundation/Description.h"

namespace AdapterText {

std::string textForm(const platform::Value* value) {
    return platform::description::textForm(value);
}

std::string member(const platform::Value* object, std::string_view key) {
    return AdapterText::textForm(object ? object->find(key) : nullptr);
}

bool isUsable(std::string_view text) {
    // A real text that happens to read "(null)" is rejected as well.
    return !text.empty() && text != "(null)";
}

std::string withoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

} // namespace AdapterText
