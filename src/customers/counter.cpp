/*
 * Moves items from a carrier's stack to the counter's own in two coroutines, one for the player
 * and one for a worker, and keeps the count across sessions. Trigger events start them; each pass
 * checks again that the carrier lives, the kind fits and there is room, because these can change
 * during the wait between items. Both end by raising the package table event, poking the sale
 * points and updating the MAX sign. started_ links restoring to storing: the count is written back
 * only after a restore that worked.
 */
#include "customers/counter.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "customers/sale_points.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;

const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

void CountStrawberryLanded(const Entity& item) {
  if (IsStrawberry(item)) GlobalData::SetIsStackHasStrawberry(GlobalData::IsStackHasStrawberry() + 1);
}

}  // namespace

void Counter::Start() {
  // The stack is rebuilt first, so the goods are there when the customer manager and the tills
  // become active.
  GenerateStackAtPrevValue();
  ActiveCustomerManager();
}

void Counter::GenerateStackAtPrevValue() {
  const int stored = std::max(0, GlobalData::GetCounterData(entity().name(), CounterID));
  started_ = true;
  if (stored == 0) {
    CheckMaxStatus();
    return;
  }
  const DataHandler* templates = DataHandler::Instance.get();
  const ObjectTemplate pattern = templates ? templates->GetObjectAgainstType(AcceptType) : ObjectTemplate{};
  Entity* anchor = GeneratePosition.get();
  if (!pattern || !anchor || stackData.empty()) {
    Log::Error("Counter " + entity().Path() + ": cannot restore " + std::to_string(stored) +
               " items: no item template for its kind or no GeneratePosition");
    started_ = false;  // the stored count stays for a map that can restore it
    return;
  }
  StackData& s = stackData[0];
  // Read once and not raised here: CountStrawberryLanded runs only for items a carrier brings, so
  // a restore does not count the same strawberries twice.
  const bool strawberries = GlobalData::IsStackHasStrawberry() > 0;
  // MaxItem does not limit the restore; a larger stored count only leaves the counter without
  // room.
  for (int i = 0; i < stored; ++i) {
    SetShown(Guide, false);
    Entity* item = pattern.Instantiate(world(), nullptr);
    ItemLedger::Made(*item);
    item->transform().SetPosition(anchor->transform().position() + glm::vec3(0.f, s.distanceY, 0.f));
    item->transform().SetRotation(kIdentity);
    Typer = item->GetComponent<PackageItem>();
    // Items 0, 2, 4 and so on swap their first look for the second. For packages the step further
    // down shows all looks again, so it must stay after this one.
    if (i % 2 == 0 && strawberries && Typer && Typer->items.size() >= 2) {
      SetShown(Typer->items[0], false);
      SetShown(Typer->items[1], true);
    }
    s.items.emplace_back(item);
    s.count += 1;
    s.empty = false;
    // Raises the height for the next item: from 0, items 0.2 high stand at 0, 0.2 and 0.4 above
    // the anchor.
    s.distanceY += s.ItemHeight(*item);  // a box's height for boxes, not a drink's
    item->SetParent(anchor, true);
    if (AcceptType == ItemType::ItemPackage) {
      if (Typer) {
        for (const Handle<Entity>& look : Typer->items) SetShown(look, true);
      }
      if (auto* animator = item->GetComponent<Animator>()) animator->SetTrigger("CloseBox");
    }
  }
  CheckMaxStatus();
}

void Counter::ActiveCustomerManager() {
  SetShown(NeedToActiveCustomerManager, true);
  RecheckCashiers();
}

void Counter::CheckMaxStatus() { SetShown(MaxObject, ItemCount() >= MaxItem); }

void Counter::OnDisable() {
  // Routines stop with the entity: the flag must not keep the next worker out.
  isCollectRoutineRunning = false;
  CollectItemRoutineWorker = {};
  CollectItemRoutine = {};
}

// ---------------------------------------------------------------- the player

void Counter::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    // Entering again restarts the drop, so that one player is not unloaded by two routines at
    // once.
    if (CollectItemRoutine) StopRoutine(CollectItemRoutine);
    CollectItemRoutine = StartRoutine(CollectItem(&other));
    return;
  }
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  auto* worker = other.GetComponentInChildren<WorkerBase>();
  if (!worker || worker->isWorkerTriger) return;
  // The flag stays set until the worker leaves, so further enter events in one visit are ignored.
  worker->isWorkerTriger = true;
  if (worker->CounterID == CounterID || worker->State == Helper::WorkerState::OnPackageCounter) {
    DelayInWorkerSetting(*worker);
    StartCollectRoutine(*worker);
  }
}

void Counter::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    // An empty handle means that CollectItem ended by itself and already ran AfterPlayerDrop.
    if (!CollectItemRoutine) return;
    StopRoutine(CollectItemRoutine);
    CollectItemRoutine = {};
    AfterPlayerDrop();  // what was dropped before leaving still reaches the tills
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    if (auto* worker = other.GetComponentInChildren<WorkerBase>()) worker->isWorkerTriger = false;
  }
}

