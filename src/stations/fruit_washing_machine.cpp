/*
 * Turns fruit brought by the player or by workers into fruit crates, two pieces to a crate, and
 * hands finished crates to workers. The trigger callbacks start separate routines for the player's
 * fruit, a worker's fruit, crates to a worker, and washing, and each kind runs one at a time
 * behind its own flag. They meet in the item counts, which the fruit routines raise and washing
 * lowers, and in the pile in stackData, which MakeCrate fills. Workers who find their routine busy
 * wait in one of two queues, and a worker who has emptied its load goes on to the crate routine.
 */
#include "stations/fruit_washing_machine.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "stations/station_support.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;

const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// Goes down the whole hierarchy, each entity before its children. Handles are kept, not pointers,
// so SetAnimators can skip an animator that has since been destroyed.
void CollectAnimators(Entity& e, std::vector<Handle<Animator>>& out) {
  for (Animator* a : e.GetComponents<Animator>()) out.emplace_back(a);
  for (Entity* child : e.children()) CollectAnimators(*child, out);
}

// Element 0 of the crate's looks is the orange one, element 1 the strawberry one.
void DressCrate(Entity& crate, ItemType fruit) {
  const std::size_t look = fruit == ItemType::Strawberry ? 1 : 0;
  if (auto* looks = crate.GetComponent<PackageItem>()) {
    for (std::size_t i = 0; i < looks->items.size(); ++i) {
      if (Entity* visual = looks->items[i].get()) visual->SetActive(i == look);
    }
  }
  if (auto* model = crate.GetComponent<Model>()) model->variant = static_cast<int>(look);
  // A marker already on the template is reused. ItemType makes it a crate for whoever tests the
  // kind, and FruitType keeps which fruit went in.
  auto* marker = crate.GetComponent<PickupItems>();
  if (!marker) marker = &crate.AddComponent<PickupItems>();
  marker->ItemType = ItemType::FruitCrate;
  marker->FruitType = fruit;
}

}  // namespace

void FruitWashingMachine::Start() {
  AllAnimators.clear();
  CollectAnimators(entity(), AllAnimators);
  RefreshLabel();
}

void FruitWashingMachine::OnDisable() {
  StopAllRoutines();
  // Routines stopped in a wait do not reach the lines that lower these flags; with isWashing left
  // up, StartWashing would return at once ever after. The fruit counts stay as they are.
  isWashing = false;
  isCollectingFromPlayer = false;
  isCollectingFromWorker = false;
  isUnloadingToWorker = false;
  fruitWaiting_.Clear();
  crateWaiting_.Clear();
  SetAnimators(false);
}

std::string FruitWashingMachine::StatusText() const {
  return std::to_string(CurrentItems) + " / " + std::to_string(MaxItems) + " ";
}

void FruitWashingMachine::RefreshLabel() {
  if (WorldLabel* label = CollectionStatusText.get()) label->text = StatusText();
}

int FruitWashingMachine::CratesReady() {
  if (stackData.empty()) return 0;
  stackData[0].LiveTop();  // drops crates destroyed on the pile
  return static_cast<int>(stackData[0].items.size());
}

void FruitWashingMachine::SetAnimators(bool playing) {
  for (const Handle<Animator>& a : AllAnimators) {
    if (Animator* animator = a.get()) animator->SetBool(kPlayParameter, playing);
  }
}

// ---------------------------------------------------------------- trigger volume

void FruitWashingMachine::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    PlayerInside(other);
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    WorkerArrives(other);
  }
}

void FruitWashingMachine::OnTriggerStay(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) PlayerInside(other);
}

void FruitWashingMachine::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    Stations::ColourBoard(Board.get(), false);
    isPlayerInRegion = false;
    // Fruit already in the air is not affected: it was counted when it left the back, and its own
    // tween destroys it on landing.
    StopRoutine(playerRoutine_);
    isCollectingFromPlayer = false;
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    WorkerBase* worker = Stations::WorkerOf(other);
    if (!worker) return;
    worker->isWorkerTriger = false;
    fruitWaiting_.Remove(worker);
    crateWaiting_.Remove(worker);
    // Only the routines serving this worker end; a worker that waited leaves without effect.
    if (isCollectingFromWorker && fruitWorker_.get() == worker) {
      StopRoutine(workerFruitRoutine_);
      isCollectingFromWorker = false;
    }
    if (isUnloadingToWorker && crateWorker_.get() == worker) {
      StopRoutine(workerCrateRoutine_);
      isUnloadingToWorker = false;
    }
  }
}

