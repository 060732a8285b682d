/*
 * Keeps a tree stocked with fruit and passes them one at a time to the player or a worker in its
 * trigger volume. Start hangs back the stored count; after that a growth routine reserves a place
 * for a fruit and leaves the rest to a chain of delayed calls and tweens, which ends by
 * registering the fruit in stackData[0]. The two hand-over routines take from that same stack,
 * lower the count, free the place and start growth again. Both sides share the places,
 * CurrentItemsOnTree and growing_, so these must change together. Workers are served one at a
 * time, and later arrivals queue in waiting_.
 */
#include "stations/tree.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "stations/station_support.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat kNoRotation{1.f, 0.f, 0.f, 0.f};

}  // namespace

// The started flag and the map name are set first because SaveCount, which HangStoredFruit calls
// at its end, stores nothing without them. The two place vectors get the same length as
// CustomPlace, and the code below uses one index for all three.
void Tree::Start() {
  hasStarted_ = true;
  mapName_ = GlobalData::MapName();
  const std::size_t places = stackData.empty() ? 0 : stackData[0].CustomPlace.size();
  fruitOnPlace_.assign(places, Handle<Entity>());
  placeTaken_.assign(places, false);
  if (static_cast<int>(places) < MaxItemsOnTree) {
    Log::Warning("Tree " + entity().Path() + ": MaxItemsOnTree is " + std::to_string(MaxItemsOnTree) +
                 " but stackData[0].CustomPlace has " + std::to_string(places) + " places; it grows " +
                 std::to_string(places) + " fruit");
  }
  if (DataHandler* items = DataHandler::Instance.get())
    fruitTemplate_ = items->GetObjectAgainstType(_FruitType);
  if (!fruitTemplate_) {
    Log::Warning("Tree " + entity().Path() + ": no item template for its fruit kind; it grows nothing");
    return;
  }
  HangStoredFruit();
  StartGrowing();
}

// Stopped routines do not reach the lines at their end that clear these flags. Left set, they
// would make StartGrowing and OnTriggerEnter refuse to start anything once the tree is enabled
// again.
void Tree::OnDisable() {
  StopAllRoutines();
  isGenerating = false;
  isUnloadingToPlayer = false;
  isUnloadingToWorker = false;
  waiting_.Clear();
}

void Tree::OnDestroy() { SaveCount(); }
void Tree::OnApplicationPause(bool /*paused*/) { SaveCount(); }
void Tree::OnApplicationQuit() { SaveCount(); }

void Tree::SaveCount() const {
  // Never under another map's name: a tree destroyed after the next map is named keeps its last stored count.
  if (!hasStarted_ || GlobalData::MapName() != mapName_) return;
  GlobalData::SetTreeData(entity().name(), CurrentItemsOnTree);
}

void Tree::StartGrowing() {
  if (isGenerating || !fruitTemplate_ || !isActiveAndEnabled()) return;
  isGenerating = true;
  growRoutine_ = StartRoutine(RoutineForGenerateFruit());
}

// GenerateFruit raises growing_ at once, so the next check already sees the new fruit. With a step
// of 0.1 s a fruit is counted only after about 0.1 + 0.5 = 0.6 s, so several are under way
// together: with a maximum of 3, one hanging and one growing, 1 + 1 < 3 starts another, and 1 + 2
// ends the loop.
Routine Tree::RoutineForGenerateFruit() {
  // Fruit still growing count against the maximum: a short step never grows more than fits.
  while (CurrentItemsOnTree + growing_ < MaxItemsOnTree && FreePlace() >= 0) {
    Log::Debug("RoutineForGenerateItem While Loop in Tree");
    GenerateFruit();
    co_await WaitForSeconds{TimeToProduceItem};
    Stations::AdvanceTutorialOnce(&GlobalData::HarvestOrangeTutorial, &GlobalData::SetHarvestOrangeTutorial);
  }
  isGenerating = false;
}

// Gives the lowest index that is neither reserved nor missing its place entity, or -1 when there
// is none. If place 0 is taken and the entity of place 1 is gone, the answer is 2.
int Tree::FreePlace() const {
  for (std::size_t i = 0; i < placeTaken_.size(); ++i) {
    if (!placeTaken_[i] && stackData[0].CustomPlace[i]) return static_cast<int>(i);
  }
  return -1;
}

void Tree::FreePlaceOf(const Entity* fruit) {
  for (std::size_t i = 0; i < fruitOnPlace_.size(); ++i) {
    if (fruitOnPlace_[i] == fruit) {
      fruitOnPlace_[i].reset();
      placeTaken_[i] = false;
    }
  }
}

// Returns null when the template yields no entity, which both callers check. An existing
// PickupItems is reused, and its two kinds are overwritten with this tree's settings, so one
// template can serve trees with different settings.
Entity* Tree::MakeFruit() {
  Entity* fruit = fruitTemplate_.Instantiate(world());
  if (!fruit) return nullptr;
  auto* marker = fruit->GetComponent<PickupItems>();
  if (!marker) marker = &fruit->AddComponent<PickupItems>();
  marker->ItemType = _ItemType;
  marker->FruitType = _FruitType;
  ItemLedger::Made(*fruit);
  return fruit;
}

