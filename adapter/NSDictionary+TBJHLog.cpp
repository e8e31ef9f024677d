/*
 * Writes dictionaries and lists as log text, one member per line, and registers both writers as
 * the process's forms. Each member goes back through describe, so once installForms has run,
 * nested values come round to these same functions.
 */
#include "adapter/NSDictionary+TBJHLog.h"

namespace TBJHLog {

std::string descriptionWithLocale(const platform::Dictionary& dictionary) {
    std::string text = "{\n";
    for (const auto& [key, value] : dictionary)
        text += "\t" + key + " = " + platform::description::describe(value) + ";\n";
    text += "}\n";
    return text;
}

std::string descriptionWithLocale(const platform::Array& array) {
    std::string text = "(\n";
    for (const auto& element : array)
        text += "\t" + platform::description::describe(element) + ",\n";
    // An empty list gives "(" and ")" on two lines.
    text += ")";
    return text;
}

platform::description::Forms installForms() {
    platform::description::Forms forms;
    forms.object = [](const platform::Dictionary& d) { return descriptionWithLocale(d); };
    forms.array = [](const platform::Array& a) { return descriptionWithLocale(a); };
    return platform::description::setForms(std::move(forms));
}

} // namespace TBJHLog
