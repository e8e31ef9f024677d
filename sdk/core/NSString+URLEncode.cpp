#include "sdk/core/NSString+URLEncode.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/Text.h"
#include "sdk/core/ShareVale.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace URLEncode {

namespace {

const char* const kNull = "(null)";

std::string orNull(const std::optional<std::string>& value) {
    return value ? *value : kNull;
}

// "%.0f" of the time: whole seconds, rounded, no decimal point.
std::string wholeText(double value, const char* format) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::optional<std::string> resourceBundlePath() {
    auto path = platform::Bundle::main()->pathForResource(kResourceBundleName, "bundle");
    if (path && path->empty())
        return std::nullopt;
    return path;
}

// ASCII letters, digits and the `kept` characters stay; every other byte becomes "%XX".
std::string escapeAllBut(std::string_view text, std::string_view kept) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b < 0x80 && std::isalnum(b) != 0) || kept.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
    }
    return out;
}

// Used only when the GB 18030 converter is missing: the encoder's rule (letters, digits, "-._")
// over the UTF-8 bytes, which agrees with GB 18030 for every ASCII character.
std::string escapeUtf8(std::string_view text) {
    return escapeAllBut(text, "-._");
}

// A value of the signed query: every byte but ASCII letters, digits and "-_.!~*'()" becomes
// "%XX" of its UTF-8 bytes, so a value holding "&", "=", "#", "+" or "%" stays one value. The
// server decodes the query before it checks the signature.
std::string queryValue(std::string_view value) {
    return escapeAllBut(value, "-_.!~*'()");
}

} // namespace

std::string md5String(std::string_view text) {
    const auto zero = text.find('\0');
    return platform::md5::hex(zero == std::string_view::npos ? text : text.substr(0, zero));
}

std::string stringFromBytes(const std::uint8_t* bytes, std::size_t length) {
    std::string out;
    out.reserve(length * 2);
    char pair[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(bytes[i]));
        out += pair;
    }
    return out;
}

std::string getWebViewURLArgument() {
    auto vale = ShareVale::sharedInstance();
    const std::string userName = orNull(vale->userName());
    const std::string gameID = orNull(vale->gameID());
    const std::string sid = orNull(vale->sid());
    // One reading of the clock and one rounding, so the signed text and the query agree.
    const std::string loginTime = wholeText(platform::SystemClock::nowSeconds(), "%.0f");
    const std::string signKey = orNull(platform::Settings::text(kUserCentreSignKeySetting));

    const std::string sign =
        md5String("username=" + userName + "&appkey=" + signKey + "&logintime=" + loginTime);
    // Signed over the plain values; escaped only in the address.
    return "?gid=" + queryValue(gameID) + "&gameid=" + queryValue(gameID) + "&sid=" + queryValue(sid) +
           "&username=" + queryValue(userName) + "&logintime=" + loginTime + "&sign=" + sign;
}

std::string getOrderNumber() {
    const std::string milliseconds = wholeText(platform::SystemClock::nowSeconds() * 1000.0, "%.f");
    const auto random = static_cast<std::uint32_t>(platform::RandomSource::uniform(0, 0xFFFFFFFFLL));
    const std::uint32_t sum = random + 1000U; // wraps modulo 2^32 on purpose
    return milliseconds + std::to_string(sum % 10000U);
}

std::string getImagePath(const std::string& imageName) {
    if (resourceBundlePath())
        return std::string(kResourceBundleName) + ".bundle/" + imageName;
    return imageName;
}

std::string getBundlePath() {
    if (auto path = resourceBundlePath())
        return *path;
    return platform::Bundle::main()->path();
}

std::string URLEncodedString(std::string_view text) {
    if (auto escaped = platform::text::percentEscapeGb18030(text))
        return *escaped;
    platform::log::write("URLEncode: no GB 18030 converter; escaping the UTF-8 bytes instead");
    return escapeUtf8(text);
}

bool isEmptyOrWhitespace(std::string_view text) {
    return text.empty() || trimmedWhitespaceString(text).empty();
}

std::string trimmedWhitespaceString(std::string_view text) {
    return platform::text::trimWhitespace(text);
}

std::string trimmedWhitespaceAndNewlineString(std::string_view text) {
    return platform::text::trimWhitespaceAndNewlines(text);
}

bool isTelephone(std::string_view text) {
    static const char* const patterns[] = {
        R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)",          // mobile
        R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)", // mobile, first operator
        R"(^1(3[0-2]|5[256]|8[56])\d{8}$)",                // mobile, second operator
        R"(^1((33|53|8[09])[0-9]|349)\d{7}$)",             // mobile, third operator
        R"(^0(10|2[0-5789]|\d{3})\d{7,8}$)",               // landline with area code
    };
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [text](const char* pattern) { return platform::text::matchesWhole(text, pattern); });
}

bool isEmail(std::string_view text) {
    static const char* const pattern =
        R"((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*"))"
        R"(@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)"
        R"(|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3})"
        R"((?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)"
        R"(|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))";
    std::string lower(text);
    // Only ASCII letters can match the pattern's letters, so ASCII lower-casing is enough.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return platform::text::matchesWhole(lower, pattern);
}

bool isWeakPswd(std::string_view text) {
    return platform::text::matchesWhole(text, R"(^(?=.*\d.*)(?=.*[a-zA-Z].*).{6,20}$)");
}

bool isSignWithUserName(std::string_view signature, const std::optional<std::string>& userName,
                        const std::optional<std::string>& appkey,
                        const std::optional<std::string>& sinceTime) {
    return signature == md5String("username=" + orNull(userName) + "&appkey=" + orNull(appkey) +
                                  "&logintime=" + orNull(sinceTime));
}

} // namespace URLEncode
