#include "sdk/core/GzipCodec.h"

#include <zlib.h>

#include <algorithm>

namespace GzipCodec {

namespace {

// One deflate and one inflate stream per thread, reset before each use: a request no longer
// allocates and frees zlib's state (a quarter of a megabyte for deflate) every time.
class DeflateStream {
public:
    DeflateStream() {
        ready_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~DeflateStream() {
        if (ready_)
            deflateEnd(&stream_);
    }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // The stream ready for a new input, or nothing when zlib could not set it up.
    z_stream* reset() { return ready_ && deflateReset(&stream_) == Z_OK ? &stream_ : nullptr; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

class InflateStream {
public:
    InflateStream() { ready_ = inflateInit2(&stream_, 47) == Z_OK; }
    ~InflateStream() {
        if (ready_)
            inflateEnd(&stream_);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream* reset() { return ready_ && inflateReset(&stream_) == Z_OK ? &stream_ : nullptr; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace

std::optional<platform::Bytes> compress(std::span<const std::uint8_t> bytes) {
    thread_local DeflateStream deflater;
    z_stream* stream = deflater.reset();
    if (!stream)
        return std::nullopt;
    platform::Bytes out(deflateBound(stream, static_cast<uLong>(bytes.size())));
    stream->next_in = const_cast<Bytef*>(bytes.data());
    stream->avail_in = static_cast<uInt>(bytes.size());
    stream->next_out = out.data();
    stream->avail_out = static_cast<uInt>(out.size());
    int status = deflate(stream, Z_FINISH);
    std::size_t written = stream->total_out;
    // Nothing of this input may stay reachable from the stream until the next call.
    stream->next_in = nullptr;
    stream->next_out = nullptr;
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<platform::Bytes> inflate(std::span<const std::uint8_t> bytes, std::size_t cap) {
    if (bytes.empty())
        return platform::Bytes{};
    thread_local InflateStream inflater;
    z_stream* stream = inflater.reset();
    if (!stream)
        return std::nullopt;
    stream->next_in = const_cast<Bytef*>(bytes.data());
    stream->avail_in = static_cast<uInt>(bytes.size());

    platform::Bytes out;
    std::size_t chunk = std::min<std::size_t>(std::max<std::size_t>(bytes.size() * 8, 4096), cap + 1);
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
        stream->next_out = out.data() + used;
        stream->avail_out = static_cast<uInt>(grow);
        int status = ::inflate(stream, Z_SYNC_FLUSH);
        out.resize(stream->total_out);
        if (status == Z_STREAM_END) {
            ended = true;
        } else if (status != Z_OK) {
            break; // a data error, or Z_BUF_ERROR: the input ended before the stream did
        }
        chunk = std::min(chunk * 2, std::size_t{1024} * 1024);
    }
    stream->next_in = nullptr;
    stream->next_out = nullptr;
    if (!ended || out.size() > cap)
        return std::nullopt;
    return out;
}

} // namespace GzipCodec
