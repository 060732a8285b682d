#pragma once
// The configured data assets next to the wallet: starting balances and the
// player's upgrade tables. The map registry hands them out.

#include <string>
#include <vector>

#include "core/helper_records.hpp"

namespace freshstand {

// Starting balances, indexed by the CurrencyTypes value (0 cash, 1 diamonds, 2 coins).
struct CurrencyProfiler {
  std::vector<Helper::Currency> CurrencyHandler;
};

// The player's name and its four upgradable properties.
struct PlayerProfiler {
  std::string PlayerName;
  Helper::UpgradeInfo PlayerMoveSpeed;
  Helper::UpgradeInfo PlayerRotationSpeed;
  Helper::UpgradeInfo PlayerCapacity;
  Helper::UpgradeInfo PlayerProfit;
};

}  // namespace freshstand