void FruitWashingMachine::PlayerInside(Entity& player) {
  isPlayerInRegion = true;
  // The machine opens once the first fruit has grown on a tree of this map.
  if (GlobalData::HarvestOrangeTutorial() != 1) return;
  Stations::ColourBoard(Board.get(), true);
  // This also runs while the player stays, so a routine that ended at a full machine starts again
  // once washing has made room.
  if (!isCollectingFromPlayer) {
    isCollectingFromPlayer = true;
    playerRoutine_ = StartRoutine(CollectFruitFromPlayer(&player));
  }
  StartWashing();
}

void FruitWashingMachine::WorkerArrives(Entity& other) {
  WorkerBase* worker = Stations::WorkerOf(other);
  if (!worker || worker->isWorkerTriger) return;
  worker->isWorkerTriger = true;
  worker->HaltForStation();
  if (!worker->Data.LiveTop()) {
    StartCratesToWorker(*worker);
  } else {
    StartFruitFromWorker(*worker);
    StartWashing();
  }
}

void FruitWashingMachine::StartFruitFromWorker(WorkerBase& worker) {
  if (isCollectingFromWorker) {
    fruitWaiting_.Add(worker);  // another worker is handing fruit over; this one waits its turn
    return;
  }
  isCollectingFromWorker = true;
  fruitWorker_ = &worker;
  workerFruitRoutine_ = StartRoutine(CollectFruitFromWorker(&worker));
  if (!workerFruitRoutine_) isCollectingFromWorker = false;
}

// ---------------------------------------------------------------- fruit in

void FruitWashingMachine::CountFruit(const Entity& fruit) {
  // Counted at the hand-over, not at the landing, so the player's capacity test includes fruit
  // still in the air. An orange raises the total and the orange count; a piece without a marker
  // raises the total alone.
  ++CurrentItems;
  const auto* marker = fruit.GetComponent<PickupItems>();
  if (!marker) return;
  if (marker->FruitType == ItemType::Orange) ++CurrentOrangeItems;
  if (marker->FruitType == ItemType::Strawberry) ++CurrentStrawberryItems;
}

Routine FruitWashingMachine::CollectFruitFromPlayer(Handle<Entity> player) {
  Handle<Stack_Controller> carry = player ? Stations::CarryStackOf(*player) : nullptr;
  while (Stack_Controller* c = carry.get()) {
    // With MaxItems at 10, a piece is still taken at 9 and refused at 10.
    if (c->stackData.empty() || CurrentItems >= MaxItems) break;
    if (Stations::TopKind(c->stackData[0]) != AcceptType) break;
    StationVibrateSelection();
    StationSoundOnce("Pick");
    c->HideMaxTag();
    Entity* fruit = c->GiveTopItem();  // off the back and out of the tower at once
    if (!fruit) break;
    Entity* point = CollectPoint.get();
    fruit->SetParent(point ? point : &entity(), true);
    CountFruit(*fruit);
    RefreshLabel();
    TweenEngine& tweens = world().tweens();
    const Handle<Entity> inFlight(fruit);
    // The target is the local origin, so the fruit must already hang under the collect point. The
    // callback holds handles and no pointer to the machine, because back and fruit may be gone by
    // the landing.
    tweens.Jump(*fruit, glm::vec3(0.f), kPlayerFruitJumpHeight, 1, kPlayerFruitJumpSeconds, Space::Local)
        .SetEase(Ease::Linear)
        .OnComplete([carry, inFlight] {
          StationVibrateSelection();
          if (Stack_Controller* back = carry.get()) back->CheckCarrayState();
          // Washed fruit is gone: nothing is left lying inside the machine.
          if (Entity* f = inFlight.get()) {
            ItemLedger::Ended(*f, ItemLedger::End::Washed);
            f->world().Destroy(*f);
          }
        });
    tweens.Rotate(*fruit, kNoRotation, kFruitTurnSeconds, Space::Local);
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
  }
  isCollectingFromPlayer = false;
}

