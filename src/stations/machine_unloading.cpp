// The machine hands its output to the player or to a worker standing in its
// trigger volume, one item every 0.05 s.
#include <algorithm>

#include "core/global_data.hpp"
#include "core/map/instance_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "customers/counter.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "stations/machine.hpp"
#include "stations/station_support.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;
using Helper::WorkerState;

// The getter is passed as a member pointer, so both counters share one lookup. A missing manager,
// store or counter gives false, the same answer as a counter that is inactive in the hierarchy.
bool CounterActive(Handle<freshstand::Counter> (StoreManager::*which)() const) {
  const InstanceManager* manager = InstanceManager::instance.get();
  const StoreManager* store = manager ? manager->storeManager.get() : nullptr;
  if (!store) return false;
  const freshstand::Counter* counter = (store->*which)().get();
  return counter && counter->entity().activeInHierarchy();
}

}  // namespace

bool Machine::SaleCounterActive() const { return CounterActive(&StoreManager::GetSaleCounter); }
bool Machine::PackageCounterActive() const { return CounterActive(&StoreManager::GetPackageCounter); }

// Frees one place in the capacity that the production loops test. It has to run before production
// is restarted: at 10 of 10 the loop would end at once, at 9 of 10 it makes an item.
void Machine::CountItemTaken() {
  int& produced = MachineData.Data.CurrentItemProcduced;
  produced = std::max(0, produced - 1);
}

void Machine::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  // Passes for the player begin only on entry, since OnTriggerStay handles workers alone. After a
  // pass has ended, the next one needs the player to step out and in again.
  if (isUnloadToPlayerRunning || !SaleCounterActive()) return;
  auto* player = other.GetComponentInChildren<Stack_Controller>();
  if (!player) return;
  isUnloadToPlayerRunning = true;
  unloadToPlayerRoutine_ = StartRoutine(CallMethodRepeatedly_UnloadToPlayer(player));
}

void Machine::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    // Stopping the routine skips its closing lines, so the handle and the flag are reset here.
    // Otherwise the next entry would be turned away.
    if (unloadToPlayerRoutine_) StopRoutine(unloadToPlayerRoutine_);
    unloadToPlayerRoutine_ = {};
    isUnloadToPlayerRunning = false;
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    // A worker routine already running carries on to its end.
    if (auto* worker = other.GetComponentInChildren<WorkerBase>()) worker->isWorkerTriger = false;
  }
}

void Machine::OnTriggerStay(Entity& other) {
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  auto* worker = other.GetComponentInChildren<WorkerBase>();
  // A worker that comes while another is served is not marked, so a later stay event tries it
  // again.
  if (!worker || worker->isWorkerTriger || isUnloadToWorkerRunning) return;
  // Marked before the task is checked, so a worker on other business is examined once and then
  // ignored until it leaves the volume.
  worker->isWorkerTriger = true;
  if (worker->State != WorkerState::OnSaleCounter && worker->State != WorkerState::OnPackageCounter) return;
  worker->HaltForStation();
  isUnloadToWorkerRunning = true;
  unloadToWorkerRoutine_ = StartRoutine(CallMethodRepeatedly_UnloadToWorker(worker));
}

Routine Machine::CallMethodRepeatedly_UnloadToPlayer(Handle<Stack_Controller> player) {
  isStackHasCapacity = true;
  // This reference is held across the pauses, so stackData must not be resized while a pass runs.
  StackData& out = stackData[0];
  // Everything is tested again after each pause, because the player, the pile and the room on the
  // player's back can change in between.
  while (player && out.LiveTop() && player->HasRoom() &&
         Stations::BackEmptyOrTopped(*player, ItemType::Item)) {
    Entity* item = out.LiveTop();
    StackManager::Instance().SaleStackToPlayer(&player->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    // An unchanged top means nothing was handed over. Going on would lower the count for an item
    // still on the pile.
    if (out.LiveTop() == item) break;  // refused (a broken carry rig): the item stays here
    CountItemTaken();
    player->AfterTransfer(FollowSpeed::ForStations(player->stackCount));
    // True only for the first item of the pass unless set again elsewhere, so production is
    // restarted once and then keeps itself going while there is room.
    if (isStackHasCapacity) {
      isStackHasCapacity = false;
      StartProduction();
    }
    SetMaxObject(false);
    player->HideMaxTag();
    co_await WaitForSeconds{kTransferPauseSeconds};
    StationSound("Pick");
    // The stored value goes from 0 to 1 with the first item, so this tutorial step advances once
    // and not for each item.
    if (GlobalData::CollectItemTutorial() == 0) {
      GlobalData::SetCollectItemTutorial(1);
      AdvanceTutorial();
    }
    if (PackageCounterActive() && GlobalData::CollectItemTutorialForDriveThru() == 0) {
      GlobalData::SetCollectItemTutorialForDriveThru(1);
      AdvanceTutorial();
    }
  }
  if (player) player->ShowMaxTagIfFull();
  isUnloadToPlayerRunning = false;
  unloadToPlayerRoutine_ = {};
}

Routine Machine::CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker) {
  StackData& out = stackData[0];
  const Helper::MachineData& data = MachineData.Data;
  while (worker && out.LiveTop() && worker->Data.count < worker->MaxStack) {
    Log::Debug("CallMethodRepeatedly_UnloadToWorker While Loop in Machine");
    Entity* item = out.LiveTop();
    StackManager::Instance().SaleStackToPlayer(&worker->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    if (out.LiveTop() == item) break;  // refused (a worker without a stack anchor)
    CountItemTaken();
    worker->CheckWorkererCarryItems();
    // Asked after each item; the running flags turn repeated requests into no-ops.
    if (data.CurrentItemProcduced < data.MaxItemProduced) StartProduction();
    SetMaxObject(false);
    co_await WaitForSeconds{kTransferPauseSeconds};
  }
  // Released before the worker is sent on, so the machine can already take the next one.
  isUnloadToWorkerRunning = false;
  unloadToWorkerRoutine_ = {};
  if (WorkerBase* w = worker.get()) SendWorkerOn(*w);
}

// Empty hands make the worker Free and send it to HR; with items it goes to the counter its state
// names. A worker whose state changed during the pass is left alone.
void Machine::SendWorkerOn(WorkerBase& worker) {
  const bool carries = !worker.Data.items.empty();
  switch (worker.State) {
    case WorkerState::OnPackageCounter:
    case WorkerState::OnSaleCounter:
      if (!carries) {
        worker.State = WorkerState::Free;
        worker.MoveTowardHR();
      } else if (worker.State == WorkerState::OnPackageCounter) {
        worker.MoveTowardPackageCounter();
      } else {
        worker.MoveTowardCounter();
      }
      break;
    default: break;
  }
}

}  // namespace freshstand
