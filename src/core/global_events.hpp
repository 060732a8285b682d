#pragma once
// The notifications that tie HUD buttons to the components that carry out
// upgrades and hiring, and money changes to the wallet. One slot per event,
// process-wide: subscriptions outlive map changes, so every subscriber removes
// its handlers when it is disabled or destroyed. Raising calls every current
// subscriber at once, on the raiser's stack; there is no queue.
//
//   GlobalEvents::OnEmployeeHire.Subscribe<&HR::HireEmployee>(*this);    // when it starts
//   GlobalEvents::OnEmployeeHire.Unsubscribe<&HR::HireEmployee>(*this);  // when disabled
//   GlobalEvents::InvokeEmployeeHire();                                 // the HUD button

#include "core/event_slot.hpp"
#include "core/helper_enums.hpp"

namespace freshstand {

class GlobalEvents {
 public:
  using Notice = EventSlot<>;
  using CurrencyChange = EventSlot<Helper::CurrencyTypes, int>;

  GlobalEvents() = delete;

  // Player upgrades (HUD buttons -> PlayerUpgradeManager).
  inline static Notice OnUpdatePlayerCapacity;
  inline static Notice OnUpdatePlayerCapacityRewarded;
  inline static Notice UpgradePlayerSpeed;
  inline static Notice UpgradePlayerSpeedRewarded;
  inline static Notice OnUpdatePlayerProfit;  // declared for the upgrade set; nothing raises it
  // The wallet's balances changed: the HUD redraws them.
  inline static Notice OnUpdateCurrencyText;
  // Money in and out (-> _CoinsManager).
  inline static CurrencyChange OnCurrencyAddition;
  inline static CurrencyChange OnCurrencyReduction;
  // The package table re-checks whether it can work.
  inline static Notice OnUpdatePackageTable;
  // Workforce (HUD buttons -> HR).
  inline static Notice OnEmployeeHire;
  inline static Notice OnEmployeeHireReward;
  inline static Notice OnUpdateEmployeeSpeed;
  inline static Notice OnUpdateEmployeeSpeedReward;
  inline static Notice OnUpdateEmployeeCapacity;
  inline static Notice OnUpdateEmployeeCapacityReward;
  // Special-order payouts (HUD collect buttons -> DeliveryBoy, SpecialTable).
  inline static Notice GetCoinsFromSpecialOrder;
  inline static Notice GetCoinsFromSpecialOrderCouple;

  static void InvokePlayerCapacity() { OnUpdatePlayerCapacity.Raise(); }
  static void InvokePlayerCapacityRewarded() { OnUpdatePlayerCapacityRewarded.Raise(); }
  static void InvokePlayerSpeed() { UpgradePlayerSpeed.Raise(); }
  static void InvokePlayerSpeedRewarded() { UpgradePlayerSpeedRewarded.Raise(); }
  static void InvokePlayerProfit() { OnUpdatePlayerProfit.Raise(); }
  static void InvokeUpdateCurrencyText() { OnUpdateCurrencyText.Raise(); }
  static void InvokeCoinsAddition(Helper::CurrencyTypes type, int amount) {
    OnCurrencyAddition.Raise(type, amount);
  }
  static void InvokeCoinReduction(Helper::CurrencyTypes type, int amount) {
    OnCurrencyReduction.Raise(type, amount);
  }
  static void InvokePackageTable() { OnUpdatePackageTable.Raise(); }
  static void InvokeEmployeeHire() { OnEmployeeHire.Raise(); }
  static void InvokeEmployeeHireRewarded() { OnEmployeeHireReward.Raise(); }
  static void InvokeUpdateEmployeeSpeed() { OnUpdateEmployeeSpeed.Raise(); }
  static void InvokeUpdateEmployeeSpeedRewarded() { OnUpdateEmployeeSpeedReward.Raise(); }
  static void InvokeUpdateEmployeeCapacity() { OnUpdateEmployeeCapacity.Raise(); }
  static void InvokeUpdateEmployeeCapacityRewarded() { OnUpdateEmployeeCapacityReward.Raise(); }
  static void InvokeCoinsFromSpecialOrder() { GetCoinsFromSpecialOrder.Raise(); }
  static void InvokeCoinsFromSpecialOrderCouple() { GetCoinsFromSpecialOrderCouple.Raise(); }
};

}  // namespace freshstand