Routine FruitWashingMachine::CollectFruitFromWorker(Handle<WorkerBase> worker) {
  co_await WaitForSeconds{kWorkerSettleSeconds};
  // No capacity test: a worker empties its load whatever the machine holds.
  while (WorkerBase* w = worker.get()) {
    StackData& load = w->Data;
    Entity* fruit = load.LiveTop();
    if (!fruit) {
      Log::Debug("Loop is Break");
      break;
    }
    // Another kind on top ends the unloading; the worker then leaves with the rest through the
    // branch below that calls MakeDecision.
    if (ItemKindOf(*fruit) != AcceptType) break;
    load.items.pop_back();
    Entity* point = CollectPoint.get();
    fruit->SetParent(point ? point : &entity(), true);
    CountFruit(*fruit);
    TweenEngine& tweens = world().tweens();
    const Handle<Entity> inFlight(fruit);
    tweens.Jump(*fruit, glm::vec3(0.f), kWorkerFruitJumpHeight, 1, kWorkerFruitJumpSeconds, Space::Local)
        .SetEase(Ease::InOutBack)
        .OnComplete([inFlight] {
          if (Entity* f = inFlight.get()) {
            ItemLedger::Ended(*f, ItemLedger::End::Washed);
            f->world().Destroy(*f);
          }
        });
    tweens.Rotate(*fruit, kNoRotation, kFruitTurnSeconds, Space::Local);
    load.distanceY = std::max(0.f, load.distanceY - load.offSetYForFruit);
    load.count = std::max(0, load.count - 1);
    co_await WaitForSeconds{kWorkerFruitStepSeconds};
    RefreshLabel();
  }
  isCollectingFromWorker = false;
  // Washing was started on arrival but may have run out of fruit since, so it is asked again now
  // that the unloading is over.
  StartWashing();
  // The flag is down by now; were it still up, StartFruitFromWorker would put this worker back
  // into the queue.
  if (WorkerBase* next = fruitWaiting_.Next()) StartFruitFromWorker(*next);
  WorkerBase* w = worker.get();
  if (!w) co_return;
  Log::Debug("Worker Current Item in Hand " + std::to_string(w->Data.items.size()));
  if (w->Data.LiveTop()) {
    w->State = Helper::WorkerState::Free;
    w->MakeDecision();
    isNotWorker = true;
  } else {
    Log::Debug("Worker Go For collect Fruits");
    w->StopAgent();
    // An emptied worker goes straight on to the crate hand-out, where it may have to queue a
    // second time.
    StartCratesToWorker(*w);
  }
  if (WorkerBase* still = worker.get()) still->CheckWorkererCarryItems();
}

// ---------------------------------------------------------------- crates out

void FruitWashingMachine::StartCratesToWorker(WorkerBase& worker) {
  if (isUnloadingToWorker) {
    crateWaiting_.Add(worker);  // another worker is being served; this one waits its turn
    return;
  }
  isUnloadingToWorker = true;
  crateWorker_ = &worker;
  workerCrateRoutine_ = StartRoutine(CallMethodRepeatedly_UnloadToWorker(&worker));
}

