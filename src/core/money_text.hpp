#pragma once
// How money is written on the HUD: "$" + the amount below 1000, and from 1000
// on "$" + the amount in thousands with exactly two decimals + "K".
//   999 -> "$999"   1000 -> "$1.00K"   12345 -> "$12.35K"

#include <string>

namespace freshstand {

// Amounts from which the thousands form is used.
inline constexpr int kMoneyThousandsFrom = 1000;

// The thousands are rounded in decimal, half away from zero (1005 -> "$1.01K"),
// never through binary floating point.
std::string MoneyText(int amount);

}  // namespace freshstand
