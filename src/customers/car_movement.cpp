/*
 * Moves one vehicle through the lane. DriveTo stores a destination and SendPendingDrive offers it
 * to the agent until it is accepted. ArrivalPass then waits for a standstill near `Goal` and calls
 * ArrivedAtGoal, which advances the step and either places the order or leaves. LeaveLane switches
 * the vehicle off and leaves its return to a delayed call.
 */
#include "customers/car_movement.hpp"

#include <string>

#include "core/item_ledger.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::CarAIState;
using Helper::CurrentStep;
using Helper::CustomerType;

}  // namespace

void CarMovement::Start() {
  if (!agent) agent = entity().GetComponent<NavAgent>();
  CurrentState = CarAIState::Stop;
  LandDroneBody();
  SendPendingDrive();
}

int CarMovement::PlaceOrder() {
  int amount = 0;
  // Range leaves out its upper bound: (1, 2) gives 1, and (2, 5) gives 2, 3 or 4.
  switch (CustomerType) {
    case CustomerType::Normal: amount = world().random().Range(1, 2); break;
    case CustomerType::Vip: amount = world().random().Range(2, 5); break;
    default: return 0;  // other visitors do not drive up
  }
  OrderAmount = amount;
  TempOrderAmount = amount;
  return amount;
}

void CarMovement::ShowOrderBubble(bool shown) {
  WorldLabel* label = OrderText.get();
  Entity* bubble = label ? label->entity().parent() : nullptr;
  if (bubble && bubble->activeSelf() != shown) bubble->SetActive(shown);
}

void CarMovement::LandDroneBody() {
  Entity* body = DroneObject.get();
  if (!body) return;
  // The first call only records the resting position, so it must come before anything moves the
  // body; Start calls it for that. Later calls stop the body's tweens before putting it back, as a
  // running one would move it away again.
  if (!droneRestKnown_) {
    droneRest_ = body->transform().localPosition();
    droneRestKnown_ = true;
    return;
  }
  world().tweens().KillTarget(*body);
  body->transform().SetLocalPosition(droneRest_);
}

void CarMovement::DriveTo(glm::vec3 destination) {
  driveDestination_ = destination;
  drivePending_ = true;
  SendPendingDrive();
  CurrentState = CarAIState::Running;
  isReached = false;
}

void CarMovement::SendPendingDrive() {
  if (!drivePending_) return;
  // DriveTo can run before Start has filled `agent`, so the agent is looked up here as well. The
  // pending flag is cleared only when the agent takes the destination; a refused one is offered
  // again by Start or the next arrival pass.
  NavAgent* nav = agent ? agent.get() : entity().GetComponent<NavAgent>();
  if (!nav) return;
  nav->isStopped = false;
  if (nav->SetDestination(driveDestination_)) drivePending_ = false;
}

// ---------------------------------------------------------------- arrival

void CarMovement::UpdateCustomer() {
  if (arrival_ || !entity().activeInHierarchy()) return;
  arrival_ = StartRoutine(RoutineReachDestination());
}

Routine CarMovement::RoutineReachDestination() {
  while (ArrivalPass()) co_await WaitForNextFrame{};
  arrival_ = {};
}

void CarMovement::DoneReachingDestination() { ArrivalPass(); }

bool CarMovement::ArrivalPass() {
  SendPendingDrive();
  NavAgent* nav = agent.get();
  // `isReached` keeps a standing vehicle from arriving twice: passes end here until DriveTo clears
  // it.
  if (!nav || drivePending_ || nav->pathPending() || isReached) return true;
  // The agent's own arrival counts too: it brakes from there and may stop a
  // little past its stopping distance.
  if (!nav->arrived() && nav->RemainsFartherThan(nav->stoppingDistance)) return true;
  CurrentState = CarAIState::Stop;
  if ((nav->hasPath() || nav->arrived()) && glm::length(nav->velocity()) > kStandingSpeed) return true;

  // Set before the distance test, so a vehicle that stops 6 units short of `Goal` is not tested
  // again until DriveTo gives it a new place.
  isReached = true;
  const Entity* goal = Goal.get();
  if (!goal ||
      glm::distance(entity().transform().position(), goal->transform().position()) > kArrivalDistance) {
    return true;  // a place further back in the lane
  }
  // Read before ArrivedAtGoal changes it. A vehicle that arrived as OnEnter keeps the routine
  // running for its way to the exit; one that arrived as OnCounter has just left.
  const CurrentStep was = CustomerCurrentStep;
  ArrivedAtGoal();
  return was != CurrentStep::OnCounter && was != CurrentStep::OnTable;  // leaving ends the routine
}

void CarMovement::ArrivedAtGoal() {
  const CurrentStep was = CustomerCurrentStep;
  if (static_cast<int>(was) < static_cast<int>(CurrentStep::OnExit)) {
    // The step advances by its number, so the enum's values must follow the route. The switch
    // below still acts on the step the vehicle arrived with.
    CustomerCurrentStep = static_cast<CurrentStep>(static_cast<int>(was) + 1);
  }
  switch (was) {
    case CurrentStep::OnEnter: OrderAtWindow(); break;
    case CurrentStep::OnCounter:
    case CurrentStep::OnTable: LeaveLane(); break;
    default: CurrentState = CarAIState::Stop; break;
  }
}

void CarMovement::OrderAtWindow() {
  if (!OrderText) return;
  StationSound(IsDrone() ? "DroneHorn" : "TrafficSound");
  const int amount = PlaceOrder();
  OrderText->text = std::to_string(amount);
  ShowOrderBubble(true);
  CurrentState = CarAIState::Stop;
  // The window is looked up when the delay ends, not when the order is placed, and without one no
  // sale is asked for.
  world().tweens().DelayedCall(
      kOrderToSaleSeconds,
      [] {
        if (DriveThruSalePoint* window = DriveThruSalePoint::Instance.get()) window->SaleItem();
      },
      false, Handle<Object>(this));
}

void CarMovement::DroneScenario() {
  CustomerCurrentStep = CurrentStep::OnExit;
  LeaveLane();
}

void CarMovement::LeaveLane() {
  CustomerCurrentStep = CurrentStep::OnExit;
  DriveThruManager* lane = manager.get();
  if (lane) lane->counter -= 1;
  if (!Data.empty()) {
    StackData& hold = Data[0];
    hold.distanceY = 0.f;
    if (IsDrone()) {
      // The drone delivers what it carried: it goes with it.
      for (const Handle<Entity>& item : hold.items) {
        if (Entity* e = item.get()) {
          // The ledger is told first, while the entity still exists.
          ItemLedger::Ended(*e, ItemLedger::End::Sold);
          world().Destroy(*e);
        }
      }
      hold.count = 0;
    }
    // A car's goods went one by one after each hand-over; only their handles are left.
    hold.items.clear();
  }
  if (lane) {
    // The manager, not this vehicle, is given as the call's owner, because the vehicle is switched
    // off below. The handle checks cover either one being destroyed during the delay.
    lane->world().tweens().DelayedCall(
        kReentrySeconds,
        [self = Handle<CarMovement>(this)] {
          if (!self) return;
          if (DriveThruManager* m = self->manager.get()) m->ReuseAI(self->entity());
        },
        false, Handle<Object>(lane));
  } else {
    Log::Error("CarMovement " + entity().Path() +
               ": left the lane without a drive-thru manager to return to");
  }
  // DroneScenario gets here without the arrival routine ending by itself, so the handle is cleared
  // here too; UpdateCustomer starts a new routine only when it is empty.
  arrival_ = {};
  entity().SetActive(false);
}

}  // namespace freshstand
