/*
 * Builds the signs by joining the request's texts in a fixed order, adding the signing key and
 * hashing the result. The order is part of the sign: moving one part changes the digest. The
 * caller supplies the random text, which has to be the same one the request sends.
 */
#include "adapter/AggregationSign.h"

#include "adapter/AggregationServer.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/RandomSource.h"

#include <cstdint>

std::string AggregationSign::TBJHMD5WithNSString(std::string_view text) {
    return platform::md5::hex(text);
}

std::string AggregationSign::TBJHMD5GetRandomStr() {
    const auto r = static_cast<std::uint32_t>(platform::RandomSource::uniform(0, UINT32_MAX));
    // The remainder lies in 0 to 89999, so r = 0 gives "10000", r = 89999 gives "99999", and the
    // largest r, 4294967295, leaves 77295 and gives "87295".
    return std::to_string(r % 90000 + 10000);
}

std::string AggregationSign::roleSign(std::string_view superUserId, std::string_view gameId,
                                      std::string_view serviceId, std::string_view random) {
    std::string joined;
    for (std::string_view part : {superUserId, gameId, serviceId, random})
        joined += part;
    joined += AggregationServer::signingKey();
    return TBJHMD5WithNSString(joined);
}

std::string AggregationSign::orderSign(std::string_view superUserId, std::string_view platformId,
                                       std::string_view gameOrderSn, std::string_view gameId,
                                       std::string_view random) {
    std::string joined;
    for (std::string_view part : {superUserId, platformId, gameOrderSn, gameId, random})
        joined += part;
    joined += AggregationServer::signingKey();
    return TBJHMD5WithNSString(joined);
}
