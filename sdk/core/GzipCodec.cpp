#include "sdk/core/GzipCodec.h"

#include <zlib.h>

#include <algorithm>

namespace GzipCodec {

std::optional<platform::Bytes> compress(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    platform::Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<platform::Bytes> inflate(std::span<const std::uint8_t> bytes, std::size_t cap) {
    if (bytes.empty())
        return platform::Bytes{};
    z_stream stream{};
    if (inflateInit2(&stream, 47) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());

    platform::Bytes out;
    std::size_t chunk = std::min<std::size_t>(std::max<std::size_t>(bytes.size() * 2, 1024), cap + 1);
    bool ended = false;
    while (!ended) {
        if (out.size() > cap)
            break;
        std::size_t used = out.size();
        // One byte beyond the cap is room enough to tell that the stream is too large.
        std::size_t grow = std::min(chunk, cap + 1 - used);
        if (grow == 0)
            break;
        out.resize(used + grow);
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(grow);
        int status = ::inflate(&stream, Z_SYNC_FLUSH);
        out.resize(stream.total_out);
        if (status == Z_STREAM_END) {
            ended = true;
        } else if (status != Z_OK) {
            break; // a data error, or Z_BUF_ERROR: the input ended before the stream did
        }
        chunk = std::min(chunk * 2, std::size_t{1024} * 1024);
    }
    inflateEnd(&stream);
    if (!ended || out.size() > cap)
        return std::nullopt;
    return out;
}

} // namespace GzipCodec
