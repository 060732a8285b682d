#pragma once
// The notifications that tie HUD buttons to the components that carry out
// upgrades and hiring, and money changes to the wallet. One slot per event and
// game session (the slots live in the session's GameContext): subscriptions
// outlive map changes, so every subscriber removes its handlers when it is
// disabled or destroyed. Raising calls every current subscriber of the
// current session at once, on the raiser's stack; there is no queue.
//
//   GlobalEvents::OnEmployeeHire.Subscribe<&HR::HireEmployee>(*this);    // when it starts
//   GlobalEvents::OnEmployeeHire.Unsubscribe<&HR::HireEmployee>(*this);  // when disabled
//   GlobalEvents::InvokeEmployeeHire();                                 // the HUD button

#include <type_traits>
#include <utility>

#include "core/event_slot.hpp"
#include "core/game_context.hpp"
#include "core/helper_enums.hpp"

namespace freshstand {

// One event of the hub, named statically; every call goes to the slot of the
// session current on this thread.
template <auto Member>
class HubEvent {
 public:
  using Slot = std::remove_reference_t<decltype(std::declval<GlobalEventHub&>().*Member)>;
  using Handler = typename Slot::Handler;

  template <auto Method>
  void Subscribe(event_detail::ClassOf<Method>& object) const {
    Get().template Subscribe<Method>(object);
  }
  template <auto Method>
  void Unsubscribe(event_detail::ClassOf<Method>& object) const {
    Get().template Unsubscribe<Method>(object);
  }
  void Subscribe(const Handler& handler) const { Get().Subscribe(handler); }
  void Unsubscribe(const Handler& handler) const { Get().Unsubscribe(handler); }
  std::size_t HandlerCount() const { return Get().HandlerCount(); }

 private:
  friend class GlobalEvents;
  template <class... A>
  void Raise(A&&... args) const {
    Get().Raise(std::forward<A>(args)...);
  }
  static Slot& Get() { return GameContext::Current().events.*Member; }
};

class GlobalEvents {
 public:
  using Notice = GlobalEventHub::Notice;
  using CurrencyChange = GlobalEventHub::CurrencyChange;

  GlobalEvents() = delete;

  // Player upgrades (HUD buttons -> PlayerUpgradeManager).
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdatePlayerCapacity> OnUpdatePlayerCapacity{};
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdatePlayerCapacityRewarded>
      OnUpdatePlayerCapacityRewarded{};
  inline static constexpr HubEvent<&GlobalEventHub::UpgradePlayerSpeed> UpgradePlayerSpeed{};
  inline static constexpr HubEvent<&GlobalEventHub::UpgradePlayerSpeedRewarded> UpgradePlayerSpeedRewarded{};
  // Declared for the upgrade set; nothing raises it.
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdatePlayerProfit> OnUpdatePlayerProfit{};
  // The wallet's balances changed: the HUD redraws them.
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdateCurrencyText> OnUpdateCurrencyText{};
  // Money in and out (-> _CoinsManager).
  inline static constexpr HubEvent<&GlobalEventHub::OnCurrencyAddition> OnCurrencyAddition{};
  inline static constexpr HubEvent<&GlobalEventHub::OnCurrencyReduction> OnCurrencyReduction{};
  // The package table re-checks whether it can work.
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdatePackageTable> OnUpdatePackageTable{};
  // Workforce (HUD buttons -> HR).
  inline static constexpr HubEvent<&GlobalEventHub::OnEmployeeHire> OnEmployeeHire{};
  inline static constexpr HubEvent<&GlobalEventHub::OnEmployeeHireReward> OnEmployeeHireReward{};
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdateEmployeeSpeed> OnUpdateEmployeeSpeed{};
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdateEmployeeSpeedReward>
      OnUpdateEmployeeSpeedReward{};
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdateEmployeeCapacity> OnUpdateEmployeeCapacity{};
  inline static constexpr HubEvent<&GlobalEventHub::OnUpdateEmployeeCapacityReward>
      OnUpdateEmployeeCapacityReward{};
  // Special-order payouts (HUD collect buttons -> DeliveryBoy, SpecialTable).
  inline static constexpr HubEvent<&GlobalEventHub::GetCoinsFromSpecialOrder> GetCoinsFromSpecialOrder{};
  inline static constexpr HubEvent<&GlobalEventHub::GetCoinsFromSpecialOrderCouple>
      GetCoinsFromSpecialOrderCouple{};

  static void InvokePlayerCapacity() { OnUpdatePlayerCapacity.Raise(); }
  static void InvokePlayerCapacityRewarded() { OnUpdatePlayerCapacityRewarded.Raise(); }
  static void InvokePlayerSpeed() { UpgradePlayerSpeed.Raise(); }
  static void InvokePlayerSpeedRewarded() { UpgradePlayerSpeedRewarded.Raise(); }
  static void InvokePlayerProfit() { OnUpdatePlayerProfit.Raise(); }
  static void InvokeUpdateCurrencyText() { OnUpdateCurrencyText.Raise(); }
  static void InvokeCoinsAddition(Helper::CurrencyTypes type, int amount) {
    OnCurrencyAddition.Raise(type, amount);
  }
  // A cash credit that comes from no cash pile, counted by its source (credit_ledger.hpp).
  static void InvokeCoinsAddition(Helper::CurrencyTypes type, int amount, CreditLedger::Source source) {
    if (type == Helper::CurrencyTypes::Cash) GameContext::Current().credits.Credit(source, amount);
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
