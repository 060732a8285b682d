/*
 * Hands boxes from the station's pile, one by one, to the player or to workers sent for them.
 * Trigger events start the passes, and each pass is a routine that moves the top box, pauses and
 * tests its conditions again. The player and the workers have separate routines and flags but draw
 * on the same pile. Only one worker is served at a time; others wait in a queue, which moves on
 * when the served worker finishes or leaves. A pass that is stopped early cannot tidy up after
 * itself, so whoever stops it must reset its flag and handle.
 */
#include "stations/package_pickup.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;
using Helper::WorkerState;

// A box on its way onto the pile is taken from where it is.
void LiftOff(Entity& box) {
  // Any tween still moving the box is ended first, or it would compete with the motion of the
  // hand-over.
  box.world().tweens().KillTarget(box);
  box.SetParent(nullptr, true);
}

}  // namespace

int PackagePickup::PackageCount() const {
  // Only handles to boxes that still exist are counted, so an entry left by a destroyed box does
  // not show up in the result.
  if (stackData.empty()) return 0;
  const auto& items = stackData[0].items;
  return static_cast<int>(std::count_if(items.begin(), items.end(),
                                        [](const Handle<Entity>& h) { return static_cast<bool>(h); }));
}

void PackagePickup::OnDisable() {
  // Routines stop with the entity: the flags must not keep the next pass out.
  isUnloadToPlayerRunning = false;
  isUnloadToWorkerRunning = false;
  playerRoutine_ = {};
  workerRoutine_ = {};
  // The queue is emptied without serving anyone, so no pass is started while the station is being
  // disabled.
  servedWorker_.reset();
  waiting_.Clear();
}

// ---------------------------------------------------------------- arrivals

void PackagePickup::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    if (isUnloadToPlayerRunning) return;
    Stack_Controller* carry = Stations::CarryStackOf(other);
    if (!carry) return;
    isUnloadToPlayerRunning = true;
    playerRoutine_ = StartRoutine(CallMethodRepeatedly_Unload(carry));
    // If no routine could be started, nothing would ever clear the flag at the end of a pass, and
    // later entries would be refused.
    if (!playerRoutine_) isUnloadToPlayerRunning = false;
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    if (WorkerBase* worker = Stations::WorkerOf(other)) TakeInWorker(*worker);
  }
}

void PackagePickup::OnTriggerStay(Entity& other) {
  // A worker already standing here when it was sent for boxes.
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  if (WorkerBase* worker = Stations::WorkerOf(other)) TakeInWorker(*worker);
}

void PackagePickup::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    if (playerRoutine_) StopRoutine(playerRoutine_);
    playerRoutine_ = {};
    isUnloadToPlayerRunning = false;
    return;
  }
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  WorkerBase* worker = Stations::WorkerOf(other);
  if (!worker) return;
  if (worker->State == WorkerState::OnPackagePickupCounter) worker->isWorkerTriger = false;
  // Only the served worker's leaving ends its pass; one that waited leaves the queue.
  if (servedWorker_.get() != worker) {
    waiting_.Remove(worker);
    return;
  }
  // The stopped routine will not reach its own ending, so this repeats that cleanup and then calls
  // the next waiting worker.
  if (workerRoutine_) StopRoutine(workerRoutine_);
  workerRoutine_ = {};
  isUnloadToWorkerRunning = false;
  servedWorker_.reset();
  if (WorkerBase* next = waiting_.Next()) ServeWorker(*next);
}

void PackagePickup::TakeInWorker(WorkerBase& worker) {
  // Workers on other tasks pass by.
  if (worker.isWorkerTriger || worker.State != WorkerState::OnPackagePickupCounter) return;
  // Set for waiting workers too. OnTriggerStay calls this method repeatedly, and without the mark
  // the same worker would be queued again and again.
  worker.isWorkerTriger = true;
  worker.HaltForStation();
  if (isUnloadToWorkerRunning) {
    waiting_.Add(worker);  // another worker is being loaded; this one waits its turn
    return;
  }
  ServeWorker(worker);
}

