#pragma once
// The values of the last payment request: the order's six texts and the game's two result
// callbacks. One set per process, replaced whole by each entry call of the payment centre and
// kept after the centre has closed, until the next call. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PayCentreOrder {
public:
    using Text = std::optional<std::string>;
    // (message, money): a run succeeded.
    using Success = std::function<void(const Text& message, const Text& money)>;
    // (message, code text, money): a run failed.
    using Faild = std::function<void(const Text& message, const Text& code, const Text& money)>;

    Text roleid;
    Text ServiceID;
    // The price in yuan exactly as the caller gave it ("6", "6.00"): every price is computed from
    // its 32-bit value, and it goes back unchanged as the money of both callbacks.
    Text aliPayMoney;
    Text cpExtend;
    Text productName;
    Text productDesc;
    Success success;
    Faild faild;

    // The values in force (empty until the first entry call; a new process starts empty again).
    static std::shared_ptr<const PayCentreOrder> current();
    static void replace(PayCentreOrder order);

    // aliPayMoney read as a 32-bit number (the digits at its start; 0 when there are none).
    float moneyValue() const;
    // The two callbacks, skipped when empty.
    void reportSuccess(const Text& message) const;
    void reportFailure(const Text& message, const Text& code) const;
};
