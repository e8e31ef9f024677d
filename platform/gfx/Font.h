#pragma once
// A font: a family name, a size in points and a weight. Only size and weight affect metrics.

#include <string>

namespace platform {

class Font {
public:
    Font() = default;
    static Font system(double size) { return Font(kSystemFamily, size, false); }
    static Font boldSystem(double size) { return Font(kSystemFamily, size, true); }
    // A named family ("Helvetica Neue"); a name ending in "-Bold" is bold.
    static Font named(const std::string& family, double size);

    const std::string& family() const { return family_; }
    double size() const { return size_; }
    bool isBold() const { return bold_; }
    Font withSize(double size) const { return Font(family_, size, bold_); }

    bool operator==(const Font&) const = default;

    static constexpr const char* kSystemFamily = "System";
    static constexpr double kDefaultSize = 17;

private:
    Font(std::string family, double size, bool bold) : family_(std::move(family)), size_(size), bold_(bold) {}

    std::string family_ = kSystemFamily;
    double size_ = kDefaultSize;
    bool bold_ = false;
};

} // namespace platform
