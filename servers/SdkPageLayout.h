#pragma once
// The look of the stand-in SDK server's web pages: one mobile page (375 points wide) with a
// coloured header, cards, rows and clear buttons, in plain HTML and a little CSS. Every text from
// outside must be escaped (servers/base/HtmlText.h) before it is put into a body.

#include "servers/base/HttpReply.h"

#include <string>

namespace servers::pagelayout {

enum class Accent { Orange, Green };

// A whole page: the title (also the header's caption, and what a web view shows as its title),
// an optional line under it, and the body's HTML.
std::string page(const std::string& title, const std::string& subtitle, const std::string& body,
                 Accent accent = Accent::Orange);
HttpReply pageReply(int status, const std::string& title, const std::string& subtitle,
                    const std::string& body, Accent accent = Accent::Orange);
// A page that says why a request was refused: a mark, the headline and the reason.
HttpReply errorPage(int status, const std::string& title, const std::string& headline,
                    const std::string& reason);

// A card with an optional heading.
std::string card(const std::string& heading, const std::string& inner);
// One row of a card: a label on the left, a value on the right (both already HTML).
std::string row(const std::string& label, const std::string& value);

} // namespace servers::pagelayout
