/*
 * Takes a pay pad from its load to the hiring of the cashier it pays for. CheckAreaStatus runs at
 * the start and again from OnPriceCompleted, and either closes the pad by its stored flag or sets
 * up the price to pay. OnPriceCompleted therefore has to store the flag before that second call,
 * or the pad would ask for its price again.
 */
#include "unlocks/hire_cashier.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "customers/sale_point.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world/world.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

void SI_HireCashier::Start() {
  RememberFillHeight();
  CheckAreaStatus();
}

void SI_HireCashier::CheckAreaStatus() {
  const std::string name = entity().name();
  // The flag is looked up by the entity's name, so a renamed pad no longer finds its earlier
  // purchase.
  if (GlobalData::GetAreaPref(name)) {
    IsUnLocked = true;
    if (auto* volume = entity().GetComponent<Collider>()) volume->SetEnabled(false);
    SetShown(AreaObject, false);
    // The delayed call captures the node's handle rather than the pad itself, so it doesn't depend
    // on the pad's members when it runs.
    const Handle<Entity> node = UpgradeNodeArea;
    Invoke(std::string(kUpgradeNodeCall), kUpgradeNodeDelaySeconds, [node] { SetShown(node, true); });
    return;
  }
  const int full = std::max(CashierPrice, 0);
  const int stored = LoadRemainingPrice(name, full);
  // The pad keeps no partial payments: a stored price is a full price.
  if (stored < 0) {
    Log::Error("progress store: key \"" +
               GlobalData::Join(GlobalDataKeys::kAreaPrice, name + GlobalData::MapName()) + "\" holds " +
               std::to_string(stored) + " for the cashier pad " + entity().Path() + "; the pad asks " +
               std::to_string(full));
    // With a full price of 500 and a stored -20, 500 is written back, so the next load reads a
    // valid price.
    GlobalData::SetAreaPricePref(name, full);
  }
  CashierPrice = stored < 0 ? full : stored;
  // RemainingPrice is CashierPrice minus CashReduct, so zeroing the amount paid makes the whole
  // price due.
  CashReduct = 0;
  totalPrice = static_cast<float>(CashierPrice);
  RefreshPriceView(CashierPrice);
}

void SI_HireCashier::OnPriceCompleted() {
  // The pay pad has stopped the tick, stopped "CashInvest" and played "UnlockItem".
  SetShown(AreaObject, false);
  if (auto* volume = entity().GetComponent<Collider>()) volume->SetEnabled(false);
  GlobalData::SetAreaPref(entity().name(), true);
  CheckAreaStatus();
  GameFlowManager* flow = GameFlowManager::Instance.get();
  if (flow) flow->UpgradeProgressBar(2.f);
  HireCashier();
}

void SI_HireCashier::HireCashier() {
  std::string story;
  if (Type == CashierType::DriveThruCounter) {
    // The flag is set even when no drive-thru window exists at this moment; only the immediate
    // CheckCashier call needs one.
    GlobalData::SetIsCashierAtDriveThruCounter(true);
    if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->CheckCashier();
    story = "Drive_Thru_Cashier";
  } else {
    GlobalData::SetIsCashierAtCustomerCounter(true);
    if (SalePoint* till = SalePoint::Instance.get()) till->CheckCashier();
    story = "Sale_Point_Cashier";
  }
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Hire_Cashier(story);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get())
    analytics->LogGA_Event_Complete("", story);
  if (Type == CashierType::CustomerCounter) {
    if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
      flow->MakeGameFlow({.delay = static_cast<double>(TimeToMakeGameFlow)});
    }
  }
}

}  // namespace freshstand
