/*
 * Turns a paid-off price pad into the station, room or door it stands for. Start restores the pad
 * from the progress store, either open already or with the price still due; OnPriceCompleted
 * handles the last payment by showing the object, storing the unlock, running the follow-up for
 * the area's kind and reporting it. Both ways share ShowUnlocked, and Price changes meaning from
 * full to remaining once Start has run.
 */
#include "unlocks/area_unlock.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "customers/customer_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

void Area::Start() {
  RememberFillHeight();
  // Taken before Price is replaced by the remaining amount, so it keeps the full price.
  totalPrice = static_cast<float>(Price);
  const std::string name = entity().name();
  if (GlobalData::GetAreaPref(name)) {
    IsUnLocked = true;
    ShowUnlocked();
  } else {
    // The tick length set below uses this remaining amount: with TimeToDeductCash at 2.5 and 100
    // left, a tick is 0.025 s.
    Price = LoadStoredPrice();
    RefreshPriceView(Price);
  }
  if (Camera* camera = Camera::Main(world())) cameraTransform = &camera->entity();
  // A pad loaded with nothing left to pay completes on its first tick.
  time = Price > 0 ? TimeToDeductCash / static_cast<float>(Price) : static_cast<float>(kFirstTickSeconds);
}

int Area::LoadStoredPrice() {
  const int full = Price;
  const int stored = LoadRemainingPrice(entity().name(), full);
  // With a full price of 750, a stored 900 becomes 750 and -5 becomes 0. The inner max keeps the
  // bounds in order for a negative price, which std::clamp requires.
  const int kept = std::clamp(stored, 0, std::max(full, 0));
  if (kept != stored) {
    Log::Error("progress store: key \"" +
               GlobalData::Join(GlobalDataKeys::kAreaPrice, entity().name() + GlobalData::MapName()) +
               "\" holds " + std::to_string(stored) + ", outside the price 0.." + std::to_string(full) +
               " of the pad " + entity().Path() + "; the pad asks " + std::to_string(kept));
  }
  return kept;
}

void Area::ShowUnlocked() {
  if (auto* volume = entity().GetComponent<Collider>()) volume->SetEnabled(false);
  SetShown(AreaObject, false);
  SetShown(UnLockedObject, true);
}

void Area::OnPriceCompleted() {
  // The pay pad has stopped the tick, stopped "CashInvest" and played "UnlockItem".
  ShowUnlocked();
  if (Entity* unlocked = UnLockedObject.get()) {
    if (auto* animator = unlocked->GetComponent<Animator>()) animator->SetBool("Create", true);
  }
  IsUnLocked = true;
  GameFlowManager* flow = GameFlowManager::Instance.get();
  if (flow) flow->UpgradeProgressBar(2.f);
  // Stored before the follow-up, so leaving the game during a camera show does not depend on the
  // show's end for the unlock.
  GlobalData::SetAreaPref(entity().name(), true);
  // Must come before RunFollowUp: a room's follow-up points the arrow at GuideTo, and hiding it
  // afterwards would undo that.
  if (flow) {
    flow->SetDialog("");
    flow->HideArrow();
  }
  // A camera show only starts here and returns at once, so the report goes out while it is still
  // playing.
  RunFollowUp();
  ReportUnlock();
}

void Area::RunFollowUp() {
  using Helper::AreaType;
  switch (Type) {
    case AreaType::DinningTable:
    case AreaType::Machine:
    case AreaType::Counter: MakeGameFlow(); break;
    case AreaType::MainDoor: PlayOpeningShow(); break;
    case AreaType::DriveThruCounter: PlayDriveThruShow(); break;
    // Rooms do not advance the tutorial here; they only guide the player onward.
    case AreaType::HR:
    case AreaType::PlayerUpgradeRoom:
      if (Entity* guide = GuideTo.get()) {
        if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->GuideOnTo(*guide);
      }
      break;
    case AreaType::SpecialDinningTable:
      // The couple comes soon after its table opens.
      if (CustomerManager* customers = CustomerManager::instance.get()) {
        customers->TimeToActiveCouple = kCoupleTimerSeconds;
      }
      break;
  }
}

void Area::MakeGameFlow() {
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->MakeGameFlow();
}

void Area::ReportUnlock() {
  // Reports carry the name of the unlocked object, not of the pad whose name keys the store. An
  // object named Table is logged as "Area_UnlockTable"; an unset one leaves the name empty.
  const Entity* unlocked = UnLockedObject.get();
  const std::string name = unlocked ? unlocked->name() : std::string();
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Unlock_Items(name);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get()) {
    analytics->LogGA_Event_Complete("", "Area_Unlock" + name);
  }
}

}  // namespace freshstand
