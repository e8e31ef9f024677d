// What every stand-in server program accepts on its command line, and the form fields and queries
// its handlers read.

#include "servers/base/ServerProgram.h"
#include "servers/base/FormFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands argument lists to ServerProgram the way main would and checks which are accepted and what
// is stored, then checks how FormFields decodes bodies and queries. The helper puts a program name
// in front and passes pointers into its own copy of the strings, which is gone once it returns.
bool parse(servers::ServerProgram& program, std::vector<std::string> args) {
    args.insert(args.begin(), "server");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return program.parse(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(ServerProgram, SharedFlagsAndTheProgramsOwn) {
    std::string seed;
    // 70000 is above the highest port, 65535, and "12ab" has text after its digits. The empty seed
    // is refused by the flag's own callback, whose false result makes parse fail.
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--port", "0", "--database", "/tmp/x.sqlite", "--settings", "s.plist", "--bundle", "b"}, true},
        {{"--port=8080", "--seed=a.json"}, true},
        {{"--port", "70000"}, false},
        {{"--port", "12ab"}, false},
        {{"--port"}, false},
        {{"--unknown", "1"}, false},
        {{"--seed", ""}, false},
    };
    for (const auto& c : cases) {
        servers::ServerProgram program("server");
        program.addFlag("--seed", "FILE", [&](const std::string& v) {
            seed = v;
            return !v.empty();
        });
        EXPECT_EQ(parse(program, c.args), c.ok) << testing::PrintToString(c.args);
    }
    servers::ServerProgram program("server");
    ASSERT_TRUE(parse(program, {"--port", "0", "--database", "/tmp/x.sqlite"}));
    EXPECT_EQ(program.port(), 0);
    EXPECT_EQ(program.databasePath(), "/tmp/x.sqlite");
    servers::ServerProgram none("server");
    ASSERT_TRUE(parse(none, {}));
    EXPECT_FALSE(none.port());
}

TEST(FormFields, BodiesAndQueries) {
    // Fields are split before they are decoded, so %26 becomes an ampersand inside z instead of
    // starting a new field.
    auto form = servers::FormFields::parse("z=a+b%26c&b=&c&z2=%E7%8E%A9");
    EXPECT_EQ(form.text("z"), "a b&c");
    EXPECT_TRUE(form.has("b") && form.has("c"));
    EXPECT_EQ(form.text("z2"), "玩");
    EXPECT_FALSE(form.find("missing"));
    EXPECT_EQ(servers::FormFields::parseQuery("u=a+b%2B").text("u"), "a+b+")
        << "a browser's query keeps its plus";
    std::string many;
    // Fields past maxFields are dropped, and the parse still returns the earlier ones.
    for (int i = 0; i < 1000; ++i)
        many += "f" + std::to_string(i) + "=1&";
    EXPECT_EQ(servers::FormFields::parse(many).all().size(), servers::FormFields::maxFields);
}
