/*
 * Moves fruit crates from a carried stack to the machine's crate stack, through one routine for
 * the player and one for workers, which can run at the same time. The enter callback raises the
 * matching flag and starts the routine; both unload through PlaceOnMachine and AddPortions. The
 * player's routine is stopped when the player leaves, while a worker's runs on, and a worker who
 * comes meanwhile is queued in waiting_. When its loop ends, the worker's routine sends that
 * worker on and starts the next in the queue.
 */
#include "stations/collect_fruit_crate.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/tree.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

// An empty stack gives false too, so after a true result LiveTop returns an entity, which both
// routines dereference without a further test.
bool TopIs(StackData& stack, Helper::ItemType kind) {
  Entity* top = stack.LiveTop();
  return top && ItemKindOf(*top) == kind;
}

}  // namespace

void CollectFruitCrate::OnDisable() {
  // Routines stop with the entity: the flags must not keep the next carrier out.
  isPlayerRoutineRunning = false;
  isWorkerRoutineRunning = false;
  playerRoutine_ = {};
  workerRoutine_ = {};
  waiting_.Clear();
}

void CollectFruitCrate::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    auto* player = other.GetComponentInChildren<Stack_Controller>();
    if (!player || isPlayerRoutineRunning) return;
    isPlayerRoutineRunning = true;
    playerRoutine_ = StartRoutine(CollectFruitFromPlayer(player));
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    auto* worker = other.GetComponentInChildren<WorkerBase>();
    if (!worker) return;
    worker->HaltForStation();  // a worker arriving while another is served waits its turn
    if (isWorkerRoutineRunning) {
      waiting_.Add(*worker);
      return;
    }
    StartWorkerRoutine(*worker);
  }
}

void CollectFruitCrate::StartWorkerRoutine(WorkerBase& worker) {
  isWorkerRoutineRunning = true;
  workerRoutine_ = StartRoutine(CollectFruitCrateFromWorker(&worker));
  // Without a running routine nothing would lower the flag again, and later workers would queue
  // for good.
  if (!workerRoutine_) isWorkerRoutineRunning = false;
}

void CollectFruitCrate::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    if (playerRoutine_) StopRoutine(playerRoutine_);
    playerRoutine_ = {};
    // A stopped routine does not reach its last lines, so the flag is lowered here; left up, it
    // would turn the player away at the next visit.
    isPlayerRoutineRunning = false;
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    // The worker routine runs to its end.
    if (auto* worker = other.GetComponentInChildren<WorkerBase>()) {
      worker->isWorkerTriger = false;
      waiting_.Remove(worker);
    }
  }
}

void CollectFruitCrate::PlaceOnMachine(Entity& crate, Machine& machine) {
  Entity* point = CollectPoint.get();
  crate.SetParent(point, true);
  StackManager::Instance().GenerateStack(&crate, point, machine.stackDataFruitCrate, 0,
                                         Helper::WorldSpace::Local);
}

void CollectFruitCrate::AddPortions(Machine& machine) {
  // The count rises at once and the start follows later: three crates put down in a row add 12
  // portions and schedule three starts.
  machine.currentlyTotalProduct += Machine::kPortionsPerCrate;
  const Handle<Machine> target = &machine;
  world().tweens().DelayedCall(
      kStartMachineDelaySeconds,
      [target] {
        if (Machine* m = target.get()) m->StartProductBasedProduction();
      },
      false, Handle<Object>(this));
}

