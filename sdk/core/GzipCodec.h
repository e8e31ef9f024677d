#pragma once
// The zlib steps of the SDK body coding. Each thread keeps one deflate and one inflate stream,
// reset for every call, so no call allocates zlib's state of its own. Thread-safe.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <span>

namespace GzipCodec {

// No SDK reply comes anywhere near this; a stream that inflates to more is treated as
// undecodable, so no reply can make the process allocate without bound.
inline constexpr std::size_t maxInflatedBytes = 8 * 1024 * 1024;

// deflate with the gzip wrapper: default level, window bits 31, memory level 8, default
// strategy, one pass that finishes the stream. Nothing only if zlib itself fails.
std::optional<platform::Bytes> compress(std::span<const std::uint8_t> bytes);

// inflate with automatic gzip or zlib header detection (window bits 47) up to the end of the
// first stream; bytes after it are ignored. Empty input gives empty data. Nothing for an inflate
// error, input that ends before the stream does, or output beyond maxInflatedBytes (or the given cap).
std::optional<platform::Bytes> inflate(std::span<const std::uint8_t> bytes,
                                       std::size_t cap = maxInflatedBytes);

} // namespace GzipCodec
