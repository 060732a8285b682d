/*
 * Carries a customer through a visit: to the counter, to a table and off the map. WalkTo records a
 * destination and SendPendingWalk hands it to the navigation agent. The arrival routine then polls
 * ArrivalPass each frame until the customer stands still, and compares its position with Goal.
 * Close enough, ArrivedAtGoal advances the step and starts what belongs to the place reached.
 * Whoever sends a customer on must therefore set Goal as well as call WalkTo, or the walk ends in
 * mere waiting.
 */
#include "customers/customer_movement.hpp"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "customers/customer_manager.hpp"
#include "customers/sale_point.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::AIState;
using Helper::CurrentStep;
using Helper::CustomerType;

// The walker speed, in metres per second, at which the run cycle plays at its own rate.
constexpr float kRunCycleSpeed = 3.5f;
// Seconds to turn to face the table on sitting down.
constexpr double kFaceTableSeconds = 0.2;

// The bubble is the label's parent, so a label without a parent changes nothing. SetActive is
// called only when the state really differs.
void SetParentShown(const Handle<WorldLabel>& label, bool shown) {
  if (WorldLabel* l = label.get()) {
    if (Entity* bubble = l->entity().parent()) {
      if (bubble->activeSelf() != shown) bubble->SetActive(shown);
    }
  }
}

}  // namespace

void CustomerMovement::Start() {
  if (!animator) animator = entity().GetComponentInChildren<Animator>();
  if (!agent) agent = entity().GetComponent<NavAgent>();
  // The couple stands where the manager put them until its show walks them.
  if (CustomerType != CustomerType::Couple) CurrentState = AIState::Running;
  // WalkTo may have run before the animator was found, when CheckState returns early, so the state
  // is applied again here.
  CheckState();
  SendPendingWalk();
}

void CustomerMovement::CheckState() {
  Animator* a = animator.get();
  if (!a) return;
  switch (CurrentState) {
    // Idle leaves "Sit" as it was; Running and the default case clear it. A customer getting up
    // from a table therefore stands up through the running state.
    case AIState::Idle: a->SetBool("Run", false); break;
    case AIState::Walking: break;
    case AIState::Eating:
      a->SetBool("Run", false);
      a->SetBool("Sit", true);
      break;
    case AIState::Running:
      a->SetBool("Run", true);
      a->SetBool("Sit", false);
      break;
    default:
      a->SetBool("Run", false);
      a->SetBool("Sit", false);
      break;
  }
  // The run cycle keeps pace with the agent's top speed.
  if (const NavAgent* nav = agent.get()) a->SetFloat("MoveSpeed", nav->speed / kRunCycleSpeed);
}

// With Range's upper bound exclusive, as CreateCustomer's template index needs it to be, Normal
// orders 1, Vip 2 to 4 and Couple 9 to 14. DeliveryBoy returns early and leaves both stored
// amounts untouched.
int CustomerMovement::PlaceOrder() {
  Random& random = world().random();
  int amount = 0;
  switch (CustomerType) {
    case CustomerType::Normal: amount = random.Range(1, 2); break;
    case CustomerType::Vip: amount = random.Range(2, 5); break;
    case CustomerType::Couple: amount = random.Range(9, 15); break;
    case CustomerType::DeliveryBoy: return 0;
  }
  OrderAmount = amount;
  TempOrderAmount = amount;
  return amount;
}

void CustomerMovement::CheckCustomerCarryItems() {
  Animator* a = animator.get();
  if (!a) return;
  const float carrying = !Data.empty() && Data[0].LiveTop() ? 1.f : 0.f;
  a->SetFloat("Carry", carrying);
  a->SetFloat("IdleType", carrying);
}

void CustomerMovement::ShowOrderBubble(bool shown) { SetParentShown(OrderText, shown); }

void CustomerMovement::ShowNoSeat(bool shown) {
  if (shown) {
    if (WorldLabel* label = NoSeatText.get()) label->text = "No Seat";
  }
  SetParentShown(NoSeatText, shown);
  SetShown(AngryEmoji, shown);
}

void CustomerMovement::WalkTo(glm::vec3 destination) {
  walkDestination_ = destination;
  walkPending_ = true;
  SendPendingWalk();
  CurrentState = AIState::Running;
  CheckState();
  // Clearing the flag lets the arrival check judge this new walk; while it is set, ArrivalPass
  // does nothing more.
  isReached = false;
}

glm::vec3 CustomerMovement::WalkDestination() const { return walkDestination_; }

void CustomerMovement::SendPendingWalk() {
  if (!walkPending_) return;
  // Before Start has filled agent, the component is looked up directly, since the manager calls
  // WalkTo right after creating a customer.
  NavAgent* nav = agent ? agent.get() : entity().GetComponent<NavAgent>();
  if (!nav) return;
  nav->isStopped = false;
  // A refused destination stays pending. ArrivalPass offers it again on later passes and does not
  // judge arrival until it is accepted.
  if (nav->SetDestination(walkDestination_)) walkPending_ = false;
}

