#pragma once
// The walk-in customers of a map: created one every 2 s at the spawn point
// until MaxCounter exist, lined up first-in first-out in front of the sale
// counter, handed a seat once their order is served, and taken back into the
// line 5 s after they leave. It also times the two special visitors, the
// delivery boy and the couple, who take turns once the tutorial is far
// enough.
//
// The line runs from `Target` towards negative z, 1.0 apart; every place has
// the x and y of `Target`.
//
// The special-visitor timers run in OnUpdate, once a frame while the map's
// registry is set (Update calls it).

#include <deque>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/helper_records.hpp"
#include "core/instance_slot.hpp"
#include "core/map/instance_manager.hpp"
#include "core/object_template.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CustomerMovement;

class CustomerManager : public Component {
 public:
  static constexpr float kQueueSpacing = 1.f;          // between two places in the line
  static constexpr double kSpawnSeconds = 2.0;         // between two new customers
  static constexpr double kReuseRestartSeconds = 0.5;  // re-entry to the arrival check, real time
  // Tutorial steps from which a map's special visitors come, and after which customers vary.
  static constexpr int kVariedLooksAfterStep = 11;
  static constexpr int kJuiceVisitorsFromStep = 26;
  static constexpr int kIceCreamVisitorsFromStep = 20;
  // The visitor timers, in seconds.
  static constexpr float kDeliveryBoyInterval = 180.f;
  static constexpr float kCoupleIntervalIceCream = 120.f;
  static constexpr float kCoupleIntervalJuice = 30.f;
  static constexpr float kCoupleReserveWindow = 30.f;  // a seat is booked during the countdown's last seconds
  // The camera shows: close-ups at size 7, the couple's wide shot at 14, back to the map's 11.
  static constexpr double kShowMoveSeconds = 0.75;
  static constexpr double kShowHoldSeconds = 1.0;
  static constexpr float kCloseUpSize = 7.f;
  static constexpr float kPlaySize = 11.f;
  static constexpr float kCarpetWideSize = 14.f;
  static constexpr double kCoupleFocusAfterSeconds = 1.0;
  static constexpr double kCoupleWalkAfterSeconds = 4.0;
  static constexpr double kWideShotDelaySeconds = 0.2;
  static constexpr double kWideShotHoldSeconds = 6.0;
  static constexpr float kCouplePunchSize = 4.f;  // a quick zoom-in on the couple's table at the end
  static constexpr double kCouplePunchSeconds = 0.5;
  static constexpr double kCouplePunchHoldSeconds = 0.25;
  static constexpr double kToSeatSeconds = 0.5;
  static constexpr double kFaceTableSeconds = 0.1;

  inline static InstanceSlot<CustomerManager> instance;

  std::string_view TypeName() const override { return "CustomerManager"; }

  Handle<InstanceManager> Manager;
  Handle<Entity> SpawnPoint;
  std::vector<ObjectTemplate> CustomerTemplates;
  std::vector<Handle<Entity>> AIList;  // every customer created, in order
  Handle<Entity> Target;               // the head of the line
  std::deque<Handle<Entity>> CustomerQueue;
  std::vector<Handle<Entity>> Carpet;
  int counter = 0;  // customers in circulation
  int MaxCounter = 0;
  Handle<Entity> initAI;
  int counterDelivery = 0;  // 0: the delivery boy's turn, 1: the couple's
  int counterCouple = 0;
  Handle<Entity> PeekCustomer;
  Handle<CustomerMovement> customerMovt;
  Handle<Entity> customerAgent;
  float OffsetAtX = 0;
  float OffsetAtZ = 0;
  float TimeToActiveDeliveryBoy = 15.f;
  float tempTimeToActiveDeliveryBoy = 0;
  ObjectTemplate DeliveryBoyTemplate;
  Handle<Entity> ConfettiOnCarpet;
  Handle<Entity> SpawnPointDeliveryBoy;
  Handle<Entity> WaitPointDeliveryBoy;  // where he rides to and waits; his spawn point when unset
  glm::vec3 CacheCameraPosition{0.f};
  glm::vec3 CacheCameraPositionCouple{0.f};
  Handle<Entity> initBoy;
  float TimeToActiveCouple = 15.f;
  float tempTimeToActiveCouple = 0;
  Handle<Entity> Man;
  Handle<Entity> Women;
  ObjectTemplate ManTemplate;
  ObjectTemplate WomanTemplate;
  Handle<Entity> SpawnPointWomen;
  Handle<Entity> SpawnPointMan;
  bool isWomen = false;
  bool isCoupleOrderPlace = false;
  std::vector<Helper::CoupleWayPoint> WayPoints;
  float OffsetAtXForCouple = 0;
  float OffsetAtZForCouple = 0;
  Handle<Entity> ZoomOutPoint;
  Handle<Entity> ManSeat;  // the couple's reserved seat; none without a reservation
  int currentIndex = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  // The special-visitor timers.
  void OnUpdate();
  // The head of the line, or nullptr when the line is empty.
  Entity* GetPeekCustomer();
  // Sends the head to a seat and moves the line up; a head without a seat shows "No Seat".
  void UpdateCustomerQue();
  // Puts a customer that left back at the end of the line.
  void ReuseAI(Entity& customer);
  void InitDeliveryBoy();
  void InitCouple();
  void SetCameraAndJoystcik(bool value);
  void EnableOrDisableConfetti(bool status);
  Handle<Entity> CheckTableForReserve();
  Handle<Entity> CheckTableForReserveJuice();
  bool isSpecialTableActive();
  // Steps of the couple's show.
  void MoveOnWayPoint(Entity& walker);
  void ToSeat();
  void CameraFocus();
  void ProcessDelay();
  // The shared tutorial advance.
  void MakeGameFlow();
  void DelayInRevertToPlayer() {}

  // The place in line for the customer `behind` places behind the head.
  glm::vec3 QueuePlace(float behind) const;

 private:
  Routine InstantiateAI();
  void CreateCustomer();
  void MoveLineUp();
  void DeliveryBoyTimer();
  void CoupleTimer(bool juiceMap);
  // The visitors' arrivals and camera shows (visitor_shows.cpp).
  void SpawnDeliveryBoyVisitor();
  void SpawnCoupleVisitor();
  // Gives the camera back after a show: the follow on, the joystick panel shown.
  void EndCameraShow();
  // The guidance arrow at the couple's table once the show is over.
  void PointArrowAtCoupleTable();
};

}  // namespace freshstand
