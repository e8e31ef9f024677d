/*
 * Turns attributed text into positioned lines and answers questions about caret positions. The
 * constructor measures each code point into a Glyph, feeds words, spaces and wide characters to a
 * LineBuilder that breaks them into lines, then cuts the list to maxLines and sets x and y.
 * closestPosition and pointForPosition only read the finished lines and their stops. Positions are
 * UTF-16 indexes throughout.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Slack for rounding: widths are sums of doubles, so a line that fits exactly could otherwise come
// out a hair too wide and break.
constexpr double kEpsilon = 1e-9;

struct Glyph {
    std::size_t position;
    std::size_t length;
    char32_t c;
    double advance;
    double lineHeight;
    double lineSpacing;
};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Collects one line at a time: start(), any number of add(), then finish(), which copies the line
// out. spacings_ gains one entry per finished line, so its indexes match those of out_.
class LineBuilder {
public:
    LineBuilder(std::vector<TextLayout::Line>& out, double emptyHeight)
        : out_(out), emptyHeight_(emptyHeight) {}

    void start(std::size_t position) {
        line_ = TextLayout::Line{};
        line_.start = line_.end = position;
        // Each line gets a stop at x = 0, so even an empty line has a place for the caret.
        line_.stops.push_back({position, 0});
        width_ = 0;
        spacing_ = 0;
        hasGlyphs_ = false;
    }
    bool hasGlyphs() const { return hasGlyphs_; }
    double width() const { return width_; }
    void add(const Glyph& g) {
        if (!hasGlyphs_)
            spacing_ = g.lineSpacing;
        hasGlyphs_ = true;
        width_ += g.advance;
        // Only a character that is not a space moves the line's width. At 5 points each, "ab " has
        // width_ 15 but a line width of 10, while the stops still reach 15.
        if (!isSpace(g.c))
            line_.width = width_;
        line_.height = std::max(line_.height, g.lineHeight);
        line_.end = g.position + g.length;
        line_.stops.push_back({line_.end, width_});
    }
    void finish(double fallbackSpacing) {
        // An empty line has no glyph to take its height or spacing from, so it uses the font at
        // the start of the text and the caller's spacing.
        if (!hasGlyphs_) {
            line_.height = emptyHeight_;
            spacing_ = fallbackSpacing;
        }
        spacings_.push_back(spacing_);
        out_.push_back(line_);
    }
    const std::vector<double>& spacings() const { return spacings_; }

private:
    std::vector<TextLayout::Line>& out_;
    std::vector<double> spacings_;
    double emptyHeight_;
    TextLayout::Line line_;
    double width_ = 0;
    double spacing_ = 0;
    bool hasGlyphs_ = false;
};

} // namespace

TextLayout::TextLayout(const AttributedText& text, const Font& defaultFont, double width,
                       TextAlignment alignment, int maxLines) {
    const std::u16string& units = text.units();
    if (units.empty())
        return;

    std::vector<Glyph> glyphs;
    // A surrogate pair becomes one glyph of length 2, so no line break or stop falls inside it.
    for (std::size_t i = 0; i < units.size();) {
        std::size_t length = 1;
        const char32_t c = codePointAt(units, i, length);
        const TextAttributes a = text.attributesAt(i);
        const Font font = a.font.value_or(defaultFont);
        const double spacing = a.paragraphStyle ? a.paragraphStyle->lineSpacing : 0;
        glyphs.push_back(
            {i, length, c, TextMetrics::advance(c, font), TextMetrics::lineHeight(font), spacing});
        i += length;
    }

    LineBuilder builder(lines_, TextMetrics::lineHeight(text.attributesAt(0).font.value_or(defaultFont)));
    const bool bounded = std::isfinite(width);
    std::size_t g = 0;
    double lastSpacing = glyphs.front().lineSpacing;
    builder.start(0);
    // The loop runs one step past the last glyph to finish the last line. Text that ends in a line
    // break therefore gets an empty line after it: "a\n" makes two lines.
    while (g <= glyphs.size()) {
        if (g == glyphs.size() || glyphs[g].c == U'\n') {
            builder.finish(lastSpacing);
            if (g == glyphs.size())
                break;
            lastSpacing = glyphs[g].lineSpacing;
            builder.start(glyphs[g].position + glyphs[g].length);
            ++g;
            continue;
        }
        // One segment: a space, a wide character, or a run of other characters (a word).
        std::size_t end = g + 1;
        if (!isSpace(glyphs[g].c) && !TextMetrics::isWide(glyphs[g].c))
            while (end < glyphs.size() && glyphs[end].c != U'\n' && !isSpace(glyphs[end].c) &&
                   !TextMetrics::isWide(glyphs[end].c))
                ++end;
        double segmentWidth = 0;
        for (std::size_t k = g; k < end; ++k)
            segmentWidth += glyphs[k].advance;

        // Spaces are added without a width check, so they hang past the edge instead of starting a
        // new line.
        if (isSpace(glyphs[g].c) || !bounded) {
            for (std::size_t k = g; k < end; ++k)
                builder.add(glyphs[k]);
        } else {
            // With width 30 and 5 points a character, "abc defg" holds 20 after the space; the
            // word needs 20 more, so it starts a new line at position 4.
            if (builder.hasGlyphs() && builder.width() + segmentWidth > width + kEpsilon) {
                builder.finish(lastSpacing);
                builder.start(glyphs[g].position);
            }
            for (std::size_t k = g; k < end; ++k) {
                // Splits a word that is too wide even for a line of its own. The first glyph of a
                // line is added whatever its width, so a very small width still gives one glyph
                // per line and the loop moves on.
                if (builder.hasGlyphs() && builder.width() + glyphs[k].advance > width + kEpsilon) {
                    builder.finish(lastSpacing);
                    builder.start(glyphs[k].position);
                }
                builder.add(glyphs[k]);
            }
        }
        g = end;
    }

    // Lines are cut before the widest is looked up, so dropped lines count for neither the used
    // size nor the alignment.
    if (maxLines > 0 && lines_.size() > static_cast<std::size_t>(maxLines))
        lines_.resize(static_cast<std::size_t>(maxLines));

    double widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, line.width);
    // An infinite width can't be used to align, so lines are then aligned within the widest one.
    const double container = bounded ? width : widest;
    const auto& spacings = builder.spacings();
    double y = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        // The gap below a line is that line's own spacing; none follows the last line.
        if (i > 0)
            y += spacings[i - 1];
        line.y = y;
        y += line.height;
        if (alignment == TextAlignment::Center)
            line.x = (container - line.width) / 2;
        else if (alignment == TextAlignment::Right)
            line.x = container - line.width;
    }
    used_ = {widest, y};
}

std::size_t TextLayout::closestPosition(Point p) const {
    if (lines_.empty())
        return 0;
    // A point below the text falls to the last line; one above it matches the first.
    const Line* line = &lines_.back();
    for (const Line& candidate : lines_)
        if (p.y < candidate.y + candidate.height) {
            line = &candidate;
            break;
        }
    const double x = p.x - line->x;
    const Stop* best = &line->stops.front();
    // On a tie the earlier boundary wins: with stops at 0 and 5, x = 2.5 gives the first.
    for (const Stop& stop : line->stops)
        if (std::abs(stop.x - x) < std::abs(best->x - x))
            best = &stop;
    return best->position;
}

Point TextLayout::pointForPosition(std::size_t position) const {
    // At a wrapped line break the same position ends one line and starts the next; the earlier
    // line wins. A position inside a surrogate pair moves on to the next stop.
    for (const Line& line : lines_)
        if (position >= line.start && position <= line.end)
            for (const Stop& stop : line.stops)
                if (stop.position >= position)
                    return {line.x + stop.x, line.y};
    if (lines_.empty())
        return {};
    // Positions past the end, or in lines cut by maxLines, land at the end of the last line.
    const Line& last = lines_.back();
    return {last.x + last.stops.back().x, last.y};
}

} // namespace platform
