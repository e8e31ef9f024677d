/*
 * Looks up images by name in a temporary folder laid out like an app bundle and checks the size in
 * points that each one reports. The fixture writes just enough of a PNG file for the size to be
 * read, builds the folder before each test and deletes it afterwards. A separate test covers the
 * image made from a single colour, which needs no file.
 */
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// The first bytes of a PNG file: signature and the IHDR chunk with the pixel size.
void writePngHeader(const std::filesystem::path& path, unsigned width, unsigned height) {
    // The stream below would not create the missing "ZIDEZ.bundle" folder itself.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    // PNG stores numbers with the highest byte first, whatever the machine's own order: a width of
    // 30 is written as 00 00 00 1E.
    for (unsigned v : {width, height}) {
        const unsigned char be[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(be), sizeof be);
    }
    // The string is built with an explicit length, so its zero bytes are really written and do not
    // end it early.
    out << std::string(17, '\0');
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("gfx-image-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        writePngHeader(dir_ / "ZIDEZ.bundle" / "PV_nav_back.png", 30, 25);
        writePngHeader(dir_ / "ZIDEZ.bundle" / "por_user@2x.png", 40, 60);
        writePngHeader(dir_ / "por_phoneNumber.png", 12, 14);
        // This file exists but lacks the PNG signature, which separates a failed decode from a
        // failed lookup.
        std::ofstream(dir_ / "broken.png") << "not a png";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(ImageTest, NamesResolveInTheBundleWithImpliedExtensionAndScale) {
    const std::string bundle = dir_.string();
    struct Case {
        const char* name;
        Size size;
    };
    const Case found[] = {{"ZIDEZ.bundle/PV_nav_back", {30, 25}},
                          {"ZIDEZ.bundle/por_user", {20, 30}},
                          {"por_phoneNumber.png", {12, 14}}};
    for (const Case& c : found) {
        const auto image = Image::named(c.name, bundle);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
    }
    // Besides absent and undecodable files, names that climb with ".." or start at the root must
    // yield no image.
    for (const char* missing :
         {"ZIDEZ.bundle/none", "broken.png", "../ImageTest/por_phoneNumber.png", "/etc/passwd"}) {
        const auto image = Image::named(missing, bundle);
        EXPECT_FALSE(image) << missing;
        // sizeOf accepts the empty result and gives a zero size, so callers need no check of their
        // own.
        EXPECT_EQ(Image::sizeOf(image), Size{}) << missing;
    }
}

TEST(Image, FilledImageIsOnePointOfOneColour) {
    const auto image = Image::filled(Color::rgba(0.2, 0.4, 0.6));
    EXPECT_EQ(image->size(), (Size{1, 1}));
    EXPECT_EQ(image->fill(), Color::rgba(0.2, 0.4, 0.6));
}
