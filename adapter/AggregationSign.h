#pragma once
// The signs of the role and order requests and their random texts. A sign is the MD5 digest (32
// lower-case hex digits) of the UTF-8 bytes of its texts joined without separators, the signing
// key (setting AggregationSignKey) last:
//
//   role sign    super_user_id, game_id, service_id, random, key
//   order sign   super_user_id, platform_id, game_order_sn, game_id, random, key
//
// The texts are the fields as sent; the random text is the request's own. Signs and the key are
// secrets: never log them unmasked.

#include <string>
#include <string_view>

class AggregationSign {
public:
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string TBJHMD5WithNSString(std::string_view text);
    // A uniformly random unsigned 32-bit number r gives the decimal text of (r mod 90000) + 10000:
    // always five digits, 10000 to 99999. Drawn from platform::RandomSource.
    static std::string TBJHMD5GetRandomStr();

    static std::string roleSign(std::string_view superUserId, std::string_view gameId,
                                std::string_view serviceId, std::string_view random);
    static std::string orderSign(std::string_view superUserId, std::string_view platformId,
                                 std::string_view gameOrderSn, std::string_view gameId,
                                 std::string_view random);
};
