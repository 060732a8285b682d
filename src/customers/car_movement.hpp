#pragma once
// A drive-thru vehicle: a car, or a drone whose flying body hovers over its
// agent. The drive-thru manager sends it up the lane; this component notices
// each arrival, orders at the window and leaves the lane at the exit.
//
// Steps: in the lane (`OnEnter`), at the window (`OnCounter`, the order shown
// in its bubble), then, served, on the way to the exit; at the exit it is
// switched off (`OnExit`) and comes back to the end of the lane 5 s later.
//
// Arrival, checked once a frame by the arrival routine: the agent has a
// planned path that is done and the vehicle stands still. Within 2.0 of
// `Goal` it has arrived and moves to its next step; farther away (a place
// further back in the lane) it waits until the lane moves up.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class DriveThruManager;
class NavAgent;
class WorldLabel;

class CarMovement : public Component {
 public:
  // How close to its goal a vehicle must stop to count as there.
  static constexpr float kArrivalDistance = 2.f;
  // Slower than this, in metres per second, a vehicle stands still.
  static constexpr float kStandingSpeed = 0.05f;
  // From stopping at the window to asking the window to serve.
  static constexpr double kOrderToSaleSeconds = 1.0;
  // From leaving at the exit to coming back to the lane.
  static constexpr double kReentrySeconds = 5.0;

  std::string_view TypeName() const override { return "CarMovement"; }

  Helper::CustomerType CustomerType = Helper::CustomerType::Normal;
  Helper::VehicleType VehicleType = Helper::VehicleType::Car;
  Helper::CurrentStep CustomerCurrentStep = Helper::CurrentStep::OnEnter;
  Handle<Entity> Goal;  // the window while in the lane, then the exit
  Handle<Entity> TempTarget;
  Handle<Entity> Table;
  Handle<Entity> Chair;
  int CurrentChairNumber = 0;
  Handle<Entity> DroneObject;  // a drone's flying body
  Helper::CarAIState CurrentState = Helper::CarAIState::Stop;
  Handle<NavAgent> agent;        // the vehicle's own, found at the first run when unset
  Handle<WorldLabel> OrderText;  // its parent entity is the order bubble
  std::vector<StackData> Data = std::vector<StackData>(1);  // element 0 receives the goods
  int OrderAmount = 0;
  int TempOrderAmount = 0;  // still to be handed over at the window
  bool isReached = false;
  int CustomerID = 0;
  Handle<DriveThruManager> manager;  // the manager that made it

  void Start() override;

  // Draws the order for the vehicle's type (a normal one 1, a VIP 2 to 4),
  // stores it in both amounts and returns it; other types order nothing.
  int PlaceOrder();
  // Starts the arrival routine unless it runs.
  void UpdateCustomer();
  // One pass of the arrival check.
  void DoneReachingDestination();
  // Leaves the lane at once, without the arrival check.
  void DroneScenario();
  // Gives the vehicle a new place to drive to: isReached cleared, running. A
  // vehicle made this frame drives off as soon as its agent is on the navmesh.
  void DriveTo(glm::vec3 destination);
  glm::vec3 DriveDestination() const { return driveDestination_; }
  void ShowOrderBubble(bool shown);
  // The drone's body back where it hovers when it is in the lane.
  void LandDroneBody();
  bool IsDrone() const { return VehicleType == Helper::VehicleType::Drone; }
  bool ArrivalRoutineRunning() const { return static_cast<bool>(arrival_); }

 private:
  Routine RoutineReachDestination();
  // One pass; false once the vehicle has left the lane (the routine ends).
  bool ArrivalPass();
  void ArrivedAtGoal();
  void OrderAtWindow();
  void LeaveLane();
  void SendPendingDrive();

  RoutineHandle arrival_;
  bool drivePending_ = false;
  glm::vec3 driveDestination_{0.f};
  bool droneRestKnown_ = false;
  glm::vec3 droneRest_{0.f};  // the drone body's local position in the lane
};

}  // namespace freshstand
