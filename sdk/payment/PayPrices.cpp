/*
 * Computes discounted prices in 32-bit steps and prints them. The text functions add a unit to
 * what the value functions return, so the price shown and the value sent with an order agree.
 */
#include "sdk/payment/PayPrices.h"

#include <cstdio>

namespace PayPrices {

namespace {

// Each step is rounded to 32 bits on its own, as the centre has always computed.
float times(float a, float b) {
    // The volatile store forces the product into a float, so no extra precision carries into the
    // next step.
    volatile float product = a * b;
    return product;
}

} // namespace

std::string format(const char* format, float value) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    if (n < 0)
        return {};
    // snprintf returns the full length even when it cuts the text, so the copy is capped at 63
    // characters.
    return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n)
                                                                           : sizeof buffer - 1);
}

std::string yuanValue(float money, float factor) {
    return format("%.2f", times(money, factor));
}

std::string coinValue(float money, float factor) {
    // Rounded to whole coins: money 6 with factor 0.88 gives 5.28, then 52.8, printed as "53".
    return format("%.f", times(times(money, factor), 10.0F));
}

std::string discountValue(float discount) {
    return format("%.2f", discount);
}

std::string yuanText(float money, float factor) {
    return yuanValue(money, factor) + "元";
}

std::string coinText(float money, float factor) {
    return coinValue(money, factor) + "平台币";
}

std::string discountText(float discount) {
    return "（" + format("%.1f", times(discount, 10.0F)) + "折）";
}

std::string listYuanText(const std::optional<std::string>& money) {
    return money.value_or("(null)") + "元";
}

} // namespace PayPrices