Routine FruitWashingMachine::CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker) {
  Log::Debug("Crate Collection Routine Start By Worker");
  while (WorkerBase* w = worker.get()) {
    if (stackData.empty()) break;
    Entity* crate = stackData[0].LiveTop();
    // A worker with a MaxStack of 3 is still served at a count of 2 and no longer at 3.
    if (!crate || w->Data.count >= w->MaxStack) break;
    if (Entity* carryPoint = w->Data.parent.get()) crate->SetParent(carryPoint, true);
    StackManager::Instance().SaleStackToPlayer(&w->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    // The pile tells whether the hand-over worked; without the break the loop would try the same
    // crate at every step.
    if (stackData[0].LiveTop() == crate) {
      Log::Warning("FruitWashingMachine " + entity().Path() + ": the crate could not be handed to " +
                   w->entity().Path());
      break;
    }
    w->CheckWorkererCarryItems();
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
  }
  isUnloadingToWorker = false;
  if (WorkerBase* w = worker.get()) {
    // Reached with no crate ready as well: the worker does not wait here for washing but is sent
    // on.
    Stations::SendWorkerOn(*w, {&WorkerBase::MakeDecision, &WorkerBase::DOCollectFruitCrate});
  }
  if (WorkerBase* next = crateWaiting_.Next(); next && !isUnloadingToWorker) StartCratesToWorker(*next);
}

// ---------------------------------------------------------------- washing

void FruitWashingMachine::StartWashing() {
  // One washing run at a time. Callers may ask as often as they like, since a running process
  // picks up new fruit through the counts it reads on each pass.
  if (isWashing || !isActiveAndEnabled()) return;
  isWashing = true;
  washRoutine_ = StartRoutine(StartWashingProcess());
}

// Washes oranges first, then strawberries. With 4 oranges and 2 strawberries the total goes 6, 4,
// 2 for two orange crates, then to 0 for a strawberry one; with 5 oranges it goes 5, 3, 1, and the
// odd piece stays for a later run.
Routine FruitWashingMachine::StartWashingProcess() {
  co_await WaitForSeconds{kStartSeconds};
  SetAnimators(true);
  // A pair counts as oranges while any orange is inside, so a mixed pair makes an orange crate.
  while (CurrentItems >= 2 && CurrentOrangeItems > 0) {
    // Taken off before the wait, so the label and the player's capacity test free the room as soon
    // as the pair goes in.
    CurrentItems -= 2;
    CurrentOrangeItems -= 2;
    RefreshLabel();
    co_await WaitForSeconds{kWashSeconds};
    MakeCrate(ItemType::Orange);
    co_await WaitForSeconds{kCrateGapSeconds};
  }
  while (CurrentItems >= 2 && CurrentStrawberryItems > 0) {
    CurrentItems -= 2;
    CurrentStrawberryItems -= 2;
    RefreshLabel();
    co_await WaitForSeconds{kWashSeconds};
    MakeCrate(ItemType::Strawberry);
    co_await WaitForSeconds{kCrateGapSeconds};
  }
  SetAnimators(false);
  isWashing = false;
}

void FruitWashingMachine::MakeCrate(ItemType fruit) {
  DataHandler* items = DataHandler::Instance.get();
  Entity* crate = items ? items->GetObjectAgainstType(ItemType::FruitCrate).Instantiate(world()) : nullptr;
  if (!crate) {
    Log::Warning("FruitWashingMachine " + entity().Path() +
                 ": no FruitCrate template; the washed pair is lost");
    return;
  }
  Entity* init = InitCratePoint.get();
  crate->transform().SetPosition(init ? init->transform().position() : entity().transform().position());
  crate->transform().SetRotation(kNoRotation);
  DressCrate(*crate, fruit);
  ItemLedger::Made(*crate);
  FruitCrate = crate;

  Entity* end = CrateAnimateEndPoint.get();
  // With no end point the crate slides to where it already is; the tween still completes, so the
  // steps that put it on the pile run all the same.
  const glm::vec3 slideTo = end ? end->transform().position() : crate->transform().position();
  const Handle<FruitWashingMachine> self(this);
  const Handle<Entity> made(crate);
  world().tweens().Move(*crate, slideTo, kCrateSlideSeconds, Space::World).OnComplete([this, self, made] {
    // The handle is tested before a member is touched, since the machine may be gone when the
    // slide or the rest ends; the inner call tests the crate's handle for the same reason.
    if (!self) return;
    world().tweens().DelayedCall(
        kCrateRestSeconds,
        [this, self, made] {
          Entity* c = made.get();
          if (!self || !c || stackData.empty()) return;
          Entity* placement = CratePlacementPoint.get();
          StackManager::Instance().GenerateStack(c, placement ? placement : &entity(), stackData, 0,
                                                 Helper::WorldSpace::Global);
        },
        false, Handle<Object>(self));
    Stations::AdvanceTutorialOnce(&GlobalData::FruitWashingTutorial, &GlobalData::SetFruitWashingTutorial);
  });
}

}  // namespace freshstand