// Callers make sure that no worker pass is running. The served worker is remembered so that
// OnTriggerExit can tell its leaving from that of a waiting one.
void PackagePickup::ServeWorker(WorkerBase& worker) {
  isUnloadToWorkerRunning = true;
  servedWorker_ = &worker;
  workerRoutine_ = StartRoutine(CallRepeatedly_UnloadToWorker(&worker));
  if (!workerRoutine_) {
    isUnloadToWorkerRunning = false;
    servedWorker_.reset();
  }
}

// ---------------------------------------------------------------- passes

Routine PackagePickup::CallMethodRepeatedly_Unload(Handle<Stack_Controller> player) {
  isStackHasCapacity = true;
  while (true) {
    // Player and box are looked up again on each round, since either may have gone during the
    // pause.
    Stack_Controller* carry = player.get();
    Entity* box = stackData[0].LiveTop();
    if (!carry || !box || !carry->HasRoom() || !Stations::BackEmptyOrTopped(*carry, ItemType::ItemPackage))
      break;
    Log::Debug("CallMethodRepeatedly_Unload While Loop in Package Pickup");
    StationSound("Pick");
    LiftOff(*box);
    StackManager::Instance().SaleStackToPlayer(&carry->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    // The same box on top means the transfer was refused; without leaving the loop it would be
    // tried again after each pause.
    if (stackData[0].LiveTop() == box) {
      Log::Warning("PackagePickup " + entity().Path() + ": the box could not be handed to the player");
      break;
    }
    carry->AfterTransfer(FollowSpeed::ForPackagePickup());
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
    Stations::AdvanceTutorialOnce(&GlobalData::CollectPackageItemTutorial,
                                  &GlobalData::SetCollectPackageItemTutorial);
  }
  if (Stack_Controller* carry = player.get()) carry->ShowMaxTagIfFull();
  isUnloadToPlayerRunning = false;
  playerRoutine_ = {};
}

Routine PackagePickup::CallRepeatedly_UnloadToWorker(Handle<WorkerBase> worker) {
  // Lets the worker come to rest first. If it leaves during this wait, OnTriggerExit stops the
  // routine before any box has moved.
  co_await WaitForSeconds{kWorkerSettleSeconds};
  isStackHasCapacity = true;
  while (true) {
    WorkerBase* w = worker.get();
    Entity* box = stackData[0].LiveTop();
    if (!w || !box || w->Data.count >= w->MaxStack) break;
    // A worker carrying nothing has no top kind and passes this test; one whose top item is
    // something other than a box gets none.
    if (const auto top = Stations::TopKind(w->Data); top && *top != ItemType::ItemPackage) break;
    Log::Debug("CallRepeatedly_UnloadToWorker While Loop in Package Pickup");
    LiftOff(*box);
    StackManager::Instance().SaleStackToPlayer(&w->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    if (stackData[0].LiveTop() == box) {
      Log::Warning("PackagePickup " + entity().Path() + ": the box could not be handed to " +
                   w->entity().Path());
      break;
    }
    w->CheckWorkererCarryItems();
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
  }
  // Cleared before the worker walks off. Its exit event then finds that it is no longer the served
  // worker and cannot stop the pass of the one that follows.
  isUnloadToWorkerRunning = false;
  workerRoutine_ = {};
  servedWorker_.reset();
  // Boxes or none, it goes on to the drive-thru counter, which sends it on.
  if (WorkerBase* w = worker.get()) w->MoveTowardDriveThruCounter();
  // The flag is tested again because a new pass may have begun since it was cleared above, and two
  // must not overlap.
  if (WorkerBase* next = waiting_.Next(); next && !isUnloadToWorkerRunning) ServeWorker(*next);
}

}  // namespace freshstand
