#pragma once
// The published text-metrics model. Every size the layer measures (labels, buttons, text views,
// size-to-fit) comes from these formulas, and tests may call them directly:
//
//   advance(c)  = 1.0 x size for wide characters (CJK, Hangul, kana, full-width forms, emoji),
//                 0.5 x size for every other character, 0 for line breaks;
//                 bold fonts are 10% wider (x 1.1).
//   lineHeight  = 1.2 x size.
//   A text's size: lines break at "\n" and, when a width is given, greedily (words move to the
//   next line whole; a word wider than the width breaks between characters; wide characters may
//   break anywhere; spaces at a line end hang and are not counted). Width = the widest line,
//   height = sum of line heights + line spacing between lines. The empty text measures 0 x 0.

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <string_view>

namespace platform {

class TextMetrics {
public:
    static constexpr double kNarrowAdvance = 0.5;
    static constexpr double kWideAdvance = 1.0;
    static constexpr double kBoldFactor = 1.1;
    static constexpr double kLineHeightFactor = 1.2;

    static bool isWide(char32_t c);
    static double advance(char32_t c, const Font& font);
    static double lineHeight(const Font& font) { return kLineHeightFactor * font.size(); }

    // The size of a UTF-8 text in one font, wrapped at maxWidth (kUnbounded: only "\n" breaks).
    static Size measure(std::string_view text, const Font& font, double maxWidth = kUnbounded,
                        double lineSpacing = 0);
    // The width of one line of text, without any breaking.
    static double width(std::string_view text, const Font& font);
    static double heightForWidth(std::string_view text, const Font& font, double width,
                                 double lineSpacing = 0) {
        return measure(text, font, width, lineSpacing).height;
    }
};

} // namespace platform
