#pragma once
// The till in front of the customer sale counter. While somebody serves (the
// player standing on its pad, or a hired cashier) it hands the counter's
// items one at a time to the customer at the head of the line, counts the
// order down on the customer's label and puts 5 cash units per item on its
// cash pile. A complete order sends the customer to a seat.
//
// Without a cashier, serving follows the player: stepping on the pad starts
// it, leaving stops it after the item in hand; the customer keeps what is
// left of its order and the next poke resumes it. With one
// ("CashierAtCustomerCounter" + map is 1) the pad ignores the player and
// every poke sells while goods and a customer are there.

#include <glm/glm.hpp>
#include <string_view>

#include "core/instance_slot.hpp"
#include "core/map/instance_manager.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class Counter;
class CustomerMovement;
class PickupItems;

class SalePoint : public Component {
 public:
  static constexpr glm::vec4 kServingTint{0.f, 1.f, 0.f, 1.f};
  static constexpr glm::vec4 kIdleTint{1.f, 1.f, 1.f, 1.f};
  static constexpr int kCashUnitsPerItem = 5;

  inline static InstanceSlot<SalePoint> Instance;

  std::string_view TypeName() const override { return "SalePoint"; }

  Handle<InstanceManager> Manager;
  Handle<Entity> Point;  // the pad, tinted green while the player serves
  Handle<freshstand::Counter> ItemStorage;
  Handle<Entity> MoneyArea;  // carries the till's CashGenerator
  bool isCashier = false;    // somebody serves
  Handle<Entity> Cashier;    // the hired cashier figure
  Handle<Animator> CashierAnimator;
  Handle<Entity> CashierHireArea;
  bool isSaleInProgress = false;
  float TimeToSalePerItem = 1.5f;
  Handle<Entity> Peeker;
  bool SaleRoutine = false;
  RoutineHandle SaleRoutineHandle;
  Handle<CustomerMovement> custMovement;
  Handle<Entity> Poper;
  Handle<PickupItems> pickupItem;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Re-reads the hired-cashier flag; a hired cashier serves from now on.
  void CheckCashier();
  // Serves the head customer when somebody serves, it stands at the counter
  // and there are goods (or its order is already complete, so it only needs a seat).
  void SaleItem();
  // The same, unless a sale is in progress: what every supplier calls after a change.
  void CallSaleItemFromCounter();
  void StartSaleRoutine(Entity& customer);
  void StopSaleRoutine();
  // A cashier is hired for this map.
  bool CashierHired() const;

 private:
  Routine Sale(Handle<Entity> customer);
  void HandOverOne(CustomerMovement& customer);
  void SetCashierWorking(bool working);
};

}  // namespace freshstand
