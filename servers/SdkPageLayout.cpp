/*
 * Builds complete HTML pages as strings, with the stylesheet inlined so that a page needs no
 * second request for its look. Callers first make fragments with card() and row(), join them into
 * a body, and hand that to pageReply(), which wraps it through page() and turns it into an HTTP
 * reply. errorPage() takes the same path with a fixed body. Nothing here escapes its arguments or
 * keeps state, so text from outside has to be escaped before it enters a fragment.
 */
#include "servers/SdkPageLayout.h"

namespace servers::pagelayout {

namespace {

// The raw string ends only at its own css delimiter, so quotes and brackets in the rules need no
// escapes. Colours that depend on the accent hang on an .orange or .green ancestor, the class
// page() puts on the body; a new accent needs its own set of these rules. The header's 48px bottom
// padding and main's -32px top margin belong together: the first card slides 32px over the header
// and 16px stay clear below the caption.
constexpr const char* style = R"css(
*{box-sizing:border-box;margin:0;padding:0}
html{-webkit-text-size-adjust:100%}
body{font-family:"PingFang SC","Noto Sans CJK SC","WenQuanYi Micro Hei","Microsoft YaHei",sans-serif;
 background:#f4f5f7;color:#222;font-size:15px;line-height:1.6;min-height:100vh}
.hero{padding:28px 20px 48px;color:#fff}
.orange .hero{background:linear-gradient(135deg,#ff9a2e,#ff6a3d)}
.green .hero{background:linear-gradient(135deg,#2bd17e,#07a35a)}
.hero h1{font-size:22px;font-weight:600;letter-spacing:1px}
.hero p{font-size:13px;opacity:.9;margin-top:4px}
main{padding:0 16px 32px;margin-top:-32px}
.card{background:#fff;border-radius:12px;box-shadow:0 2px 10px rgba(0,0,0,.06);padding:16px;margin-bottom:16px}
.card h2{font-size:16px;font-weight:600;margin-bottom:8px;display:flex;align-items:center}
.card h2:before{content:"";display:inline-block;width:4px;height:16px;border-radius:2px;margin-right:8px}
.orange .card h2:before{background:#ff7a2f}
.green .card h2:before{background:#07c160}
.row{display:flex;justify-content:space-between;align-items:center;padding:10px 0;border-bottom:1px solid #f0f0f0}
.row:last-child{border-bottom:none}
.row .label{color:#888}
.row .value{font-weight:500;text-align:right;max-width:65%;word-break:break-all}
.button{display:block;width:100%;border:none;border-radius:22px;height:44px;line-height:44px;text-align:center;
 font-size:16px;font-weight:600;color:#fff;text-decoration:none;margin-top:8px;font-family:inherit}
.orange .button{background:linear-gradient(90deg,#ff9a2e,#ff6a3d)}
.green .button{background:#07c160}
.button.secondary{background:#fff !important;color:#ff6a3d;border:1px solid #ff6a3d}
.button.disabled{background:#d8d8d8 !important;color:#fff}
.amount{font-size:36px;font-weight:700;text-align:center;margin:8px 0}
.amount small{font-size:18px;margin-right:2px}
.muted{color:#999;font-size:13px}
.center{text-align:center}
.badge{display:inline-block;font-size:12px;border-radius:10px;padding:0 8px;line-height:20px;margin-left:6px}
.badge.ok{background:#e7f8ef;color:#07a35a}
.badge.warn{background:#fff1e6;color:#ff6a3d}
.profile{display:flex;align-items:center}
.avatar{width:56px;height:56px;border-radius:28px;background:linear-gradient(135deg,#ffb35c,#ff6a3d);color:#fff;
 font-size:24px;font-weight:600;display:flex;align-items:center;justify-content:center;margin-right:14px;flex:none}
.profile .name{font-size:18px;font-weight:600;word-break:break-all}
.stats{display:flex}
.stats div{flex:1;text-align:center}
.stats b{display:block;font-size:20px;color:#ff6a3d}
.stats span{font-size:13px;color:#888}
.item{display:flex;align-items:center;padding:12px 0;border-bottom:1px solid #f0f0f0}
.item:last-child{border-bottom:none}
.icon{width:40px;height:40px;border-radius:10px;display:flex;align-items:center;justify-content:center;
 color:#fff;font-weight:700;margin-right:12px;flex:none}
.item .text{flex:1;min-width:0}
.item .text b{display:block;font-weight:600}
.item .text span{color:#999;font-size:13px}
.tag{font-size:12px;color:#fff;background:#ffb35c;border-radius:12px;padding:2px 10px;flex:none}
.tag.off{background:#ccc}
.prose p{margin-bottom:10px;color:#444;text-align:justify}
.prose h3{font-size:15px;margin:14px 0 6px}
.steps{counter-reset:step}
.steps li{list-style:none;position:relative;padding-left:32px;margin-bottom:12px;color:#444}
.steps li:before{counter-increment:step;content:counter(step);position:absolute;left:0;top:1px;width:22px;height:22px;
 border-radius:11px;background:#ff7a2f;color:#fff;font-size:12px;text-align:center;line-height:22px}
.mark{width:64px;height:64px;border-radius:32px;margin:8px auto 12px;display:flex;align-items:center;
 justify-content:center;color:#fff;font-size:34px;font-weight:700}
.mark.bad{background:#ff5a4e}
.mark.good{background:#07c160}
.code{font-size:13px;font-family:Menlo,"DejaVu Sans Mono",monospace}
.empty{padding:24px 0;text-align:center;color:#aaa}
)css";

} // namespace

// The title goes in twice, as the document title and as the header's caption, and like the
// subtitle and body it is inserted as it stands. An empty subtitle leaves out its paragraph
// altogether.
std::string page(const std::string& title, const std::string& subtitle, const std::string& body,
                 Accent accent) {
    // The viewport is pinned to 375 points to match the layout. The telephone=no hint keeps a web
    // view from turning long digit runs, such as order numbers, into call links; explicit tel:
    // links still work.
    return std::string(
               "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=375, initial-scale=1, maximum-scale=1, "
               "user-scalable=no\"><meta name=\"format-detection\" content=\"telephone=no\"><title>") +
           title + "</title><style>" + style + "</style></head><body class=\"" +
           (accent == Accent::Green ? "green" : "orange") + "\"><header class=\"hero\"><h1>" + title +
           "</h1>" + (subtitle.empty() ? "" : "<p>" + subtitle + "</p>") + "</header><main>" + body +
           "</main></body></html>\n";
}

// Marks each page no-store, because balances, order states and sign-in refusals change between two
// visits and a cached copy would show the old state.
HttpReply pageReply(int status, const std::string& title, const std::string& subtitle,
                    const std::string& body, Accent accent) {
    return HttpReply::html(status, page(title, subtitle, body, accent))
        .withHeader("Cache-Control", "no-store");
}

// Goes through pageReply() so that refusals are not cached either, and keeps the default orange
// accent whichever page was asked for.
HttpReply errorPage(int status, const std::string& title, const std::string& headline,
                    const std::string& reason) {
    return pageReply(status, title, "",
                     card("", "<div class=\"mark bad\">!</div><p class=\"center\"><b>" + headline +
                                  "</b></p><p class=\"center muted\">" + reason + "</p>"));
}

// An empty heading drops the h2 too; otherwise its coloured bar, drawn by the h2:before rule,
// would stand there without text.
std::string card(const std::string& heading, const std::string& inner) {
    return "<section class=\"card\">" + (heading.empty() ? "" : "<h2>" + heading + "</h2>") + inner +
           "</section>";
}

// The value may hold markup, such as the code span around an order number, which is why escaping
// is left to the caller.
std::string row(const std::string& label, const std::string& value) {
    return "<div class=\"row\"><span class=\"label\">" + label + "</span><span class=\"value\">" + value +
           "</span></div>";
}

} // namespace servers::pagelayout
