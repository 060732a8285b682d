/*
 * Keeps the walk-in line moving and decides when a delivery boy or couple may arrive. A creation
 * routine fills the line, and the customers' own arrival checks then carry them to the counter.
 * UpdateCustomerQue takes the head off for a seat and shifts those behind it, and ReuseAI puts a
 * departed customer back at the end. The deque holds who is waiting, while counter drops in
 * CustomerMovement::LeaveMap and rises again in ReuseAI. On two maps OnUpdate also runs the
 * visitor countdowns, with counterDelivery passing the turn between them.
 */
#include "customers/customer_manager.hpp"

#include <string>

#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "customers/customer_movement.hpp"
#include "customers/table_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::AIState;
using Helper::CurrentStep;

CustomerMovement* MovementOf(Entity& customer) { return customer.GetComponent<CustomerMovement>(); }

int TutorialStep() { return GlobalData::GetCurrentStepNumber(GlobalData::MapName()); }

}  // namespace

void CustomerManager::Awake() {
  if (!instance) instance = this;
}

void CustomerManager::Start() {
  if (!Manager) Manager = InstanceManager::instance;
  StartRoutine(InstantiateAI());
}

void CustomerManager::Update() {
  // Without a registry no visitor countdown runs, but Start has launched the creation of walk-in
  // customers all the same.
  if (Manager) OnUpdate();
}

glm::vec3 CustomerManager::QueuePlace(float behind) const {
  const Entity* head = Target.get();
  const glm::vec3 at = head ? head->transform().position() : glm::vec3(0.f);
  // With the head at z = 10, the customer 3 places behind stands at z = 7. Without a Target the
  // line starts at the origin.
  return {at.x, at.y, at.z - behind * kQueueSpacing};
}

// ---------------------------------------------------------------- creation

Routine CustomerManager::InstantiateAI() {
  // A customer who leaves while this loop still runs lowers counter and so makes room for one
  // more. Once the loop has ended nothing here restarts it; returning customers come through
  // ReuseAI.
  while (counter < MaxCounter && !CustomerTemplates.empty()) {
    CreateCustomer();
    // Copied because a later creation overwrites initAI. The handle is resolved again after the
    // wait, since the customer may be gone by then.
    Handle<Entity> created = initAI;
    co_await WaitForSeconds{kSpawnSeconds};
    if (Entity* c = created.get()) {
      if (CustomerMovement* m = MovementOf(*c)) m->UpdateCustomer();
    }
  }
}

void CustomerManager::CreateCustomer() {
  // Steps up to and including 11 use template 0; from step 12 the choice is random. Range must
  // exclude its upper bound, as an index equal to the size would be out of bounds.
  const std::size_t index =
      TutorialStep() > kVariedLooksAfterStep
          ? static_cast<std::size_t>(world().random().Range(0, static_cast<int>(CustomerTemplates.size())))
          : 0;
  const ObjectTemplate& pattern = CustomerTemplates[index];
  Entity* customer = pattern ? pattern.Instantiate(world(), SpawnPoint.get()) : nullptr;
  CustomerMovement* movement = customer ? MovementOf(*customer) : nullptr;
  if (!movement) {
    Log::Error("CustomerManager " + entity().Path() + ": customer template " + std::to_string(index) +
               " makes no CustomerMovement");
    counter += 1;  // counted all the same, so a broken template cannot spin the creation
    return;
  }
  initAI = customer;
  // The goal is the head of the line even for a customer sent further back. The arrival check
  // compares with Goal, so those standing farther off wait instead of ordering.
  movement->Goal = Target;
  movement->CustomerID = counter;

  // Behind the last customer made while it is still in line; otherwise behind the line as it stands.
  glm::vec3 place = QueuePlace(static_cast<float>(counter));
  if (!AIList.empty()) {
    Entity* last = AIList.back().get();
    CustomerMovement* lastMovement = last ? MovementOf(*last) : nullptr;
    if (lastMovement && lastMovement->CustomerCurrentStep == CurrentStep::OnEnter) {
      // This uses where the last customer was sent, not where it is now, so it holds while that
      // customer is still walking: sent to z = 7, it puts the new one at z = 6.
      place.z = lastMovement->WalkDestination().z - kQueueSpacing;
    } else {
      // The new customer is not in the deque yet, so its size is the number ahead: with 2 waiting,
      // the place is 2 behind the head.
      place = QueuePlace(static_cast<float>(CustomerQueue.size()));
    }
  }
  movement->WalkTo(place);

  CustomerQueue.emplace_back(customer);
  AIList.emplace_back(customer);
  counter += 1;
}

