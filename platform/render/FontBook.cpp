/*
 * Picks one installed family by name and builds Pango descriptions from it, taking only weight and
 * size from the given font.
 */
#include "platform/render/FontBook.h"

#include "platform/foundation/Log.h"

#include <pango/pangocairo.h>

#include <set>

namespace platform {

namespace {

std::string lookUpFamily() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    std::set<std::string> known;
    for (int i = 0; i < count; ++i)
        known.insert(pango_font_family_get_name(families[i]));
    // Frees only the array; the families belong to the font map.
    g_free(families);
    for (const char* name : FontBook::kPreferredFamilies)
        if (known.count(name) != 0)
            return name;
    log::write("render: no CJK font found (install fonts-wqy-microhei); Chinese text draws as boxes");
    return FontBook::kFallbackFamily;
}

} // namespace

const std::string& FontBook::family() {
    // The lookup and its log line happen once per process, so fonts installed later are not
    // noticed.
    static const std::string chosen = lookUpFamily();
    return chosen;
}

PangoFontDescription* FontBook::describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family().c_str());
    pango_font_description_set_weight(d, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    const double size = font.size() > 0 ? font.size() : Font::kDefaultSize;
    // An absolute size is not scaled by the screen's resolution. Pango counts in 1/1024 units, so
    // 17 becomes 17408.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

} // namespace platform
