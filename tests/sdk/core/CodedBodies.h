#pragma once
// Test helpers that speak the server's side of the body coding, written apart from the coder
// under test: reply bodies built by hand and request bodies read back by hand.

#include "sdk/core/BodyKeyTable.h"
#include "sdk/core/GzipCodec.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

#include <optional>
#include <string>

namespace codedbodies {

inline platform::Bytes gzipText(std::string_view text) {
    return GzipCodec::compress(platform::Bytes(text.begin(), text.end())).value_or(platform::Bytes{});
}

// The main transport's reply: Base64 in one line, numbers, wrapping, gzip.
inline platform::Bytes codedReply(const platform::Value& reply) {
    std::string base64 = platform::base64::encode(*platform::json::write(reply));
    std::string text = "x";
    for (std::size_t i = 0; i < base64.size(); ++i)
        text +=
            (i ? "_" : "") + std::to_string(static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i));
    return gzipText(text + "y");
}

inline platform::Bytes gzipJson(const platform::Value& reply) {
    return gzipText(*platform::json::write(reply));
}

// The dictionary of a coded request body, or nothing.
inline std::optional<platform::Value> decodeRequest(const platform::Bytes& body) {
    auto inflated = GzipCodec::inflate(body);
    if (!inflated || inflated->size() < 2)
        return std::nullopt;
    std::string text(inflated->begin() + 1, inflated->end() - 1);
    std::string base64;
    std::size_t position = 0, start = 0;
    for (;;) {
        std::size_t end = text.find('_', start);
        int code = std::stoi(text.substr(start, end - start)) - BodyKeyTable::unitAt(position++);
        if (code != '\r' && code != '\n')
            base64 += static_cast<char>(code);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    auto json = platform::base64::decode(base64);
    if (!json)
        return std::nullopt;
    return platform::json::read(std::string(json->begin(), json->end()));
}

// The fields of a form body (the HTTP client's requests): "a=1&b=x+y%26z", a field without "="
// has the empty value.
inline platform::Value formFields(const std::string& body) {
    platform::Dictionary fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = body.find('&', start);
        const std::string pair =
            body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            fields[platform::text::formDecode(pair.substr(0, eq))] =
                platform::text::formDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return fields;
}

} // namespace codedbodies