// The stored count is cut to what the crown can hold now: 7 stored, a maximum of 5 and 4 places
// hang 4. The inner max keeps std::clamp's upper bound from falling below its lower one if
// MaxItemsOnTree is negative. The count restarts at 0 and rises per fruit really hung, so a
// skipped place is not counted, and the closing save stores that result.
void Tree::HangStoredFruit() {
  const int stored = GlobalData::GetTreeData(entity().name());
  const int fits = std::min(MaxItemsOnTree, static_cast<int>(placeTaken_.size()));
  const int hang = std::clamp(stored, 0, std::max(0, fits));
  CurrentItemsOnTree = 0;
  for (int i = 0; i < hang; ++i) {
    Entity* place = stackData[0].CustomPlace[static_cast<std::size_t>(i)].get();
    Entity* fruit = place ? MakeFruit() : nullptr;
    if (!fruit) continue;
    fruit->SetParent(place, false);
    fruit->transform().SetLocalPosition(glm::vec3(0.f));
    fruit->transform().SetLocalRotation(kNoRotation);
    fruit->transform().SetLocalScale(glm::vec3(1.f));
    fruitOnPlace_[static_cast<std::size_t>(i)] = fruit;
    placeTaken_[static_cast<std::size_t>(i)] = true;
    StackManager::Instance().GenerateStackForRack(fruit, place, stackData, 0, i, Helper::WorldSpace::Local);
    ++CurrentItemsOnTree;
  }
  SaveCount();
}

void Tree::GenerateFruit() {
  const int place = FreePlace();
  if (place < 0) return;
  const auto slot = static_cast<std::size_t>(place);
  // The place and the growing count are taken before the delay starts; otherwise the next step
  // could choose the same place or start more fruit than fit. giveUp undoes both if no fruit can
  // be made.
  placeTaken_[slot] = true;
  ++growing_;
  const Handle<Tree> self(this);
  const std::string tag(kGrowTag);
  auto giveUp = [this, slot] {
    --growing_;
    placeTaken_[slot] = false;
    fruitOnPlace_[slot].reset();
  };

  // 1. The fruit appears at the start point after the step time ...
  world()
      .tweens()
      .DelayedCall(
          TimeToProduceItem,
          [this, self, slot, place, tag, giveUp] {
            // The callbacks reach the tree's members through a plain this, so each stage tests the
            // handle before touching any of them.
            if (!self) return;
            Entity* spot = stackData.empty() ? nullptr : stackData[0].CustomPlace[slot].get();
            Entity* fruit = spot ? MakeFruit() : nullptr;
            if (!fruit) {
              giveUp();
              return;
            }
            Entity* start = StartPosition.get();
            fruit->transform().SetPosition(start ? start->transform().position()
                                                 : entity().transform().position());
            fruit->transform().SetRotation(kNoRotation);
            a = fruit;
            fruitOnPlace_[slot] = fruit;
            // 2. ... hangs on its place and grows there from nothing ...
            fruit->SetParent(spot, true);
            fruit->transform().SetLocalScale(glm::vec3(0.f));
            TweenEngine& tweens = world().tweens();
            tweens.Scale(*fruit, 1.f, kGrowSeconds).SetId(tag);
            const Handle<Entity> grown(fruit);
            tweens.Move(*fruit, spot->transform().position(), kGrowSeconds, Space::World)
                .SetId(tag)
                .OnComplete([this, self, grown, place, slot, tag] {
                  if (!self) return;
                  // 3. ... counts once in place, and can be picked a moment later.
                  --growing_;
                  // One comes off growing_ as one goes onto the count, so their sum, which the
                  // growth loop compares with the maximum, stays the same. The fruit joins
                  // stackData only kHangSeconds later, so for 0.75 s it is counted but cannot be
                  // taken.
                  ++CurrentItemsOnTree;
                  SaveCount();
                  world()
                      .tweens()
                      .DelayedCall(
                          kHangSeconds,
                          [this, self, grown, place, slot] {
                            if (!self) return;
                            Entity* fruit = grown.get();
                            Entity* spot = stackData[0].CustomPlace[slot].get();
                            if (!fruit || !spot) {  // gone meanwhile: the place is free again
                              placeTaken_[slot] = false;
                              fruitOnPlace_[slot].reset();
                              return;
                            }
                            StackManager::Instance().GenerateStackForRack(fruit, spot, stackData, 0, place,
                                                                          Helper::WorldSpace::Local);
                          },
                          false, Handle<Object>(self))
                      .SetId(tag);
                });
          },
          false, Handle<Object>(self))
      .SetId(tag);
}

void Tree::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    if (isUnloadingToPlayer) return;
    isUnloadingToPlayer = true;
    playerRoutine_ = StartRoutine(CallMethodRepeatedly_UnloadToPlayer(&other));
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    WorkerBase* worker = Stations::WorkerOf(other);
    if (!worker) return;
    // The worker is halted before the queue test, so one that has to wait stands still just like
    // the one being served.
    worker->HaltForStation();
    Log::Debug("Name is Start " + other.name());
    if (isUnloadingToWorker) {
      waiting_.Add(*worker);  // another worker is being served; this one waits its turn
      return;
    }
    ServeWorker(*worker);
  }
}

