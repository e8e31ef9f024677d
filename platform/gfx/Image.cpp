/*
 * Finds PNG files in the bundle and describes them by path, size in points and scale. A lookup by
 * name checks the name, picks a file by its extension or scale suffix and hands it to fromFile().
 * That reads the pixel size from the file header and divides it by the scale. Failure gives a null
 * pointer.
 */
#include "platform/gfx/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform {

namespace {

// The name is joined to the bundle path, so an absolute name or a ".." part is refused. Only whole
// parts count: "a..b" passes.
bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

bool hasExtension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot in a folder name does not count: "v1.2/icon" has no extension.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool fileExists(const std::string& path) {
    return std::ifstream(path, std::ios::binary).good();
}

// Bytes 00 00 01 00 give 256. The offset may be at most 20, as four bytes are read.
std::uint32_t bigEndian(const std::array<unsigned char, 24>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}

} // namespace

std::optional<Size> Image::pngPixelSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // These 24 bytes reach to the end of the height field; a shorter file fails the read and
    // counts as no PNG.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (header[i] != kSignature[i])
            return std::nullopt;
    // The PNG standard puts the IHDR chunk first, with width and height right after its type.
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R')
        return std::nullopt;
    return Size{static_cast<double>(bigEndian(header, 16)), static_cast<double>(bigEndian(header, 20))};
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale) {
    const auto pixels = pngPixelSize(path);
    if (!pixels) {
        // A missing file stays silent; only a file that exists but does not parse is logged.
        if (fileExists(path))
            log::write("image: not a PNG file: " + path);
        return nullptr;
    }
    // 120 pixels at scale 2 make 60 points, so the scale must not be zero.
    return std::make_shared<Image>(path, Size{pixels->width / scale, pixels->height / scale}, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    const auto bundle = Bundle::main();
    if (!bundle)
        return nullptr;
    return named(name, bundle->path());
}

std::shared_ptr<Image> Image::named(const std::string& name, const std::string& bundlePath) {
    if (!isSafeName(name)) {
        log::write("image: refused name outside the bundle: " + name);
        return nullptr;
    }
    const std::string base = bundlePath + "/" + name;
    // A name with an extension is taken literally, and no scale variants are tried.
    if (hasExtension(name))
        return fileExists(base) ? fromFile(base) : nullptr;
    static constexpr std::array<std::pair<const char*, double>, 3> kVariants{
        {{".png", 1.0}, {"@2x.png", 2.0}, {"@3x.png", 3.0}}};
    // The first existing variant decides, in the order of the table; if it is no PNG the result is
    // null and later ones are not tried.
    for (const auto& [suffix, scale] : kVariants)
        if (fileExists(base + suffix))
            return fromFile(base + suffix, scale);
    return nullptr;
}

// Reads no file: the size is taken as given, at scale 1.
std::shared_ptr<Image> Image::filled(const Color& color, Size size) {
    return std::make_shared<Image>(std::string(), size, 1.0, color);
}

} // namespace platform
