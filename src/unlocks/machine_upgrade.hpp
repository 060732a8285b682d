#pragma once
// The price pad beside a machine: standing on it pays one unit of cash per
// tick towards the machine's next level (the pay pad mechanism). The level
// sets the machine's production time and capacity; a completed level plays
// "UnlockItem", stores level + 1 for the machine, shows the machine's upgrade
// effect for 2 s, loads the next level's price (paid from the next visit on)
// and reports the upgrade to analytics. At the machine's highest level the pad
// hides.
//
// The remaining price of a level is stored as "AreaPrice" + machine name +
// level + map; the first visit of a level stores its full price.

#include <string>
#include <string_view>

#include "platform/visual/world_label.hpp"
#include "platform/world/handle.hpp"
#include "stations/machine.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {

class MachineUpgrade : public PayPad {
 public:
  std::string_view TypeName() const override { return "MachineUpgrade"; }

  int Price = 0;  // remaining price of the current level when it was loaded
  float AfterCashDeduction = 0;
  bool isFullUpgraded = false;
  Handle<WorldLabel> PriceText;
  Handle<Machine> machine;

  void Start() override;
  // Loads the stored level into the machine and the level's price into the pad.
  void CheckUpgradeStatus();

 protected:
  int RemainingPrice() const override { return Price - CashReduct; }
  void OnStepPaid(int step) override;
  void OnPriceCompleted() override;
  bool AcceptsPayment() const override { return !isFullUpgraded; }
  std::string StoredPriceName() const override;
  WorldLabel* PriceLabelText() override { return PriceText.get(); }

 private:
  std::string MachineName() const;
};

}  // namespace freshstand
