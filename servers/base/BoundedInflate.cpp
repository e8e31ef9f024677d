/*
 * Inflates in 16 KiB chunks and checks the running total before each append, so the result stays
 * within maxBytes; exactly maxBytes is still accepted.
 */
#include "servers/base/BoundedInflate.h"

#include <zlib.h>

namespace servers {

InflateResult inflateBounded(std::string_view compressed, std::size_t maxBytes) {
    InflateResult result;
    // Zeroed so that zlib uses its default allocator.
    z_stream stream{};
    // 15 + 32: zlib or gzip, detected from the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return result;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        // Truncated input can end here too, as Z_BUF_ERROR once no progress is possible.
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (result.bytes.size() + produced > maxBytes) {
            inflateEnd(&stream);
            return {InflateOutcome::TooLarge, {}};
        }
        result.bytes.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0)
            break; // the stream ends before its end marker
    }
    inflateEnd(&stream);
    // Bytes left after the end marker, such as a second gzip member, make the whole input Corrupt.
    if (rc != Z_STREAM_END || stream.avail_in != 0)
        return {InflateOutcome::Corrupt, {}};
    result.outcome = InflateOutcome::Inflated;
    return result;
}

} // namespace servers
