#pragma once
// A walk-in customer (and each member of the couple). It walks through four
// steps: in line, at the counter, at a table, leaving. The customer manager
// sends it into the line and to a seat, the table sends it home; this
// component decides the order, keeps the animation in step and notices
// arrival at each destination.
//
// Arrival, checked once a frame by the arrival routine: the agent has a
// planned path that is done (remaining distance within its stopping
// distance) and the customer stands still. Within 1.0 of `Goal` it has
// arrived and moves to its next step; farther away (a place further back in
// the line) it waits where it stands until a new destination clears
// `isReached`.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class NavAgent;
class WorldLabel;

class CustomerMovement : public Component {
 public:
  // How close to its goal a customer must stop to count as there.
  static constexpr float kArrivalDistance = 1.f;
  // Slower than this, in metres per second, a customer stands still.
  static constexpr float kStandingSpeed = 0.05f;
  // From standing at the head of the line to asking the till to serve.
  static constexpr double kOrderToSaleSeconds = 1.0;
  // From leaving the map to standing in line again.
  static constexpr double kReentrySeconds = 5.0;

  std::string_view TypeName() const override { return "CustomerMovement"; }

  Helper::CustomerType CustomerType = Helper::CustomerType::Normal;
  Helper::CurrentStep CustomerCurrentStep = Helper::CurrentStep::OnEnter;
  Handle<Entity> Goal;  // the destination that counts for arrival
  Handle<Entity> TempTarget;
  Handle<Entity> Table;  // written by the table manager
  Handle<Entity> Chair;
  int CurrentChairNumber = 0;
  Helper::AIState CurrentState = Helper::AIState::Idle;
  Handle<freshstand::Animator> animator;  // found among the children at the first run when unset
  Handle<NavAgent> agent;                 // the customer's own, found at the first run when unset
  Handle<WorldLabel> OrderText;           // its parent entity is the order bubble
  Handle<WorldLabel> NoSeatText;          // its parent entity is the "No Seat" bubble
  std::vector<StackData> Data = std::vector<StackData>(1);  // element 0: the carry stack
  int OrderAmount = 0;                                      // counted down while eating
  int TempOrderAmount = 0;                                  // still to be handed over at the till
  bool isReached = false;
  int CustomerID = 0;
  Handle<Entity> AngryEmoji;
  Handle<Entity> HappyEmoji;
  Handle<Entity> ChildPoint;

  void Start() override;

  // Applies the animation of CurrentState ("Run", "Sit", "MoveSpeed").
  void CheckState();
  // Draws the order for the customer's type, stores it in both amounts and returns it.
  int PlaceOrder();
  // "Carry" and "IdleType" are 1 while the carry stack holds an item.
  void CheckCustomerCarryItems();
  // Starts the arrival routine unless it runs.
  void UpdateCustomer();
  // One pass of the arrival check.
  void DoneReachingDestination();
  // Gives the customer a new place to walk to: isReached cleared, running. A
  // customer made this frame has no agent on the navmesh yet: it sets off
  // as soon as its agent is there.
  void WalkTo(glm::vec3 destination);
  // Where the customer was last sent.
  glm::vec3 WalkDestination() const;

  // The order bubble and the "No Seat" bubble.
  void ShowOrderBubble(bool shown);
  void ShowNoSeat(bool shown);
  bool ArrivalRoutineRunning() const { return static_cast<bool>(arrival_); }

 private:
  Routine RoutineReachedDestination();
  // One pass; false once the customer has left the map (the routine ends).
  bool ArrivalPass();
  void ArrivedAtGoal();
  void OrderAtCounter();
  void SitAtTable();
  void LeaveMap();

  // Hands a destination the agent could not take yet to it.
  void SendPendingWalk();

  RoutineHandle arrival_;
  bool walkPending_ = false;
  glm::vec3 walkDestination_{0.f};
};

}  // namespace freshstand
