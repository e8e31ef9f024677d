// The SDK server's addresses, built from the one base URL setting.

#include "sdk/core/SdkServerAddress.h"

#include "platform/foundation/PropertyList.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

TEST(SdkServerAddress, BuiltFromTheBaseUrl) {
    struct Case {
        const char* base;
        const char* apiRoot;
        const char* webRoot;
        const char* referer;
    };
    // The API root keeps the scheme as written, the port and the path, and gains a slash if the
    // base lacks one. The web root turns to "http" and drops the path but keeps the port; the
    // referer keeps the host alone.
    const Case cases[] = {
        {"http://127.0.0.1:18710/", "http://127.0.0.1:18710/sdkapi/", "http://127.0.0.1:18710",
         "127.0.0.1://"},
        {"https://sdk.example.test", "https://sdk.example.test/sdkapi/", "http://sdk.example.test",
         "sdk.example.test://"},
        {"http://sdk.example.test/v2/", "http://sdk.example.test/v2/sdkapi/", "http://sdk.example.test",
         "sdk.example.test://"},
        {"HTTPS://sdk.example.test/", "HTTPS://sdk.example.test/sdkapi/", "http://sdk.example.test",
         "sdk.example.test://"},
        {"Http://127.0.0.1:9", "Http://127.0.0.1:9/sdkapi/", "http://127.0.0.1:9", "127.0.0.1://"},
    };
    for (const auto& c : cases) {
        auto a = SdkServerAddress::fromBaseUrl(c.base);
        EXPECT_EQ(a.apiRoot(), c.apiRoot) << c.base;
        EXPECT_EQ(a.webRoot(), c.webRoot) << c.base;
        EXPECT_EQ(a.referer(), c.referer) << c.base;
        EXPECT_EQ(a.boxDownloadPage(), std::string(c.webRoot) + "/cdcloud/welcome/box") << c.base;
    }
    // An unusable base shows as an empty API root, not as an error, so callers have to test for
    // that.
    for (const char* unusable :
         {"", "not a url", "ftp://host/", "FTP://host/", "/relative/", "HTTP:///no-host"})
        EXPECT_EQ(SdkServerAddress::fromBaseUrl(unusable).apiRoot(), "") << unusable;
}

TEST(SdkServerAddress, ComesFromTheSettings) {
    platform::testkit::TempAppEnvironment app;
    // The settings must be written before current() is called, which reads the address from them.
    app.writeSettings({{SdkServerAddress::settingKey, "http://127.0.0.1:9/"}});
    EXPECT_EQ(SdkServerAddress::current().apiRoot(), "http://127.0.0.1:9/sdkapi/");
}

TEST(SdkServerAddress, TheShippedSettingsNameAUsableServer) {
    std::string here = __FILE__;
    // Cuts this source file's own path down to the project root, so the shipped file is found only
    // while the test stays in this folder and the sources are present at run time.
    std::string root = here.substr(0, here.rfind("tests/sdk/core/"));
    auto settings = platform::PropertyList::readFile(root + "bundle/Settings.plist");
    ASSERT_TRUE(settings);
    const platform::Value* base = settings->find(SdkServerAddress::settingKey);
    // The key may be absent, so the pointer is checked before the type, and asText() is reached
    // only for a text value.
    ASSERT_TRUE(base && base->isText());
    EXPECT_FALSE(SdkServerAddress::fromBaseUrl(base->asText()).apiRoot().empty());
}
