#pragma once
// The package table: an animated packer takes the items dropped on the
// package counter one at a time and packs them into the open box, four to a
// box. Each item hops into its slot, where the slot's look appears; the
// fourth closes the box, which goes onto the package pick-up a second later,
// and a new box opens a second after that.
//
// The packer works while the counter holds items and stops as soon as it runs
// empty; a box left half filled waits for the next announcement of the event
// hub's package-table event (raised by every drop on a counter). Its pace,
// `TimeToSalePerItem`, is what the table's upgrade node sets.
//
// Nothing is stored: the open box and both stacks start empty at every load.

#include <string_view>
#include <vector>

#include "core/paced_station.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class Counter;
class PackageItem;
class PackagePickup;

class PackageTable : public PackageTablePacedStation {
 public:
  static constexpr int kItemsPerBox = 4;
  static constexpr float kDefaultSecondsPerItem = 3.f;
  static constexpr float kDefaultSalePerItem = 3.f;
  // The hop of an item from the counter into its slot.
  static constexpr float kPackJumpHeight = 2.f;
  static constexpr double kPackJumpSeconds = 0.5;
  // A packed item stays hidden this long before it goes (its look is the slot's now).
  static constexpr double kPackedItemLingerSeconds = 2.0;
  // A closed box waits this long before it moves onto the pick-up.
  static constexpr double kClosedBoxToPickupSeconds = 1.0;
  // After a finished box, a new one opens this much later.
  static constexpr double kNewBoxSeconds = 1.0;
  static constexpr std::string_view kWorkParameter = "Work";
  static constexpr std::string_view kCloseBoxTrigger = "CloseBox";
  // A new box pops up on the table.
  static constexpr std::string_view kAppearParameter = "Create";

  PackageTable() { TimeToSalePerItem = kDefaultSecondsPerItem; }
  std::string_view TypeName() const override { return "PackageTable"; }

  Handle<freshstand::Counter> IngredientsStack;  // the package counter; its stack 0 holds the items
  Handle<PackagePickup> PickupStack;             // where finished boxes go
  Handle<Entity> BoxGeneratePosition;            // a new box is created under it
  Handle<Entity> BoxPlaced;                      // handed to the pick-up's stack placement
  Handle<Animator> PackageWorkerAnimator;        // the packer; "Work" while packing
  float SalePerItem = kDefaultSalePerItem;       // the scale an item takes inside the box
  Handle<Entity> Box;                            // the open box
  int currentBoxCounter = 0;                     // slots filled in the open box (0 to 3)
  bool isPackageInProgress = false;
  Handle<Entity> LastObj;  // the item being packed
  bool isPackingRoutineRunning = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // The package-table announcement: packs what the counter holds, unless packing runs.
  void OnUpdatePackageTable();
  // Opens a new box under BoxGeneratePosition and starts packing into it.
  void GenerateBox();
  // Starts the packing routine unless it runs.
  void StartPacking();

  // Items on their way into the open box.
  int ItemsInFlight() const;

 private:
  Routine PackageProcessCoroutine();
  // The hop of `item` into the open box's next free slot.
  void PackItem(Entity& item);
  // The end of an item's hop: its slot shows it; the fourth closes the box.
  void ItemLanded(const Handle<Entity>& item, const Handle<Entity>& box);
  void CloseBox(Entity& box);
  void SetWorking(bool on);
  void Listen(bool on);
  PackageItem* OpenBoxSlots() const;

  RoutineHandle packingRoutine_;
  std::vector<Handle<Entity>> inFlight_;  // items hopping into the open box
  bool started_ = false;
  bool listening_ = false;
  bool newBoxDue_ = false;  // a finished box's successor is on its way
};

}  // namespace freshstand