// ---------------------------------------------------------------- the line

Entity* CustomerManager::GetPeekCustomer() {
  while (!CustomerQueue.empty() && !CustomerQueue.front()) CustomerQueue.pop_front();  // destroyed ones
  // Destroyed customers are dropped at the front alone. One further back stays in the deque, and
  // counts in its size, until it gets there.
  PeekCustomer = CustomerQueue.empty() ? Handle<Entity>() : CustomerQueue.front();
  return PeekCustomer.get();
}

void CustomerManager::UpdateCustomerQue() {
  if (Entity* head = GetPeekCustomer()) {
    CustomerMovement* movement = MovementOf(*head);
    customerMovt = movement;
    TableManager* tables = TableManager::Find();
    if (!movement) {
      Log::Error("CustomerManager: the head of the line has no CustomerMovement");
      return;
    }
    const Handle<Entity> seat = tables ? tables->ReturnTableDestination() : Handle<Entity>();
    // The seat has to replace the counter as the goal, or stopping at the table would not count as
    // arriving. Without a free seat the goal becomes empty, and the next call asks again.
    movement->Goal = seat;
    if (!seat) {
      movement->ShowOrderBubble(false);
      movement->ShowNoSeat(true);
      return;  // stays at the head; the line waits
    }
    movement->ShowOrderBubble(false);
    movement->ShowNoSeat(false);
    movement->WalkTo(seat->transform().position());
    // Removed only once a seat is certain, so a customer who finds none keeps the head of the
    // line.
    CustomerQueue.pop_front();
  }
  MoveLineUp();
}

void CustomerManager::MoveLineUp() {
  for (const Handle<Entity>& queued : CustomerQueue) {
    Entity* customer = queued.get();
    if (!customer || !customer->activeInHierarchy()) continue;
    CustomerMovement* movement = MovementOf(*customer);
    if (!movement || movement->CustomerCurrentStep != CurrentStep::OnEnter) continue;
    // Steps from the last destination, not the current position. Two calls in quick succession
    // move a customer sent to z = 7 on to z = 9, wherever it is on the way.
    movement->WalkTo(movement->WalkDestination() + glm::vec3(0.f, 0.f, kQueueSpacing));
  }
}

void CustomerManager::ReuseAI(Entity& customer) {
  CustomerMovement* movement = MovementOf(customer);
  if (!movement) {
    Log::Error("CustomerManager: " + customer.Path() + " cannot come back: it has no CustomerMovement");
    return;
  }
  customer.SetActive(true);
  // Back to the first step, so that reaching the head of the line makes the customer order again.
  movement->CustomerCurrentStep = CurrentStep::OnEnter;
  movement->Goal = Target;
  movement->ShowOrderBubble(false);
  movement->ShowNoSeat(false);
  movement->WalkTo(QueuePlace(static_cast<float>(CustomerQueue.size())));
  CustomerQueue.emplace_back(&customer);
  counter += 1;
  // The arrival routine ended when the customer left the map, so it has to be started anew. The
  // entity is active by now, which UpdateCustomer requires.
  world().tweens().DelayedCall(
      kReuseRestartSeconds,
      [back = Handle<CustomerMovement>(movement)] {
        if (CustomerMovement* m = back.get()) m->UpdateCustomer();
      },
      true, Handle<Object>(this));
}

