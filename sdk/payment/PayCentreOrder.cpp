/*
 * Keeps the current payment order in a per-process holder and passes results to the order's own
 * callbacks. replace swaps in a whole new order, and current hands out a read-only pointer to it.
 */
#include "sdk/payment/PayCentreOrder.h"

#include "platform/foundation/ProcessSingleton.h"
#include "platform/foundation/Value.h"

namespace {

// Holds the current order; the singleton's reset hook gives a new process an empty one.
struct Holder {
    std::shared_ptr<const PayCentreOrder> order = std::make_shared<PayCentreOrder>();
};

platform::ProcessSingleton<Holder> holder;

std::shared_ptr<Holder> shared() {
    return holder.get([] { return std::make_shared<Holder>(); });
}

} // namespace

std::shared_ptr<const PayCentreOrder> PayCentreOrder::current() {
    return shared()->order;
}

void PayCentreOrder::replace(PayCentreOrder order) {
    // A new object instead of a change in place: whoever still holds the pointer from current
    // keeps the old values and callbacks together.
    shared()->order = std::make_shared<const PayCentreOrder>(std::move(order));
}

float PayCentreOrder::moneyValue() const {
    // A missing amount is read as empty text and gives 0.
    return static_cast<float>(platform::leadingReal(aliPayMoney.value_or("")));
}

void PayCentreOrder::reportSuccess(const Text& message) const {
    if (success)
        success(message, aliPayMoney);
}

void PayCentreOrder::reportFailure(const Text& message, const Text& code) const {
    if (faild)
        faild(message, code, aliPayMoney);
}
