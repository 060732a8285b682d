#pragma once
// The pad that hires a cashier for the customer counter or the drive-thru
// counter: standing on it pays one unit of cash per tick (the pay pad
// mechanism) towards CashierPrice, the price stored at the pad's first
// visit. Partial payments are not stored: they last until the map is loaded
// again, which asks the full price once more.
//
// Paid in full, the pad hides and closes, stores its area flag ("Area" +
// pad name + map) and the counter's cashier flag ("CashierAtCustomerCounter"
// or "CashierAtDriveThruCounter" + map), the till takes its cashier on, the
// tutorial progress grows by 2 and, for the customer counter, the tutorial
// advances after the pad's own TimeToMakeGameFlow. Five seconds after the
// pad closes (at its completion or at a load), its UpgradeNodeArea shows.

#include <string>
#include <string_view>

#include "platform/visual/world_label.hpp"
#include "platform/world/handle.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {

enum class CashierType : int { CustomerCounter = 0, DriveThruCounter = 1 };

class SI_HireCashier : public PayPad {
 public:
  static constexpr float kDefaultTimeToMakeGameFlow = 10.f;
  static constexpr double kUpgradeNodeDelaySeconds = 5.0;
  static constexpr std::string_view kUpgradeNodeCall = "ShowUpgradeNodeArea";

  std::string_view TypeName() const override { return "SI_HireCashier"; }

  CashierType Type = CashierType::CustomerCounter;
  int CashierPrice = 0;  // the full price in the map; the stored price once started
  bool IsUnLocked = false;
  Handle<Entity> AreaObject;  // the pad's visual
  Handle<WorldLabel> PriceText;
  float TimeToMakeGameFlow = kDefaultTimeToMakeGameFlow;
  Handle<Entity> UpgradeNodeArea;  // the upgrade pad shown once the cashier works

  void Start() override;
  // Closes a hired pad, or loads the price of a pad still to pay.
  void CheckAreaStatus();
  // One payment tick (the repeating timer's call).
  void ReductCrrency() { PayTick(); }

 protected:
  int RemainingPrice() const override { return CashierPrice - CashReduct; }
  void OnPriceCompleted() override;
  bool AcceptsPayment() const override { return !IsUnLocked; }
  Entity* ScaledOnEntry() override { return AreaObject.get(); }
  WorldLabel* PriceLabelText() override { return PriceText.get(); }

 private:
  void HireCashier();
};

}  // namespace freshstand
