// The SDK's log forms of dictionaries and lists.

#include "platform/foundation/Description.h"
#include "sdk/core/NSDictionary+Log.h"

#include <gtest/gtest.h>

namespace {

using platform::Array;
using platform::Dictionary;

TEST(SdkLogForms, DictionaryAndListTexts) {
    struct DictionaryCase {
        Dictionary dictionary;
        const char* text;
    };
    // Commas stand between entries only, never after the last. Texts are neither quoted nor
    // escaped, so the comma in "x,y" looks just like a separator.
    const DictionaryCase dictionaries[] = {
        {{}, "{\n}"},
        {{{"code", "1"}}, "{\n\tcode : 1\n}"},
        {{{"a", 1}, {"b", "x,y"}}, "{\n\ta : 1,\n\tb : x,y\n}"},
    };
    for (const auto& c : dictionaries)
        EXPECT_EQ(Log::descriptionWithLocale(c.dictionary), c.text);

    struct ArrayCase {
        Array array;
        const char* text;
    };
    const ArrayCase arrays[] = {
        {{}, "[\n]"},
        {{"first", "second"}, "[\n\tfirst,\n\tsecond\n]"},
        {{2.5, platform::Value()}, "[\n\t2.5,\n\t<null>\n]"},
    };
    for (const auto& c : arrays)
        EXPECT_EQ(Log::descriptionWithLocale(c.array), c.text);
}

TEST(SdkLogForms, InstalledFormsDescribeNestedValues) {
    const auto previous = Log::installForms();
    // Nested values are inserted as they are, without deeper indentation, so inner entries also
    // start with a single tab.
    const Dictionary reply{{"data", Array{"x", Dictionary{{"k", "v"}}}}, {"z", "1"}};
    EXPECT_EQ(platform::description::describe(reply), "{\n\tdata : [\n\tx,\n\t{\n\tk : v\n}\n],\n\tz : 1\n}");
    // The forms are shared by the whole process. The check above is an EXPECT, so this restore
    // runs even when it fails.
    platform::description::setForms(previous);
}

} // namespace