// ---------------------------------------------------------------- arrival

void CustomerMovement::UpdateCustomer() {
  // A second routine is never started beside a running one, and an inactive customer gets none.
  if (arrival_ || !entity().activeInHierarchy()) return;
  arrival_ = StartRoutine(RoutineReachedDestination());
}

Routine CustomerMovement::RoutineReachedDestination() {
  while (ArrivalPass()) co_await WaitForNextFrame{};
  // Emptying the handle is what allows UpdateCustomer to start the check again on the next visit.
  arrival_ = {};
}

void CustomerMovement::DoneReachingDestination() { ArrivalPass(); }

bool CustomerMovement::ArrivalPass() {
  if (CustomerType == CustomerType::Couple) return true;  // the manager's show moves the couple
  SendPendingWalk();
  NavAgent* nav = agent.get();
  // Returning true means keep polling. With isReached set, one stop is handled once, however many
  // frames the customer stands there.
  if (!nav || walkPending_ || nav->pathPending() || isReached) return true;
  // The agent's own arrival counts too: it brakes from there and may stop a
  // little past its stopping distance.
  if (!nav->arrived() && nav->RemainsFartherThan(nav->stoppingDistance)) return true;
  CurrentState = AIState::Running;
  if ((nav->hasPath() || nav->arrived()) && glm::length(nav->velocity()) > kStandingSpeed)
    return true;  // still moving

  // Set before the step's action, so that a WalkTo made during that action could still clear it.
  isReached = true;
  const Entity* goal = Goal.get();
  if (goal &&
      glm::distance(entity().transform().position(), goal->transform().position()) <= kArrivalDistance) {
    // Saved first because ArrivedAtGoal advances the step. Leaving from the table is the one case
    // that returns false and ends the routine.
    const CurrentStep was = CustomerCurrentStep;
    ArrivedAtGoal();
    return was != CurrentStep::OnTable;  // arriving home ends the visit
  }
  // Stopped away from the goal, say at z = 7 with the head at z = 10, the customer idles and its
  // step stays the same.
  CurrentState = CustomerCurrentStep == CurrentStep::OnTable ? AIState::Eating : AIState::Idle;
  CheckState();
  return true;
}

void CustomerMovement::ArrivedAtGoal() {
  const CurrentStep was = CustomerCurrentStep;
  if (static_cast<int>(was) < static_cast<int>(CurrentStep::OnExit)) {
    // Relies on the enumerators following the order of the visit; OnExit is the last and is not
    // passed.
    CustomerCurrentStep = static_cast<CurrentStep>(static_cast<int>(was) + 1);
  }
  // The old step picks the action: a customer who was OnEnter has just reached the counter and
  // orders, one who was OnCounter has just reached its seat.
  switch (was) {
    case CurrentStep::OnEnter: OrderAtCounter(); break;
    case CurrentStep::OnCounter: SitAtTable(); break;
    case CurrentStep::OnTable: LeaveMap(); break;
    default:
      CurrentState = AIState::Idle;
      CheckState();
      break;
  }
}

void CustomerMovement::OrderAtCounter() {
  StationSound("BG");
  const int amount = PlaceOrder();
  if (WorldLabel* label = OrderText.get()) label->text = std::to_string(amount);
  ShowOrderBubble(true);
  CurrentState = AIState::Idle;
  world().tweens().DelayedCall(
      kOrderToSaleSeconds,
      [] {
        if (SalePoint* till = SalePoint::Instance.get()) till->SaleItem();
      },
      false, Handle<Object>(this));
  CheckState();
}

void CustomerMovement::SitAtTable() {
  if (Entity* table = Table.get()) {
    glm::vec3 at = table->transform().position();
    // Looking at a point at the customer's own height keeps the turn level instead of tilting the
    // body.
    at.y = entity().transform().position().y;
    world().tweens().LookAt(entity(), at, kFaceTableSeconds);
  }
  CurrentState = AIState::Eating;
  if (Entity* table = Table.get()) {
    if (TableManager* tables = TableManager::Find()) tables->PlaceItemStackOnTable(*this, *table);
    // The type needs its namespace because the member Table hides the name inside this class.
    if (auto* seat = table->GetComponent<freshstand::Table>()) seat->TableProcessStart();
  }
  CheckState();
}

void CustomerMovement::LeaveMap() {
  CustomerManager* manager = CustomerManager::instance.get();
  // Taken off here and added back by ReuseAI, so the customer is out of the count while away.
  if (manager) manager->counter -= 1;
  if (!Data.empty()) Data[0].distanceY = 0.f;
  if (manager) {
    // Scheduled through the manager, as this entity is switched off just below. With no manager
    // the customer does not come back.
    manager->world().tweens().DelayedCall(
        kReentrySeconds,
        [self = Handle<CustomerMovement>(this)] {
          CustomerManager* m = CustomerManager::instance.get();
          if (m && self) m->ReuseAI(self->entity());
        },
        false, Handle<Object>(manager));
  }
  entity().SetActive(false);
}

}  // namespace freshstand