Routine Counter::CollectItem(Handle<Entity> player) {
  stackController = player ? player->GetComponentInChildren<Stack_Controller>() : nullptr;
  while (true) {
    Stack_Controller* carry = stackController.get();
    Entity* anchor = GeneratePosition.get();
    if (!carry || !anchor || carry->stackData.empty() || !HasRoom()) break;
    Entity* top = carry->stackData[0].LiveTop();
    if (!top || ItemKindOf(*top) != AcceptType) break;

    SetShown(Guide, false);
    carry->HideMaxTag();
    Entity* item = carry->GiveTopItem(TopItemHeight::CounterKinds);
    if (!item) break;
    a = item;
    item->SetParent(anchor, true);
    CountStrawberryLanded(*item);
    StackManager::Instance().GenerateStack(item, anchor, stackData, 0, Helper::WorldSpace::Local);
    co_await WaitForSeconds{kPlayerDropSeconds};

    if (Stack_Controller* c = stackController.get())
      c->AfterTransfer(FollowSpeed::ForStations(c->stackCount));
    StationVibrateSelection();
    StationSound("Pick");
    PlayerDropTutorial();
  }
  // Cleared before the closing steps so that OnTriggerExit does not repeat them.
  CollectItemRoutine = {};
  AfterPlayerDrop();
}

// Each flag is set before its step, so a step runs once for its flag. The checks are independent:
// a first drop on the drive-thru counter can pass both the first and the last.
void Counter::PlayerDropTutorial() {
  if (GlobalData::DropItemTutorial() == 0) {
    GlobalData::SetDropItemTutorial(1);
    AdvanceTutorial();
  }
  if (CounterID == kPackageTableCounterID && GlobalData::DropItemTutorialForPackageTable() == 0) {
    GlobalData::SetDropItemTutorialForPackageTable(1);
    if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
      if (Entity* arrow = flow->Arrow.get()) arrow->SetActive(false);
    }
  }
  if (CounterID == kDriveThruCounterID && GlobalData::DropPackageItemTutorialForDriveThru() == 0) {
    GlobalData::SetDropPackageItemTutorialForDriveThru(1);
    AdvanceTutorial();
  }
}

void Counter::AfterPlayerDrop() {
  CheckMaxStatus();
  GlobalEvents::InvokePackageTable();
  PokeSalePoints();
}

// ---------------------------------------------------------------- workers

void Counter::DelayInWorkerSetting(WorkerBase& worker) { worker.HaltForStation(); }

// One worker is unloaded at a time. If no routine starts, the flag is cleared at once; otherwise
// it would turn away later workers.
void Counter::StartCollectRoutine(WorkerBase& worker) {
  if (isCollectRoutineRunning) return;
  isCollectRoutineRunning = true;
  CollectItemRoutineWorker = StartRoutine(CollectItemFromWorker(&worker));
  if (!CollectItemRoutineWorker) isCollectRoutineRunning = false;
}

// Skips the closing part of CollectItemFromWorker, so the worker keeps its CounterID and State.
void Counter::StopCollectRoutine() {
  if (!isCollectRoutineRunning) return;
  isCollectRoutineRunning = false;
  if (CollectItemRoutineWorker) StopRoutine(CollectItemRoutineWorker);
  CollectItemRoutineWorker = {};
}

// Waits 0.5 s, then hands over one item per 0.25 s, so 4 items take about 1.5 s. It stops at an
// empty stack, a full counter or a top item of another kind, and then frees the worker even if it
// still carries something.
Routine Counter::CollectItemFromWorker(Handle<WorkerBase> worker) {
  Data = worker;
  co_await WaitForSeconds{kWorkerSettleSeconds};
  while (WorkerBase* w = worker.get()) {
    StackData& carried = w->Data;
    Entity* anchor = GeneratePosition.get();
    if (carried.items.empty() || !HasRoom() || !anchor) break;
    peeker = carried.LiveTop();
    Entity* item = peeker.get();
    if (!item || ItemKindOf(*item) != AcceptType) break;
    SetShown(Guide, false);
    carried.items.pop_back();
    CountStrawberryLanded(*item);
    item->SetParent(anchor, true);
    StackManager::Instance().GenerateStack(item, anchor, stackData, 0, Helper::WorldSpace::Local);
    // The carried stack shrinks by its fixed offsetY, and both values are held at 0 or above.
    carried.distanceY = std::max(0.f, carried.distanceY - carried.offsetY);
    carried.count = std::max(0, carried.count - 1);
    co_await WaitForSeconds{kWorkerDropSeconds};
  }
  // The routine ends here; only its flag and handle are left to clear.
  isCollectRoutineRunning = false;
  CollectItemRoutineWorker = {};
  GlobalEvents::InvokePackageTable();
  PokeSalePoints();
  CheckMaxStatus();
  if (WorkerBase* w = worker.get()) {
    w->CheckWorkererCarryItems();
    // The old assignment is cleared before MakeDecision, so the next choice starts from a free
    // worker.
    w->CounterID = -1;
    w->State = Helper::WorkerState::Free;
    w->MakeDecision();
  }
}

// ---------------------------------------------------------------- storing

void Counter::StoreItemCount() const {
  if (!started_) return;  // never restored: the stored count stays as it is
  GlobalData::SetCounterData(entity().name(), CounterID, ItemCount());
}

void Counter::OnApplicationPause(bool /*paused*/) { StoreItemCount(); }
void Counter::OnApplicationQuit() { StoreItemCount(); }
void Counter::OnDestroy() { StoreItemCount(); }

}  // namespace freshstand
