/*
 * Feeds URL texts to Url::parse and compares the pieces that come back: scheme, host, port, path,
 * query and fragment. Accepted texts run through a table that also demands the exact input back
 * from absoluteText. Refused texts run through a list for which parse must give an empty result.
 * The last test takes one query apart into decoded names and values.
 */
#include "platform/foundation/Url.h"

#include <gtest/gtest.h>

using platform::QueryItem;
using platform::Url;

namespace {

TEST(UrlParse, Parts) {
    const struct {
        const char* text;
        const char* scheme;
        const char* host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
    } cases[] = {
        {"https://example.test/login/index", "https", "example.test", std::nullopt, "/login/index",
         std::nullopt},
        {"http://127.0.0.1:8080/a%20b?x=1", "http", "127.0.0.1", 8080, "/a b", "x=1"},
        {"PorvelAliPayScheme778://safepay/?k=v", "PorvelAliPayScheme778", "safepay", std::nullopt, "/",
         "k=v"},
        {"HTTP://Host.Test", "HTTP", "Host.Test", std::nullopt, "", std::nullopt},
        {"http://user:pw@h:1/", "http", "h", 1, "/", std::nullopt},
        {"http://[::1]:9/p", "http", "[::1]", 9, "/p", std::nullopt},
        {"http://h:/p", "http", "h", std::nullopt, "/p", std::nullopt},
        {"http://h?", "http", "h", std::nullopt, "", ""},
        {"mailto:a@b.test", "mailto", "", std::nullopt, "a@b.test", std::nullopt},
        {"(null)", "", "", std::nullopt, "(null)", std::nullopt},
        {"/relative/path?q", "", "", std::nullopt, "/relative/path", "q"},
        {"file:///tmp/x", "file", "", std::nullopt, "/tmp/x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        // The path comes back decoded, "/a%20b" as "/a b", while absoluteText below keeps the
        // escape as written.
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->absoluteText(), c.text);
    }
}

TEST(UrlParse, Fragment) {
    const auto url = Url::parse("http://h/p?q=1#top?x/y");
    ASSERT_TRUE(url);
    // The first '#' ends the query; a '?' or '/' after it belongs to the fragment.
    EXPECT_EQ(url->query(), "q=1");
    EXPECT_EQ(url->fragment(), "top?x/y");
}

TEST(UrlParse, Refusals) {
    const char* refused[] = {
        "",
        "http://h/a b",    // space
        "http://h/中文",   // non-ASCII
        "http://h/\"q\"",  // quote
        "http://h/%zz",    // bad escape
        "http://h/%4",     //
        "http://h:99999/", // port out of range
        "http://h:8a/",    // port not a number
        "http://h/#a#b",   // two fragments
        "http://h/p[1]",   // brackets outside a host
        "http://[::1/",    // unclosed IP literal
        "1http://h/",      // a scheme starts with a letter
        "http://h/\n",     // control
        "http://h/a{b}",   //
    };
    for (const char* text : refused)
        EXPECT_FALSE(Url::parse(text)) << text;
}

TEST(UrlQueryItems, SplitAndDecoded) {
    const auto url = Url::parse("x://h/?a=1&b=&c&&d=x%20y+z&e=1=2&%E4%B8%AD=%E6%96%87");
    ASSERT_TRUE(url);
    // Only the first '=' divides a piece, so "e=1=2" has the value "1=2". The empty piece in "&&"
    // is dropped, "b=" has an empty value where "c" has none, and '+' stays a plus.
    const std::vector<QueryItem> expected = {
        {"a", "1"}, {"b", ""}, {"c", std::nullopt}, {"d", "x y+z"}, {"e", "1=2"}, {"中", "文"},
    };
    EXPECT_EQ(url->queryItems(), expected);
    EXPECT_TRUE(Url::parse("x://h/")->queryItems().empty());
}

} // namespace
