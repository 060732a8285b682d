/*
 * Runs a pad that sells station levels one after another. Start loads the stored level and its
 * remaining price, then either applies the level's pace or hides the pad until its station shows,
 * which Update watches for. The inherited payment code calls back on each paid step and again when
 * the price is met; that last callback raises and stores the level, changes the station's pace and
 * loads the next price. CurrentUpgrade drives the price, the pace and the storage key, so it must
 * be current before any of them is read.
 */
#include "unlocks/upgrade_node.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/paced_station.hpp"
#include "customers/sale_point.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

// CheckUpgradeStatus has to run before the rest, since it sets CurrentUpgrade, Price and
// isFullUpgraded, which the later steps read.
void UpgradeNode::Start() {
  RememberFillHeight();
  CheckUpgradeStatus();
  const std::string name = entity().name();
  if (!isFullUpgraded) {
    totalPrice = static_cast<float>(GlobalData::GetAreaPricePref(StoredPriceName()));
    // A price of 0 would divide by zero. With the default 2.5 seconds and a price of 100 the
    // result is 0.025.
    time = Price > 0 ? TimeToDeductCash / static_cast<float>(Price) : 0.f;
  }
  if (GlobalData::ReadInt(name) == 0) {
    GlobalData::WriteInt(name, 1);
    GlobalData::SetUpgradeNodeTime(name, TaskTime(0));
  }
  if (Node == NodeType::SaleCounter) Log::Info("Current Upgrade " + std::to_string(CurrentUpgrade));
  // A fully upgraded pad still sets the pace here, because the station needs its bought speed on
  // each load even though the pad is hidden.
  if (isFullUpgraded || StationOpen()) {
    ApplyTaskTime(TaskTime(CurrentUpgrade));
    return;
  }
  waitingForStation_ = true;
  ShowPad(false);
}

// Does its work once: the flag is cleared on the first frame the station is open, and later frames
// return at once.
void UpgradeNode::Update() {
  if (!waitingForStation_ || !StationOpen()) return;
  waitingForStation_ = false;
  ShowPad(true);
  ApplyTaskTime(TaskTime(CurrentUpgrade));
}

// A pad without a station counts as open. A station whose parent is hidden counts as closed, even
// if it is active itself.
bool UpgradeNode::StationOpen() const {
  const Entity* station = OpensWith.get();
  return !station || station->activeInHierarchy();
}

void UpgradeNode::ShowPad(bool shown) {
  if (auto* trigger = entity().GetComponent<Collider>()) trigger->SetEnabled(shown);
  for (Entity* child : entity().children()) {
    // The effects entity is skipped so that showing the pad does not also switch on the upgrade
    // effects.
    if (child != UpgradeEffects.get()) child->SetActive(shown);
  }
}

// The key changes with the level: a pad named Till at level 2 uses Till2, so each level keeps its
// own remaining price.
std::string UpgradeNode::StoredPriceName() const { return entity().name() + std::to_string(CurrentUpgrade); }

float UpgradeNode::TaskTime(int level) const {
  if (TimeToPerformTask.empty()) return 0.f;
  const int last = static_cast<int>(TimeToPerformTask.size()) - 1;
  // With times 4, 3 and 2, level 1 gives 3, level 5 gives 2 and level -1 gives 4.
  return TimeToPerformTask[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

PacedStation* UpgradeNode::PacedTarget(NodeType node) {
  switch (node) {
    case NodeType::DriveThruCounter: return DriveThruPacedStation::Instance.get();
    case NodeType::PackageTableCounter: return PackageTablePacedStation::Instance.get();
    case NodeType::SaleCounter: break;
  }
  return nullptr;
}

// An empty table leaves the station's own pace alone instead of writing the 0 that TaskTime
// returns. A station that does not exist is skipped silently.
void UpgradeNode::ApplyTaskTime(float seconds) const {
  if (TimeToPerformTask.empty()) {
    Log::Warning("UpgradeNode: " + entity().Path() + ": no TimeToPerformTask entries");
    return;
  }
  if (Node == NodeType::SaleCounter) {
    if (SalePoint* till = SalePoint::Instance.get()) till->TimeToSalePerItem = seconds;
    return;
  }
  if (PacedStation* station = PacedTarget(Node)) station->TimeToSalePerItem = seconds;
}

void UpgradeNode::CheckUpgradeStatus() {
  CurrentUpgrade = GlobalData::GetUpgradeNode(entity().name());
  if (CurrentUpgrade >= MaxUpgrade) {
    isFullUpgraded = true;
    entity().SetActive(false);
    return;
  }
  if (CurrentUpgrade < 0 || static_cast<std::size_t>(CurrentUpgrade) >= Prices.size()) {
    // A level without a price is never sold for nothing: the pad takes no payment.
    Log::Warning("UpgradeNode: " + entity().Path() + ": no price for level " +
                 std::to_string(CurrentUpgrade));
    isFullUpgraded = true;
    entity().SetActive(false);
    return;
  }
  Price = LoadRemainingPrice(StoredPriceName(), Prices[static_cast<std::size_t>(CurrentUpgrade)]);
  totalPrice = static_cast<float>(Price);
  AfterCashDeduction = static_cast<float>(Price - CashReduct);
  RefreshPriceView(Price - CashReduct);
}

void UpgradeNode::OnStepPaid(int) { AfterCashDeduction = static_cast<float>(Price - CashReduct); }

void UpgradeNode::ShowUpgradeEffects() {
  SetShown(UpgradeEffects, true);
  const Handle<Entity> effects = UpgradeEffects;
  world().tweens().DelayedCall(
      kUpgradeEffectsSeconds, [effects] { SetShown(effects, false); }, false, Handle<Object>(this));
}

void UpgradeNode::OnPriceCompleted() {
  // The pay pad has stopped the tick, stopped "CashInvest" and played "UnlockItem".
  ShowUpgradeEffects();
  const std::string name = entity().name();
  ++CurrentUpgrade;
  // Must come before CheckUpgradeStatus, which reads the level back from storage and would
  // otherwise reload the old one.
  GlobalData::SetUpgradeNode(name, CurrentUpgrade);
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->UpgradeProgressBar(kTutorialProgress);
  const float taskTime = TaskTime(CurrentUpgrade);
  GlobalData::SetUpgradeNodeTime(name, taskTime);
  ApplyTaskTime(taskTime);
  // Cleared before the next price is loaded. If 100 paid units were left in place, a next price of
  // 200 would show as 100.
  CashReduct = 0;
  CheckUpgradeStatus();
  const std::string upgraded = name + std::to_string(GlobalData::GetUpgradeNode(name));
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Upgrade_Items(upgraded);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get()) {
    analytics->LogGA_Event_Complete("", "Machine_Upgrade" + upgraded);
  }
}

}  // namespace freshstand
