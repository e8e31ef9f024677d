#pragma once
// What a scripted network was sent: form bodies decoded, requests counted by path.

#include "platform/foundation/Text.h"
#include "platform/testkit/net/NetworkScript.h"

#include <cstddef>
#include <map>
#include <string>

namespace stage {

// The fields of a form body, decoded.
inline std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        const auto end = body.find('&', start);
        const std::string pair =
            body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto eq = pair.find('=');
        if (!pair.empty())
            fields[platform::text::formDecode(pair.substr(0, eq))] =
                eq == std::string::npos ? "" : platform::text::formDecode(pair.substr(eq + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return fields;
}

// How many requests went to a URL ending in `path`.
inline std::size_t sentTo(const platform::testkit::NetworkScript& net, const std::string& path) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < net.count(); ++i)
        if (net.request(i).url().ends_with(path))
            ++n;
    return n;
}

// The form fields of the latest request to a URL ending in `path`; none when there was none.
inline std::map<std::string, std::string> sentFields(const platform::testkit::NetworkScript& net,
                                                     const std::string& path) {
    for (std::size_t i = net.count(); i-- > 0;)
        if (net.request(i).url().ends_with(path))
            return formFields(net.bodyText(i));
    return {};
}

} // namespace stage
