#pragma once
// Lays out attributed text in lines with the metrics model of TextMetrics.h: the one layout that
// measuring, text views' content sizes and "closest position to a point" share.

#include "platform/gfx/AttributedText.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <vector>

namespace platform {

class TextLayout {
public:
    // Characters without a font attribute use defaultFont. maxLines 0 means any number of lines.
    TextLayout(const AttributedText& text, const Font& defaultFont, double width = kUnbounded,
               TextAlignment alignment = TextAlignment::Natural, int maxLines = 0);

    struct Stop {
        std::size_t position; // UTF-16 index of a character boundary
        double x;             // from the line's start
    };
    struct Line {
        std::size_t start = 0; // UTF-16 range of the line, without its line break
        std::size_t end = 0;
        double x = 0; // where the line starts (alignment)
        double y = 0;
        double width = 0; // hanging spaces at the end not counted
        double height = 0;
        std::vector<Stop> stops;
    };

    const std::vector<Line>& lines() const { return lines_; }
    // The widest line and the total height; 0 x 0 for the empty text.
    Size usedSize() const { return used_; }

    // The character boundary nearest to a point in the layout's coordinates (0 for no text).
    std::size_t closestPosition(Point p) const;
    // The top-left of the caret at a position.
    Point pointForPosition(std::size_t position) const;

private:
    std::vector<Line> lines_;
    Size used_;
};

} // namespace platform
