// The log sink and the readable forms of dictionaries and lists.

#include "platform/foundation/Log.h"
#include "platform/foundation/Description.h"
#include "platform/testkit/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

// Each of the 8 threads writes 200 lines, so 1600 captured lines mean that none was lost or
// written twice. The prefix check catches a line cut into by another one.
TEST(LogTest, LinesFromManyThreadsAllReachTheSinkWhole) {
    testkit::LogCapture log;
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                log::write("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    // The threads are joined before the capture is read, so every write has finished by then.
    for (auto& thread : threads)
        thread.join();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1600u);
    for (const auto& line : lines)
        ASSERT_TRUE(line.starts_with("thread ")) << line;
    EXPECT_TRUE(log.contains("thread 7 line 199"));
}

TEST(LogTest, ASinkCanBeReplacedAndRestored) {
    testkit::LogCapture outer;
    std::vector<std::string> mine;
    // setSink hands back the sink it replaces, which is the one the capture installed. The new
    // sink holds mine by reference, so it has to be swapped out again before mine goes out of
    // scope.
    auto previous = log::setSink([&](std::string_view line) { mine.emplace_back(line); });
    log::write("one");
    log::setSink(std::move(previous));
    log::write("two");
    EXPECT_EQ(mine, std::vector<std::string>{"one"});
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"two"});
}

TEST(LogTest, SecretsAreMasked) {
    // Eight characters are enough to show two at each end. The middle is four asterisks whatever
    // the length, so the sixteen characters below give a result just as wide and the length stays
    // hidden. Five characters or none give the asterisks alone.
    EXPECT_EQ(log::maskSecret("abcdefgh"), "ab****gh");
    EXPECT_EQ(log::maskSecret("0123456789abcdef"), "01****ef");
    EXPECT_EQ(log::maskSecret("short"), "****");
    EXPECT_EQ(log::maskSecret(""), "****");
}

TEST(LogTest, TheDefaultFormsDescribeNestedValues) {
    const Value value = platform::Dictionary{
        {"code", 200},
        {"list", platform::Array{"a", 1.5}},
        {"none", Value()},
        {"raw", Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01}},
    };
    // A nested list is inserted as it would be printed on its own: its items sit four spaces in
    // and its closing bracket at the margin, not one level deeper. Bytes are grouped in fours, so
    // five of them give "deadbeef 01".
    EXPECT_EQ(description::describe(value), "{\n"
                                            "    code = 200;\n"
                                            "    list = (\n"
                                            "    a,\n"
                                            "    1.5\n"
                                            ");\n"
                                            "    none = <null>;\n"
                                            "    raw = <deadbeef 01>;\n"
                                            "}");
    EXPECT_EQ(description::describe(platform::Array{}), "(\n)");
    EXPECT_EQ(description::describe(Value("text")), "text");
}

TEST(LogTest, InstalledFormsTakeOverNestedValuesAndCanBeRestored) {
    // A form in the manner another module would install.
    description::Forms bracketed{
        [](const platform::Dictionary& o) {
            std::string text = "<";
            // Both forms send their elements back through describe, so nested containers reach
            // whichever forms are installed at that moment.
            for (const auto& [key, value] : o)
                text += key + ":" + description::describe(value) + ";";
            return text + ">";
        },
        [](const platform::Array& a) {
            std::string text = "[";
            for (const auto& value : a)
                text += description::describe(value) + "|";
            return text + "]";
        },
    };
    auto previous = description::setForms(bracketed);
    // The inner array gives "[1|<>|]", and the dictionary around it adds "<k:" before and ";>"
    // after.
    EXPECT_EQ(
        description::describe(Value(platform::Dictionary{{"k", platform::Array{1, platform::Dictionary{}}}})),
        "<k:[1|<>|];>");

    // Half a pair keeps the default for the other kind.
    description::setForms({nullptr, bracketed.array});
    // The default dictionary form also looks up the installed array form for its values, hence the
    // mixed output.
    EXPECT_EQ(description::describe(Value(platform::Dictionary{{"k", platform::Array{1}}})),
              "{\n    k = [1|];\n}");

    // previous comes from the first setForms call; the second call would have returned the
    // bracketed pair.
    description::setForms(previous);
    EXPECT_EQ(description::describe(platform::Array{1}), "(\n    1\n)");
}

TEST(LogTest, TheReadersTextFormGivesContainersTheirDescriptions) {
    const Value list = platform::Array{"a"};
    const Value object = platform::Dictionary{{"k", "v"}};
    const Value null;
    const Value number = 6.5;
    const Value text = "(null)";
    // No value and a null value read the same here, unlike the "<null>" that describe gives inside
    // a dictionary. A real text "(null)" cannot be told apart from them.
    EXPECT_EQ(description::textForm(nullptr), "(null)");
    EXPECT_EQ(description::textForm(&null), "(null)");
    EXPECT_EQ(description::textForm(&number), "6.5");
    EXPECT_EQ(description::textForm(&text), "(null)");
    EXPECT_EQ(description::textForm(&list), "(\n    a\n)");
    EXPECT_EQ(description::textForm(&object), "{\n    k = v;\n}");
}
