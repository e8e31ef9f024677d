/*
 * Makes a font from a family name, reading the weight from the name's ending.
 */
#include "platform/gfx/Font.h"

namespace platform {

Font Font::named(const std::string& family, double size) {
    const std::string boldSuffix = "-Bold";
    // "-Bold" alone is not bold, since a family must precede it; the family keeps the suffix.
    const bool bold = family.size() > boldSuffix.size() &&
                      family.compare(family.size() - boldSuffix.size(), boldSuffix.size(), boldSuffix) == 0;
    return Font(family, size, bold);
}

} // namespace platform
