#pragma once
// The edge where libcurl's result codes become the URL-loading codes the rest of the system uses.

#include <cstdint>
#include <string>

namespace platform::net {

struct MappedCurlError {
    std::int64_t code;
    std::string description;
};

// curlCode is a CURLcode; osErrno is CURLINFO_OS_ERRNO of the failed transfer (0 when unknown).
MappedCurlError mapCurlError(int curlCode, long osErrno);

} // namespace platform::net
