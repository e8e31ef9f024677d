#pragma once
// The SDK body coder. A request dictionary becomes compact JSON, the JSON Base64 text in lines of
// 64, every character of that text its code plus the key unit of its position (BodyKeyTable),
// the numbers joined by "_" between "x" and "y", and the whole gzip-compressed. Main-transport
// replies are undone the same way (without line breaks in their Base64); second-transport replies
// are plain gzip-compressed JSON. Class methods only; no state.
//
// Only JSON writing and reading errors are logged. Request and reply bodies are never logged:
// they carry passwords.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

class DecodeGzipBase64 {
public:
    DecodeGzipBase64() = delete;

    // The coded request body, or nothing when JSON writing failed (logged).
    static std::optional<platform::Bytes> codingJSON(const platform::Dictionary& dictionary);
    // The object or list of a main-transport reply, or nothing.
    static std::optional<platform::Value> decodingJSON(const platform::Bytes& body);
    // The object or list of a second-transport reply, or nothing.
    static std::optional<platform::Value> dmn_decodingJSON(const platform::Bytes& body);

    // The characters of a text, each as a text of its own (a character is one code point).
    static std::vector<std::string> getArrayFromStr(const std::string& text);
    // The 64-entry key table, built anew on each call.
    static std::vector<std::string> getArray();
};
