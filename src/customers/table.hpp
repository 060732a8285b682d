#pragma once
// A dining table: its chairs, the goods on its top, the meal and the mess.
//
// A table cycles: free (chairs handed out in order) -> full, waiting for its
// customers to sit -> eating (one customer after another, 1 s per item, each
// item 5 cash units on the table's tip pile) -> dirty (1 s after the
// customers leave: chairs turned, a garbage model on the top) -> cleaned by
// the player or a worker (one pooled garbage item per 0.05 s onto their
// back) -> free. The special table is also reserved for the couple from its
// booking until the couple has left.

#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/helper_records.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CustomerMovement;
class NavAgent;
class WorkerBase;

class Table : public Component {
 public:
  static constexpr double kChairTurnSeconds = 0.5;
  static constexpr double kEatSeconds = 1.0;         // per item, and before and after the meal
  static constexpr double kDirtyAfterSeconds = 1.0;  // from the customers leaving to NeedCleaner
  static constexpr double kCarpetRollSeconds = 1.0;
  static constexpr double kCoupleGoneSeconds = 5.0;  // after the carpet rolls up
  static constexpr double kCleanSeconds = 0.05;      // per garbage item
  static constexpr int kTipUnitsPerItem = 5;
  static constexpr float kFirstGarbageThreshold = 0.75f;

  std::string_view TypeName() const override { return "Table"; }

  Helper::ItemType GarbageType = Helper::ItemType::GarbagePickup;
  int TableID = 0;
  std::vector<StackData> TableItemsStack = std::vector<StackData>(1);  // element 0: the goods on top
  int Current = 0;                                                     // the chair handed out last
  std::vector<Helper::Chairs> Chairs;
  bool isEmpty = true;    // a chair is free
  bool isCleaner = true;  // somebody stands at the table to clean it
  bool NeedCleaner = false;
  Handle<Entity> CurrentSeat;
  Handle<Entity> TipCounter;  // carries the table's CashGenerator
  std::vector<Handle<Entity>> Customers;
  int MaximumGarbage = 0;  // garbage items still to clear
  bool isNotWorker = true;
  bool isSpecialBooking = false;
  Handle<Entity> Poper;
  Handle<CustomerMovement> currentCustomer;
  Handle<freshstand::Table> currentCustomerAtTable;
  bool CustomerOnTableRoutine = false;
  RoutineHandle CustomerOnTableRoutineHandle;
  Handle<NavAgent> currentCustomerAgent;
  Handle<Entity> Garbage;  // the garbage model, or none
  int count = 0;           // garbage pieces hidden so far
  float Percentage = kFirstGarbageThreshold;
  Handle<Entity> PlayerPeeker;
  bool CollectGarbageRoutine = false;
  RoutineHandle CollectGarbageRoutineHandle;
  float collectTime = 0;

  void Start() override;
  void OnDisable() override;
  void OnTriggerStay(Entity& other) override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // The next free chair, marked taken; none while the table is full or booked.
  Handle<Entity> AssignTable();
  // Starts the meal once every chair has its customer.
  void TableProcessStart();
  void StartCustomerOnTableRoutine();
  void StopCustomerOnTableRoutine();
  // Sends everybody home and leaves the table dirty.
  void DeseatTheTable();
  void RotateChairs();
  void RollCarpet();
  void DisableCarpet();
  void ResetChairToDefault();
  void PutEmptyFlagOnTable();
  void MakeGameFlow();
  bool IsEmpty() const { return isEmpty; }
  void IsEmpty(bool value) { isEmpty = value; }
  bool IsSpecialBooking() const { return isSpecialBooking; }
  void IsSpecialBooking(bool value) { isSpecialBooking = value; }
  void StartCollectGarbageRoutine(Entity& cleaner);
  void StopCollectGarbageRoutine();
  // Clean at once: the model gone, chairs tidy and free.
  void ResetTable();
  // The goods anchor: where goods land and the garbage model appears.
  Entity* GoodsAnchor() const;

 private:
  Routine CustomerOnTable();
  void Eat(CustomerMovement& customer);
  // The next item the customer eats, off the table top (the couple's: off the special order).
  Entity* TakeItemToEat(const CustomerMovement& customer);
  Routine CollectGarbage(Handle<Entity> cleaner);
  // One garbage item onto the cleaner; false when nothing could be given.
  bool GiveGarbage(Entity& cleaner);
  void AfterCleaning(Handle<Entity> cleaner);
  void WorkerArrived(WorkerBase& worker);
  bool HasGarbageModel() const { return static_cast<bool>(Garbage); }
};

}  // namespace freshstand
