#include "core/money_text.hpp"

#include <cstdint>

namespace freshstand {

std::string MoneyText(int amount) {
  if (amount < kMoneyThousandsFrom) return "$" + std::to_string(amount);
  // amount / 1000 in hundredths is amount / 10, rounded half up (amount is positive here).
  const std::int64_t hundredths = (static_cast<std::int64_t>(amount) + 5) / 10;
  const std::int64_t whole = hundredths / 100;
  const std::int64_t cents = hundredths % 100;
  return "$" + std::to_string(whole) + "." + (cents < 10 ? "0" : "") + std::to_string(cents) + "K";
}

}  // namespace freshstand
