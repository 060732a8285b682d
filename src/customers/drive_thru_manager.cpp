/*
 * Makes the lane's vehicles, keeps them in order in CarQueue and sends the served ones to the
 * exit. InstantiateAI calls CreateVehicle until the set number is made; after that the same
 * vehicles go round, out through UpdateCustomerQue and back in through ReuseAI. A vehicle's index
 * in CarQueue is its place in the lane, and LanePoint turns that index into a position, so
 * MoveLaneUp has to redirect the rest once the head is taken off.
 */
#include "customers/drive_thru_manager.hpp"

#include <algorithm>
#include <string>

#include "customers/car_movement.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

using Helper::CarAIState;
using Helper::CurrentStep;

CarMovement* MovementOf(Entity& vehicle) { return vehicle.GetComponent<CarMovement>(); }

}  // namespace

void DriveThruManager::Awake() {
  if (!instance) instance = this;
}

void DriveThruManager::Start() {
  if (!Manager) Manager = InstanceManager::instance;
  // One point per vehicle: MaxCounter 3 makes 4 vehicles, which need Points[0] to Points[3]. A
  // negative MaxCounter counts as 0 here.
  if (Points.size() < static_cast<std::size_t>(std::max(MaxCounter, 0)) + 1) {
    // Vehicles past the last point queue on it.
    Log::Error("DriveThruManager " + entity().Path() + ": the lane has " + std::to_string(Points.size()) +
               " Points for MaxCounter + 1 = " + std::to_string(MaxCounter + 1) + " vehicles");
  }
  StartRoutine(InstantiateAI());
}

// An index past the end is cut to the last point: with 4 points, 6 places behind gives Points[3].
// Without points the window's position serves, and without a window the world origin.
glm::vec3 DriveThruManager::LanePoint(std::size_t behind) const {
  if (Points.empty()) {
    const Entity* window = Target.get();
    return window ? window->transform().position() : glm::vec3(0.f);
  }
  const Entity* point = Points[std::min(behind, Points.size() - 1)].get();
  return point ? point->transform().position() : glm::vec3(0.f);
}

// ---------------------------------------------------------------- creation

Routine DriveThruManager::InstantiateAI() {
  // MaxCounter + 1 vehicles. A vehicle that leaves before the last one is
  // made lowers `counter`, so the number made is what ends the creation.
  while (counter <= MaxCounter && static_cast<int>(AIList.size()) <= MaxCounter && !CarTemplates.empty()) {
    Handle<CarMovement> made = CreateVehicle();
    co_await WaitForSeconds{kSpawnSeconds};
    if (CarMovement* m = made.get()) m->UpdateCustomer();
  }
}

CarMovement* DriveThruManager::CreateVehicle() {
  // The size is passed as the upper bound, so Range must leave that bound out for the index to
  // stay valid. InstantiateAI has already ruled out an empty list.
  const int index = world().random().Range(0, static_cast<int>(CarTemplates.size()));
  const ObjectTemplate& pattern = CarTemplates[static_cast<std::size_t>(index)];
  Entity* vehicle = pattern ? pattern.Instantiate(world(), SpawnPoint.get()) : nullptr;
  CarMovement* movement = vehicle ? MovementOf(*vehicle) : nullptr;
  if (!movement) {
    Log::Error("DriveThruManager " + entity().Path() + ": vehicle template " + std::to_string(index) +
               " makes no CarMovement");
    if (vehicle) world().Destroy(*vehicle);
    AIList.emplace_back();  // counted all the same, so a broken template cannot spin the creation
    counter += 1;
    return nullptr;
  }
  movement->manager = this;
  movement->Goal = Target;
  movement->CustomerID = counter;
  // The place right behind the last queued vehicle.
  movement->DriveTo(LanePoint(CarQueue.size()));
  // Pushed only after DriveTo: until then size() is this vehicle's own index, so with 2 queued it
  // heads for Points[2].
  CarQueue.emplace_back(vehicle);
  AIList.emplace_back(vehicle);
  counter += 1;
  return movement;
}

