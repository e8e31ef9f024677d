/*
 * Renders dictionaries and lists as bracketed text with one member per line, and can install these
 * renderers as the process's description forms. Once they are installed, describing a nested
 * container leads back into this code.
 */
#include "sdk/core/NSDictionary+Log.h"

namespace Log {

namespace {

// The text ends with the closing bracket; the comma to drop is the last one, after the last member.
std::string withoutLastComma(std::string text) {
    const auto comma = text.rfind(',');
    // An empty container has no members and so no comma; its two brackets pass through unchanged.
    if (comma != std::string::npos)
        text.erase(comma, 1);
    return text;
}

} // namespace

std::string descriptionWithLocale(const platform::Dictionary& dictionary) {
    std::string text = "{\n";
    for (const auto& [key, value] : dictionary)
        text += "\t" + key + " : " + platform::description::describe(value) + ",\n";
    text += "}";
    return withoutLastComma(std::move(text));
}

std::string descriptionWithLocale(const platform::Array& array) {
    std::string text = "[\n";
    for (const auto& element : array)
        text += "\t" + platform::description::describe(element) + ",\n";
    text += "]";
    return withoutLastComma(std::move(text));
}

platform::description::Forms installForms() {
    platform::description::Forms forms;
    forms.object = [](const platform::Dictionary& d) { return descriptionWithLocale(d); };
    forms.array = [](const platform::Array& a) { return descriptionWithLocale(a); };
    return platform::description::setForms(std::move(forms));
}

} // namespace Log
