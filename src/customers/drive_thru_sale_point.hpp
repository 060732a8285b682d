#pragma once
// The drive-thru window's till. It hands the drive-thru counter's boxes one
// at a time to the vehicle at the head of the lane once it stands at the
// window, counts the order down in the vehicle's bubble and puts 20 cash
// units per item on the window's cash pile. A car's goods vanish 0.75 s
// after each hand-over; a drone keeps them until it leaves. A complete order
// sends the vehicle to the exit and moves the lane up.
//
// The window is staffed from the moment it exists: the till stores
// "CashierAtDriveThruCounter" + map as 1 when it first runs, so its pad
// takes no player. The drive-thru upgrade node sets its pace through the
// paced-station slot it registers in.

#include <glm/glm.hpp>
#include <string_view>

#include "core/instance_slot.hpp"
#include "core/map/instance_manager.hpp"
#include "core/paced_station.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class CarMovement;
class Counter;

class DriveThruSalePoint : public DriveThruPacedStation {
 public:
  static constexpr glm::vec4 kServingTint{0.f, 1.f, 0.f, 1.f};
  static constexpr glm::vec4 kIdleTint{1.f, 1.f, 1.f, 1.f};
  static constexpr int kCashUnitsPerItem = 20;
  // A car's goods stay in sight this long after each hand-over.
  static constexpr double kCarItemSeconds = 0.75;

  inline static InstanceSlot<DriveThruSalePoint> Instance;

  std::string_view TypeName() const override { return "DriveThruSalePoint"; }

  Handle<InstanceManager> Manager;
  Handle<Entity> Point;  // the pad, tinted green while the player serves
  Handle<freshstand::Counter> ItemStorage;
  Handle<Entity> MoneyArea;  // carries the window's CashGenerator
  bool isCashier = false;    // somebody serves
  Handle<Entity> Cashier;    // the cashier figure
  Handle<Animator> AnimatorCashier;
  Handle<Entity> CashierHireArea;
  bool isSaleInProgress = false;
  Handle<Entity> Peeker;
  bool SaleRoutine = false;
  RoutineHandle SaleRoutineHandle;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Re-reads the cashier flag; a cashier serves from now on.
  void CheckCashier();
  // Serves the head vehicle when somebody serves, it stands at the window and there are goods.
  void SaleItem();
  // The same, unless a sale is in progress: what every supplier calls after a change.
  void CallSaleItemFromCounter();
  void StartSaleRoutine(Entity& vehicle);
  void StopSaleRoutine();
  bool CashierHired() const;

 private:
  Routine Sale(Handle<Entity> vehicle);
  // Hands the counter's top item to the vehicle; false when there is none to hand.
  bool HandOverOne(CarMovement& vehicle);
  void SetCashierWorking(bool working);
};

}  // namespace freshstand