// ---------------------------------------------------------------- special visitors

void CustomerManager::OnUpdate() {
  const int map = MapScenes::MapIndex();
  const int step = TutorialStep();
  if (map == MapScenes::kIceCreamMapIndex) {
    if (step < kIceCreamVisitorsFromStep) return;
    DeliveryBoyTimer();
    CoupleTimer(false);
  } else if (map == MapScenes::kJuiceMapIndex) {
    if (step < kJuiceVisitorsFromStep) return;
    DeliveryBoyTimer();
    CoupleTimer(true);
  }
}

void CustomerManager::DeliveryBoyTimer() {
  // The countdown stands still while either visitor is present or the couple has the turn.
  if (initBoy || counterDelivery != 0 || Man) return;
  TimeToActiveDeliveryBoy -= static_cast<float>(world().time().deltaTime);
  if (TimeToActiveDeliveryBoy <= 0.f) {
    TimeToActiveDeliveryBoy = kDeliveryBoyInterval;
    InitDeliveryBoy();
  }
}

void CustomerManager::CoupleTimer(bool juiceMap) {
  if (Man || initBoy || counterDelivery != 1) return;
  if (juiceMap && !isSpecialTableActive()) return;
  TimeToActiveCouple -= static_cast<float>(world().time().deltaTime);
  // Booking is tried again on later frames until a seat is found. After a 120 s interval the first
  // 90 s pass without a try; the initial 15 s start inside the window.
  if (TimeToActiveCouple < kCoupleReserveWindow && !ManSeat) {
    ManSeat = juiceMap ? CheckTableForReserveJuice() : CheckTableForReserve();
  }
  if (TimeToActiveCouple > 0.f) return;
  if (juiceMap) {
    // On the juice map the turn goes back to the delivery boy even when no seat was booked. On the
    // ice cream map a couple without a seat keeps the turn and counts down another 120 s.
    counterDelivery = 0;
    TimeToActiveCouple = kCoupleIntervalJuice;
  } else {
    TimeToActiveCouple = kCoupleIntervalIceCream;
  }
  InitCouple();
}

void CustomerManager::InitDeliveryBoy() {
  counterDelivery = 1;  // his turn is over
  SpawnDeliveryBoyVisitor();
}

void CustomerManager::InitCouple() {
  if (!ManSeat) return;
  currentIndex = 0;
  counterDelivery = 0;
  counterCouple = 1;
  SpawnCoupleVisitor();
  if (!Man) {
    // Nobody came for the booking: the table goes back to the walk-in customers.
    if (TableManager* tables = TableManager::Find()) tables->ReleaseCoupleBooking(ManSeat);
    // An empty ManSeat lets the next countdown book again.
    ManSeat = {};
  }
}

Handle<Entity> CustomerManager::CheckTableForReserve() {
  TableManager* tables = TableManager::Find();
  return tables ? tables->ReturnTableDestinationForCouple() : Handle<Entity>();
}

Handle<Entity> CustomerManager::CheckTableForReserveJuice() {
  TableManager* tables = TableManager::Find();
  return tables ? tables->ReturnTableDestinationForCouple_Juice() : Handle<Entity>();
}

bool CustomerManager::isSpecialTableActive() {
  TableManager* tables = TableManager::Find();
  return tables && tables->isSpecialTableUnlock();
}

void CustomerManager::SetCameraAndJoystcik(bool value) {
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->SetCameraAndJoystcik(value);
}

void CustomerManager::EnableOrDisableConfetti(bool status) {
  if (Entity* confetti = ConfettiOnCarpet.get()) {
    // Switches the children and leaves the parent entity's own active flag as it is.
    for (Entity* child : confetti->children()) child->SetActive(status);
  }
}

void CustomerManager::MakeGameFlow() { AdvanceTutorial(); }

}  // namespace freshstand
