/*
 * Checks how ShellOptions::parse reads the command line: good flags become options and leave the
 * argument list, while a malformed one yields no options and a reason in the error string.
 */
#include "platform/app/shell/ShellOptions.h"

#include <gtest/gtest.h>

using platform::ShellOptions;
using platform::Size;

TEST(ShellOptions, TakesItsFlagsAndLeavesTheRest) {
    std::vector<std::string> args{
        "host", "--open-url", "x://y", "--screen=414x896", "--landscape", "--snapshot-dir=/tmp/shots"};
    const auto options = ShellOptions::parse(args);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->portraitSize, (Size{414, 896}));
    EXPECT_TRUE(options->landscape);
    EXPECT_EQ(options->snapshotFolder, "/tmp/shots");
    // parse() edits the vector it is given. The program name and the unknown --open-url pair stay,
    // in their order.
    EXPECT_EQ(args, (std::vector<std::string>{"host", "--open-url", "x://y"}));

    std::vector<std::string> plain{"host"};
    const auto defaults = ShellOptions::parse(plain);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->portraitSize, (Size{375, 667}));
    EXPECT_FALSE(defaults->landscape);
}

TEST(ShellOptions, RefusesMalformedFlagsWithTheReason) {
    // In turn: no height, an empty width, a width below the accepted range, a height above it, a
    // stray letter, a minus sign and an empty folder.
    for (const char* bad : {"--screen=375", "--screen=x667", "--screen=99x667", "--screen=375x5000",
                            "--screen=37ax667", "--screen=-375x667", "--snapshot-dir="}) {
        std::vector<std::string> args{"host", bad};
        std::string error;
        EXPECT_FALSE(ShellOptions::parse(args, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