// ---------------------------------------------------------------- the lane

Entity* DriveThruManager::GetPeekCar() {
  while (!CarQueue.empty() && !CarQueue.front()) CarQueue.pop_front();  // destroyed ones
  PeekCar = CarQueue.empty() ? Handle<Entity>() : CarQueue.front();
  return PeekCar.get();
}

void DriveThruManager::UpdateCustomerQue() {
  if (Entity* head = GetPeekCar()) {
    CarMovement* movement = MovementOf(*head);
    carMovt = movement;
    if (!movement) {
      Log::Error("DriveThruManager: the head of the lane " + head->Path() + " has no CarMovement");
      return;
    }
    carAgent = movement->agent;
    movement->Goal = ExitPoint;
    if (movement->IsDrone()) {
      if (Entity* body = movement->DroneObject.get()) {
        // The constant is a world height, but the move is relative to the body's holder: with the
        // holder at y 2 the target is 10 - 2 = 8.
        const Entity* holder = body->parent();
        const float base = holder ? holder->transform().position().y : 0.f;
        world().tweens().MoveAxis(*body, Axis::Y, kDroneExitHeight - base, kDroneRiseSeconds);
      }
    }
    const Entity* exit = ExitPoint.get();
    // Without an exit the head stays queued and nobody moves up. Later calls can end here again,
    // hence the flag that logs it once.
    if (!exit) {
      if (!missingExitLogged_) {
        Log::Error("DriveThruManager " + entity().Path() +
                   ": no ExitPoint; the served vehicle stays at the window");
        missingExitLogged_ = true;
      }
      return;
    }
    movement->ShowOrderBubble(false);
    movement->DriveTo(exit->transform().position());
    movement->CurrentState = CarAIState::Running;
    DequeCar = head;
    // Taken off before MoveLaneUp, so that the next vehicle is index 0 there and drives to the
    // window.
    CarQueue.pop_front();
  }
  MoveLaneUp();
}

void DriveThruManager::MoveLaneUp() {
  updateQueueCount = 0;
  for (const Handle<Entity>& queued : CarQueue) {
    if (Entity* vehicle = queued.get()) {
      // An inactive or destroyed vehicle is not driven, but the count below still goes up for it,
      // so those behind keep its place free.
      if (CarMovement* movement = MovementOf(*vehicle); movement && vehicle->activeInHierarchy()) {
        movement->DriveTo(LanePoint(static_cast<std::size_t>(updateQueueCount)));
      }
    }
    updateQueueCount += 1;
  }
}

void DriveThruManager::ReuseAI(Entity& vehicle) {
  CarMovement* movement = MovementOf(vehicle);
  if (!movement) {
    Log::Error("DriveThruManager: " + vehicle.Path() + " cannot come back: it has no CarMovement");
    return;
  }
  if (const Entity* spawn = SpawnPoint.get()) {
    vehicle.transform().SetPosition(spawn->transform().position());
    vehicle.transform().SetRotation(spawn->transform().rotation());
  }
  vehicle.SetActive(true);
  movement->CustomerCurrentStep = CurrentStep::OnEnter;
  movement->Goal = Target;
  movement->ShowOrderBubble(false);
  movement->LandDroneBody();
  CarQueue.emplace_back(&vehicle);
  // Already pushed, unlike in CreateVehicle, hence the - 1: as third in the queue it drives to
  // Points[2].
  movement->DriveTo(LanePoint(CarQueue.size() - 1));
  counter += 1;
  world().tweens().DelayedCall(
      kReuseRestartSeconds,
      [back = Handle<CarMovement>(movement)] {
        if (CarMovement* m = back.get()) m->UpdateCustomer();
      },
      true, Handle<Object>(this));
}

}  // namespace freshstand