Routine CollectFruitCrate::CollectFruitFromPlayer(Handle<Stack_Controller> player) {
  while (true) {
    Stack_Controller* carry = player.get();
    Machine* machine = CurrentMachine.get();
    if (!carry || !machine || !CollectPoint || carry->stackData.empty() ||
        machine->stackDataFruitCrate.empty()) {
      break;
    }
    if (!TopIs(carry->stackData[0], AcceptType)) break;
    Entity* crate = carry->stackData[0].LiveTop();
    PlaceOnMachine(*crate, *machine);
    StationVibrateSelection();
    StationSoundOnce("Pick");
    carry->HideMaxTag();
    carry->GiveTopItem();
    StationVibrateSelection();  // the hand-over's own pulse
    carry->CheckCarrayState();
    // Counted before the wait, because leaving the volume stops the routine there and the crate
    // already lies on the machine.
    AddPortions(*machine);
    co_await WaitForSeconds{kPlayerDropSeconds};
    if (GlobalData::FruitCrateDropTutorial() == 0) {
      GlobalData::SetFruitCrateDropTutorial(1);
      AdvanceTutorial();
    }
  }
  isPlayerRoutineRunning = false;
  playerRoutine_ = {};
}

Routine CollectFruitCrate::CollectFruitCrateFromWorker(Handle<WorkerBase> worker) {
  Data = worker;
  co_await WaitForSeconds{kWorkerSettleSeconds};
  while (WorkerBase* w = worker.get()) {
    Machine* machine = CurrentMachine.get();
    if (!machine || !CollectPoint || machine->stackDataFruitCrate.empty()) break;
    StackData& carried = w->Data;
    if (!TopIs(carried, AcceptType)) break;
    Entity* crate = carried.LiveTop();
    carried.items.pop_back();
    PlaceOnMachine(*crate, *machine);
    // Popping the item leaves the stack's height and count as they were, so both are lowered by
    // hand and held at 0: a height of 0.3 with an offset of 0.5 gives 0, not -0.2.
    carried.distanceY = std::max(0.f, carried.distanceY - carried.offSetYForFruitCrate);
    carried.count = std::max(0, carried.count - 1);
    co_await WaitForSeconds{kWorkerDropSeconds};
    if (Machine* m = CurrentMachine.get()) AddPortions(*m);
  }
  isWorkerRoutineRunning = false;
  workerRoutine_ = {};
  if (WorkerBase* w = worker.get()) {
    w->CheckWorkererCarryItems();
    // The field task is done: the washing machine and the tree it claimed are free again.
    if (FruitWashingMachine* m = w->targetFruitWashingMachine.get()) m->isNotWorker = true;
    if (Tree* t = w->targetTree.get()) t->isNotWorker = true;
    // Set before SendWorkerOn, because its delayed look drops a worker whose state is no longer
    // Free.
    w->State = Helper::WorkerState::Free;
    SendWorkerOn(*w);
  }
  if (WorkerBase* next = waiting_.Next(); next && !isWorkerRoutineRunning) StartWorkerRoutine(*next);
}

void CollectFruitCrate::SendWorkerOn(WorkerBase& worker) {
  if (worker.WorkerID > 0) {
    worker.MakeDecision();
    return;
  }
  // A WorkerID of 0 or less marks the field worker. With 7 crates waiting it sets off at once;
  // with 8 it rests 5 seconds and comes through here again, until the count is down to 7 or there
  // is no machine.
  const Machine* machine = CurrentMachine.get();
  if (!machine || machine->CratesWaiting() <= kCratesBeforeFieldWorkerPauses) {
    worker.MakeFirstMove();
    return;
  }
  // Enough crates wait: the field worker rests here and looks again after the
  // pause, so the pile at the machine stays bounded however slowly it sells.
  worker.RestAtStation();
  const Handle<WorkerBase> field = &worker;
  const Handle<CollectFruitCrate> self = this;
  world().tweens().DelayedCall(
      kFieldWorkerPauseSeconds,
      [field, self] {
        WorkerBase* w = field.get();
        if (!w || w->State != Helper::WorkerState::Free) return;  // sent elsewhere meanwhile
        if (CollectFruitCrate* point = self.get()) {
          point->SendWorkerOn(*w);
        } else {
          w->MakeFirstMove();
        }
      },
      true, Handle<Object>(&worker));
}

}  // namespace freshstand
