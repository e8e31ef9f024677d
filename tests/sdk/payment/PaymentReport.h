#pragma once
// One payment result as the game heard it, for the payment tests on the scripted network and over
// real HTTP alike.

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace paymenttest {

using Text = std::optional<std::string>;

struct Report {
    bool success = false;
    Text message;
    Text code;
    Text money;
    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Report& r) {
    return out << (r.success ? "success(" : "faild(") << r.message.value_or("<none>") << ", "
               << r.code.value_or("<none>") << ", " << r.money.value_or("<none>") << ")";
}

inline Report paid(Text message, Text money) {
    return {true, std::move(message), std::nullopt, std::move(money)};
}
inline Report failed(Text message, Text code, Text money) {
    return {false, std::move(message), std::move(code), std::move(money)};
}

} // namespace paymenttest
