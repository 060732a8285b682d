/*
 * Connects a machine's stored upgrade level to the payment steps inherited from PayPad.
 * CheckUpgradeStatus runs at start and again after a completed level, reads the level back from
 * GlobalData and fills both the machine and the pad from it. Payment then raises CashReduct, while
 * Price stays as loaded until the next check.
 */
#include "unlocks/machine_upgrade.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "stations/machine.hpp"

namespace freshstand {

void MachineUpgrade::Start() {
  // Comes first because the check below draws the bar with this height.
  RememberFillHeight();
  CheckUpgradeStatus();
}

std::string MachineUpgrade::MachineName() const {
  const Machine* m = machine.get();
  return m ? m->entity().name() : std::string();
}

std::string MachineUpgrade::StoredPriceName() const {
  const Machine* m = machine.get();
  if (!m) return {};
  // With the level in the name, each level has its own remaining price: a machine named Oven at
  // level 2 gives Oven2.
  return MachineName() + std::to_string(m->MachineData.Data.CurrentUpgradeLevel);
}

void MachineUpgrade::CheckUpgradeStatus() {
  Machine* m = machine.get();
  if (!m) {
    Log::Warning("MachineUpgrade: " + entity().Path() + ": no machine to upgrade");
    return;
  }
  Helper::MachineData& data = m->MachineData.Data;
  const std::string name = MachineName();
  data.CurrentUpgradeLevel = GlobalData::GetMachineUpgrade(name);
  if (data.MachineUpgrades.empty()) {
    Log::Warning("MachineUpgrade: " + entity().Path() + ": machine " + name + " has no upgrade levels");
    return;
  }
  const int last = static_cast<int>(data.MachineUpgrades.size()) - 1;
  // Clamped for the lookup only: with 3 entries a stored level of 5 uses index 2, while the
  // comparison with MaxUpgradeLevel below still sees 5.
  const Helper::MachineUpgrade& level = data.MachineUpgrades[std::clamp(data.CurrentUpgradeLevel, 0, last)];
  m->TimeToProduceItem = level.UpgradeTime;
  data.MaxItemProduced = level.UpgradeValue;

  if (data.CurrentUpgradeLevel >= data.MaxUpgradeLevel) {
    isFullUpgraded = true;
    entity().SetActive(false);
    return;
  }
  Price = LoadRemainingPrice(StoredPriceName(), level.Price);
  // The bar measures from what was left at loading: a price of 500 with 200 paid earlier loads
  // 300, and the bar starts empty from there.
  totalPrice = static_cast<float>(Price);
  AfterCashDeduction = static_cast<float>(Price - CashReduct);
  RefreshPriceView(Price - CashReduct);
}

void MachineUpgrade::OnStepPaid(int) { AfterCashDeduction = static_cast<float>(Price - CashReduct); }

void MachineUpgrade::OnPriceCompleted() {
  Machine* m = machine.get();
  if (!m) return;
  const std::string name = MachineName();
  const int next = m->MachineData.Data.CurrentUpgradeLevel + 1;
  // Stored before CheckUpgradeStatus, which takes the level from there.
  GlobalData::SetMachineUpgrade(name, next);
  m->ShowUpgradeEffects();
  // Cleared before the next price is loaded, or the old payment would be taken off the new level
  // as well.
  CashReduct = 0;
  CheckUpgradeStatus();
  // A machine that stood full makes use of its new room at once.
  m->StartProduction();
  const std::string upgraded = name + std::to_string(next);
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Upgrade_Items(upgraded);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get()) {
    analytics->LogGA_Event_Complete("", "Machine_Upgrade" + upgraded);
  }
}

}  // namespace freshstand
