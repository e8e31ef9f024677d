/*
 * Checks how pictures of the screen are named and when they are written. An environment variable
 * holds the folder: without it a capture returns false and leaves no file.
 */
#include "RenderFixture.h"

#include "platform/gfx/Image.h"
#include "platform/testkit/render/Gallery.h"

#include <cstdlib>
#include <filesystem>

using platform::testkit::Gallery;

// Other characters become underscores byte by byte, so two Chinese characters and a space give 3 +
// 3 + 1 = 7. A leading dot or an empty name gets an underscore in front.
TEST(GalleryNames, StayInsideTheFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"PVAlterLoginVC-style3", "PVAlterLoginVC-style3.png"},
        {"../../etc/passwd", "_.._.._etc_passwd.png"},
        {".hidden", "_.hidden.png"},
        {"", "_.png"},
        {"登录 screen", "_______screen.png"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(Gallery::fileName(name), file) << name;
}

TEST_F(RenderFixture, GalleryWritesPicturesOnlyWhenItsFolderIsSet) {
    const std::string folder = ::testing::TempDir() + "gallery";
    std::filesystem::create_directories(folder);
    // The variable may already be set in the environment the tests run in.
    unsetenv(Gallery::kFolderVariable);
    EXPECT_FALSE(Gallery::capture("off"));
    setenv(Gallery::kFolderVariable, folder.c_str(), 1);
    EXPECT_TRUE(Gallery::capture("on"));
    unsetenv(Gallery::kFolderVariable);
    EXPECT_FALSE(std::filesystem::exists(folder + "/off.png"));
    // The 375 x 667 screen is written at two pixels to the point.
    EXPECT_EQ(platform::Image::pngPixelSize(folder + "/on.png"), (platform::Size{750, 1334}));
}
