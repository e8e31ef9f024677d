// Fuzzes the page bridge's reading of a posted body and the script that answers with what it
// read: no input may crash, hang or leak, and no answer may leave its single-quoted string.

#include "app/PageCallback.h"
#include "app/PageMessage.h"

#include "platform/foundation/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Inside the quotes: no raw line end, and every quote escaped by an odd run of backslashes.
bool staysInsideItsString(std::string_view inner) {
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '\n' || c == '\r')
            return false;
        if (inner.substr(i, 3) == "\u2028" || inner.substr(i, 3) == "\u2029")
            return false;
        if (c == '\'' && backslashes % 2 == 0)
            return false;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return backslashes % 2 == 0; // a trailing lone backslash would escape the closing quote
}

void check(const std::string& json) {
    const std::string script = PageCallback::script(json);
    const std::string_view prefix = "CallbackFromIOS('";
    if (script.compare(0, prefix.size(), prefix) != 0 || script.size() < prefix.size() + 2 ||
        script.compare(script.size() - 2, 2, "')") != 0)
        __builtin_trap();
    if (!staysInsideItsString(
            std::string_view(script).substr(prefix.size(), script.size() - prefix.size() - 2)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::log::setSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The raw text must stay inside its string as well, whatever it holds.
    check(body);
    auto message = PageMessage::fromBody(platform::Value(body));
    if (!message)
        return 0;
    platform::Dictionary read;
    for (const char* key : {"role_id", "role_name", "role_level", "service_id", "service_name", "money",
                            "good_name", "good_id", "game_order_sn", "remark"})
        read[key] = message->field(key);
    read["action"] = message->action();
    if (auto json =
            PageCallback::jsonText(PageCallback::make(PageCallback::kPayNotify, platform::Value(read))))
        check(*json);
    else
        __builtin_trap(); // texts read from a message can always be written
    return 0;
}
