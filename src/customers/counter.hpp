#pragma once
// A drop zone that holds one stack of one item kind. Goods reach it only from
// a carrier standing in its trigger volume (the player or a worker sent to it)
// and leave it only through the consumer that pops its stack (a sale point,
// the package table). Items land in an arc, one every 0.05 s from the player
// and every 0.25 s from a worker, and only while the top of the carrier's
// stack is of the accepted kind.
//
// The number of items is stored per entity name, counter id and map on
// pause, quit and destruction, and rebuilt without motion when the counter
// first runs; "isStackHasStrawberry" counts strawberry items on all counters,
// so a restored counter shows the strawberry look on every other item while
// that count is positive.

#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/package_item.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

class Counter : public Component {
 public:
  static constexpr double kPlayerDropSeconds = 0.05;
  static constexpr double kWorkerSettleSeconds = 0.5;
  static constexpr double kWorkerDropSeconds = 0.25;
  // The counters the tutorial hooks tell apart.
  static constexpr int kPackageTableCounterID = 1;
  static constexpr int kDriveThruCounterID = 2;

  std::string_view TypeName() const override { return "Counter"; }

  int CounterID = 0;
  Helper::ItemType AcceptType = Helper::ItemType::Item;
  Handle<Entity> GeneratePosition;
  std::vector<StackData> stackData = std::vector<StackData>(1);  // only element 0 is used
  int MaxItem = 0;
  Handle<Entity> MaxObject;  // "MAX"
  Handle<Entity> NeedToActiveCustomerManager;
  Handle<Entity> Guide;
  bool isNotWorker = true;  // no worker has claimed this counter
  RoutineHandle CollectItemRoutine;
  RoutineHandle CollectItemRoutineWorker;
  bool isCollectRoutineRunning = false;
  Handle<freshstand::Stack_Controller> stackController;
  Handle<Entity> a;         // the item taken from the player last
  Handle<WorkerBase> Data;  // the worker being unloaded (its stack is Data->Data)
  Handle<Entity> peeker;
  Handle<PackageItem> Typer;

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Rebuilds the stored stack.
  void GenerateStackAtPrevValue();
  // Activates the customer manager's entity and has the tills re-read their cashiers.
  void ActiveCustomerManager();
  void DelayInWorkerSetting(WorkerBase& worker);
  void StartCollectRoutine(WorkerBase& worker);
  void StopCollectRoutine();
  // "MAX" shows exactly while the stack holds MaxItem items or more.
  void CheckMaxStatus();
  // Stores the number of items for this counter and map.
  void StoreItemCount() const;

  int ItemCount() const { return stackData.empty() ? 0 : static_cast<int>(stackData[0].items.size()); }
  bool HasRoom() const { return ItemCount() < MaxItem; }

 private:
  Routine CollectItem(Handle<Entity> player);
  Routine CollectItemFromWorker(Handle<WorkerBase> worker);
  // The end of every player drop: "MAX", the package table event, the tills.
  void AfterPlayerDrop();
  void PlayerDropTutorial();
  // Places an item taken from a carrier on the counter's stack.
  void PlaceItem(Entity& item);

  bool started_ = false;  // the stored count was read: storing may write it back
};

}  // namespace freshstand
