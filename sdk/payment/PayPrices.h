#pragma once
// The payment centre's price arithmetic: every product is a 32-bit floating-point product (the
// money's float value times the float factor, then times 10 where coins are meant), printed with
// a printf format ("%.f" prints no decimals). Money 6 with discount 0.8 pays "4.80元" or
// "48平台币" and shows "（8.0折）".

#include <optional>
#include <string>

namespace PayPrices {

// The number printed with a printf format that takes one floating-point value.
std::string format(const char* format, float value);

// "%.2f元" of money x factor.
std::string yuanText(float money, float factor);
// "%.f平台币" of money x factor x 10 (ten coins to the yuan).
std::string coinText(float money, float factor);
// "（%.1f折）" of discount x 10.
std::string discountText(float discount);
// "%@元": the money text exactly as given ("(null)" for none).
std::string listYuanText(const std::optional<std::string>& money);

// The values sent with an order: "%.2f" of money x factor, "%.f" of money x factor x 10, and
// "%.2f" of the discount itself.
std::string yuanValue(float money, float factor);
std::string coinValue(float money, float factor);
std::string discountValue(float discount);

} // namespace PayPrices
