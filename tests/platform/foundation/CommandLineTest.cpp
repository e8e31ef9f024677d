// Flags and environment variables as the bundle, settings and data-folder lookups see them.

#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CommandLineTest, FlagsTakeTheNextArgumentOrTheTextAfterTheEqualsSign) {
    const char* argv[] = {"game",           "--bundle", "/b",      "--settings=/s.plist", "--data-dir", "/d1",
                          "--data-dir=/d2", "plain",    "--bundle"};
    CommandLine::set(9, argv);
    EXPECT_EQ(CommandLine::arguments().size(), 9u);
    EXPECT_EQ(CommandLine::flag("settings"), std::optional<std::string>("/s.plist"));
    EXPECT_EQ(CommandLine::flag("data-dir"), std::optional<std::string>("/d2")); // the last one wins
    EXPECT_EQ(CommandLine::flag("bundle"), std::optional<std::string>("/b")); // a trailing flag has no value
    EXPECT_FALSE(CommandLine::flag("plain"));
    EXPECT_FALSE(CommandLine::flag("data"));

    // The program name is never a flag.
    CommandLine::set({"--bundle=/x"});
    EXPECT_FALSE(CommandLine::flag("bundle"));
    CommandLine::set(std::vector<std::string>{});
}

TEST(CommandLineTest, EnvironmentOverridesHideAndReplaceRealVariables) {
    ASSERT_TRUE(Environment::get("PATH"));
    Environment::override("PATH", std::nullopt);
    EXPECT_FALSE(Environment::get("PATH"));
    Environment::override("PATH", "/x");
    EXPECT_EQ(Environment::get("PATH"), std::optional<std::string>("/x"));
    Environment::override("PATH", "");
    EXPECT_FALSE(Environment::get("PATH")); // empty counts as unset
    Environment::clearOverride("PATH");
    EXPECT_TRUE(Environment::get("PATH"));
    EXPECT_FALSE(Environment::get("GH_SURELY_UNSET_VARIABLE"));
}