// The flag and servedWorker_ are set before the start because the routine clears both at its end.
// If no running routine comes back, the flag is dropped so that later workers are not queued
// behind a pass that does not exist.
void Tree::ServeWorker(WorkerBase& worker) {
  isUnloadingToWorker = true;
  servedWorker_ = &worker;
  workerRoutine_ = StartRoutine(CallMethodRepeatedly_UnloadToWorker(&worker));
  if (!workerRoutine_) isUnloadingToWorker = false;
}

void Tree::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    // Stopping the routine skips the line at its end that clears the flag, so the flag is cleared
    // here; otherwise the player's next entry would be ignored.
    StopRoutine(playerRoutine_);
    isUnloadingToPlayer = false;
  } else if (other.CompareTag(StackManager::kWorkerTag)) {
    // Only the served worker's leaving ends its pass; one that waited leaves the queue.
    if (servedWorker_.get() != Stations::WorkerOf(other)) {
      waiting_.Remove(Stations::WorkerOf(other));
      return;
    }
    StopRoutine(workerRoutine_);
    isUnloadingToWorker = false;
    servedWorker_.reset();
  }
}

// Hands over fruit until the player is gone, the tree has none ready, the back is full or the
// items on it do not accept this kind. Player, carry stack and top fruit are looked up anew each
// round, since any of them can vanish during the wait. isStackHasCapacity serves as a latch:
// growth is started after the first fruit of a pass.
Routine Tree::CallMethodRepeatedly_UnloadToPlayer(Handle<Entity> player) {
  isStackHasCapacity = true;
  Handle<Stack_Controller> carry = player ? Stations::CarryStackOf(*player) : nullptr;
  if (Stack_Controller* c = carry.get()) {
    Log::Debug("Stack Count " + std::to_string(c->stackCount));
    Log::Debug("CheckMaxStack Count " + std::to_string(c->CheckMaxStack));
  }
  while (!stackData.empty()) {
    Entity* receiver = player.get();
    Stack_Controller* c = carry.get();
    Entity* fruit = stackData[0].LiveTop();
    if (!receiver || !c || !fruit || !c->HasRoom() || !Stations::BackEmptyOrTopped(*c, _ItemType)) break;
    CurrentItemsOnTree = std::max(0, CurrentItemsOnTree - 1);
    SaveCount();
    FreePlaceOf(fruit);
    StackManager::Instance().SaleStackToPlayer(receiver, stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    // The same fruit still on top means the transfer did not happen. Going on would try that fruit
    // again every round and lower the count each time.
    if (stackData[0].LiveTop() == fruit) {
      Log::Warning("Tree " + entity().Path() + ": the fruit could not be handed to " + receiver->Path());
      break;
    }
    c->AfterTransfer(FollowSpeed::ForStations(c->stackCount));
    if (isStackHasCapacity) {
      isStackHasCapacity = false;
      StartGrowing();
    }
    c->HideMaxTag();
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
    StationSound("Pick");
    Stations::AdvanceTutorialOnce(&GlobalData::HarvestOrangeDoneTutorial,
                                  &GlobalData::SetHarvestOrangeDoneTutorial);
  }
  if (Stack_Controller* c = carry.get()) c->ShowMaxTagIfFull();
  isUnloadingToPlayer = false;
}

// Ends when the worker is gone, carries MaxStack items or finds no fruit ready; a worker that
// meets a bare tree is therefore sent on at once. Growth is requested after each fruit, and
// StartGrowing ignores the request while its routine runs.
Routine Tree::CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker) {
  Log::Debug("Crate Collection Routine Start By Worker");
  isStackHasCapacity = true;
  while (!stackData.empty()) {
    WorkerBase* w = worker.get();
    Entity* fruit = stackData[0].LiveTop();
    if (!w || !fruit || w->Data.count >= w->MaxStack) break;
    Log::Debug("Yes Worker is there");
    CurrentItemsOnTree = std::max(0, CurrentItemsOnTree - 1);
    SaveCount();
    FreePlaceOf(fruit);
    StackManager::Instance().SaleStackToPlayer(&w->entity(), stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    if (stackData[0].LiveTop() == fruit) {
      Log::Warning("Tree " + entity().Path() + ": the fruit could not be handed to " + w->entity().Path());
      break;
    }
    w->CheckWorkererCarryItems();
    if (CurrentItemsOnTree < MaxItemsOnTree) StartGrowing();
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
  }
  // The flag and servedWorker_ are cleared before anyone is sent on or served: the test for the
  // next worker needs the flag down, and ServeWorker sets both afresh. The queue moves on even if
  // the served worker no longer exists.
  isUnloadingToWorker = false;
  servedWorker_.reset();
  if (WorkerBase* w = worker.get()) Stations::SendWorkerOn(*w, {nullptr, &WorkerBase::DoFruitMachineWork});
  if (WorkerBase* next = waiting_.Next(); next && !isUnloadingToWorker) ServeWorker(*next);
}

}  // namespace freshstand
