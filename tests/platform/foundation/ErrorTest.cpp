/*
 * Checks what an error carries and how its description is chosen: a text in the user info comes
 * first, otherwise a sentence is built from domain and code.
 */
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(Error, CarriesDomainCodeAndUserInfo) {
    const platform::Error e("支付失败", 6001, {{"ErrorInfo", platform::Value("memo text")}});
    EXPECT_EQ(e.domain(), "支付失败");
    EXPECT_EQ(e.code(), 6001);
    ASSERT_EQ(e.userInfo().count("ErrorInfo"), 1u);
    EXPECT_EQ(e.userInfo().at("ErrorInfo").asText(), "memo text");
    // "ErrorInfo" is not the description key, so its text stays in the user info and the built
    // sentence is used.
    EXPECT_EQ(e.description(), "The operation could not be completed. (支付失败 error 6001.)");
}

TEST(Error, DescriptionFromUserInfo) {
    const auto e = platform::Error::withDescription("d", 1, "went wrong");
    EXPECT_EQ(e.description(), "went wrong");
    // A description that is not text is not used.
    const platform::Error odd("d", -2, {{std::string(platform::Error::descriptionKey), platform::Value(5)}});
    EXPECT_EQ(odd.description(), "The operation could not be completed. (d error -2.)");
}

TEST(Error, UrlLoadingErrorsShareOneDomain) {
    namespace ul = platform::urlLoading;
    // The named code stands for the number -1001, which callers may compare directly.
    const auto e = ul::makeError(ul::timedOut, "The request timed out.");
    EXPECT_EQ(e.domain(), ul::domain);
    EXPECT_EQ(e.code(), -1001);
    EXPECT_EQ(e.description(), "The request timed out.");
}

} // namespace
