#pragma once
// Which real font draws the layer's fonts. Every font of the layer (the system family and named
// families alike) is drawn in one CJK-capable family, chosen once by name from what fontconfig
// knows: "WenQuanYi Micro Hei" (Debian's fonts-wqy-microhei, which scripts/bootstrap installs),
// else "Noto Sans CJK SC" (fonts-noto-cjk), else the generic "Sans" with one log line.
// Sizes are absolute, in points (one point is one unit of the drawing), so the real glyphs have
// the size the metrics model measures with.

#include "platform/gfx/Font.h"

#include <pango/pango.h>

#include <string>

namespace platform {

class FontBook {
public:
    static constexpr const char* kPreferredFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};
    static constexpr const char* kFallbackFamily = "Sans";

    // The family in use (looked up on first use).
    static const std::string& family();
    // A new description for the font; the caller frees it (pango_font_description_free).
    static PangoFontDescription* describe(const Font& font);
};

} // namespace platform
