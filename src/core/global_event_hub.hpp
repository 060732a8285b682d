#pragma once
// The event slots of one game session; GlobalEvents names them (see global_events.hpp).

#include "core/event_slot.hpp"
#include "core/helper_enums.hpp"

namespace freshstand {

struct GlobalEventHub {
  using Notice = EventSlot<>;
  using CurrencyChange = EventSlot<Helper::CurrencyTypes, int>;

  // Player upgrades (HUD buttons -> PlayerUpgradeManager).
  Notice OnUpdatePlayerCapacity;
  Notice OnUpdatePlayerCapacityRewarded;
  Notice UpgradePlayerSpeed;
  Notice UpgradePlayerSpeedRewarded;
  Notice OnUpdatePlayerProfit;  // declared for the upgrade set; nothing raises it
  // The wallet's balances changed: the HUD redraws them.
  Notice OnUpdateCurrencyText;
  // Money in and out (-> _CoinsManager).
  CurrencyChange OnCurrencyAddition;
  CurrencyChange OnCurrencyReduction;
  // The package table re-checks whether it can work.
  Notice OnUpdatePackageTable;
  // Workforce (HUD buttons -> HR).
  Notice OnEmployeeHire;
  Notice OnEmployeeHireReward;
  Notice OnUpdateEmployeeSpeed;
  Notice OnUpdateEmployeeSpeedReward;
  Notice OnUpdateEmployeeCapacity;
  Notice OnUpdateEmployeeCapacityReward;
  // Special-order payouts (HUD collect buttons -> DeliveryBoy, SpecialTable).
  Notice GetCoinsFromSpecialOrder;
  Notice GetCoinsFromSpecialOrderCouple;
};

}  // namespace freshstand
