// The worker's decision: the queries on the live stations, the rule order of
// each map, the task claims and their release.
#include <string>

#include "core/global_data.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_scenes.hpp"
#include "core/map/store_manager.hpp"
#include "customers/counter.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "staff/worker.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/tree.hpp"

namespace freshstand {

namespace {

using Helper::WorkerState;

const StoreManager* Registry() {
  const InstanceManager* manager = InstanceManager::instance.get();
  return manager ? manager->storeManager.get() : nullptr;
}

template <class T>
T* First(const std::vector<Handle<T>>& list) {
  return list.empty() ? nullptr : list.front().get();
}

int LiveItems(const std::vector<StackData>& stacks) {
  if (stacks.empty()) return 0;
  int n = 0;
  for (const Handle<Entity>& item : stacks[0].items) n += item ? 1 : 0;
  return n;
}

bool Active(const Component* station) { return station && station->entity().activeInHierarchy(); }

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// ---------------------------------------------------------------- queries

bool Worker::isCounterEmpty() const {
  const Counter* counter = targetCounter.get();
  if (!counter) return false;
  const int low = GlobalData::WorkersUnlocked() < 2 ? kCounterLowOneWorker : kCounterLowMoreWorkers;
  return LiveItems(counter->stackData) < low;
}

bool Worker::isMachineEmptyPart2() const {
  const Machine* machine = targetMachine.get();
  return machine && LiveItems(machine->stackData) == 0;
}

bool Worker::isMachineEmpty() const {
  const Machine* machine = targetMachine.get();
  if (!machine) return false;
  const bool empty = LiveItems(machine->stackData) == 0;
  return GlobalData::WorkersUnlocked() > 2 ? !empty : empty;
}

bool Worker::isFruitWashingMachineEmpty() const {
  const FruitWashingMachine* washer = targetFruitWashingMachine.get();
  return washer && LiveItems(washer->stackData) >= 1;
}

bool Worker::_isFruitMachineEmpty() const {
  const FruitWashingMachine* washer = targetFruitWashingMachine.get();
  return washer && LiveItems(washer->stackData) == 0;
}

bool Worker::isCounterHasWorker() const { return targetCounter && targetCounter->isNotWorker; }
bool Worker::isPackageCounterHasWorker() const { return targetPackageTable && targetPackageTable->isNotWorker; }
bool Worker::isDriveThruHasWorker() const {
  return targetDriveThruCounter && targetDriveThruCounter->isNotWorker;
}
bool Worker::isFruitWashingMachineHasWorker() const {
  return targetFruitWashingMachine && targetFruitWashingMachine->isNotWorker;
}
bool Worker::isTreeHasWorker() const { return targetTree && targetTree->isNotWorker; }

bool Worker::SaleCounterNeedsStock() const {
  return isCounterEmpty() && isCounterHasWorker() && Active(targetCounter.get());
}

// ---------------------------------------------------------------- deciding

void Worker::MakeDecision() {
  SetBalloon(true);
  if (StartDecisionRoutine) return;
  StartDecisionRoutine = true;
  decisionRoutine_ = StartRoutine(MakeDecisionAtDelay());
  if (!decisionRoutine_) StartDecisionRoutine = false;  // switched off: nothing runs
}

void Worker::EndDecisionRoutine() {
  StartDecisionRoutine = false;
  if (!insideDecision_ && decisionRoutine_) StopRoutine(decisionRoutine_);
  decisionRoutine_ = {};
}

Routine Worker::MakeDecisionAtDelay() {
  Log::Debug("GlobalData.WorkersUnlocked " + std::to_string(GlobalData::WorkersUnlocked()));
  if (!StartDecisionRoutine) co_return;
  timerAgainstAgent = kWatchdogSeconds;
  co_await WaitForSeconds{kDecisionDelaySeconds};
  ReleaseClaims();
  isWorking = false;
  ReadStations();
  insideDecision_ = true;
  const bool taken = ApplyRules(MapScenes::MapIndex());
  insideDecision_ = false;
  if (taken) co_return;
  // Nothing to do: stand idle, which decides again in a moment.
  StartDecisionRoutine = false;
  decisionRoutine_ = {};
  MakeWorkerIdle();
}

void Worker::ReadStations() {
  const StoreManager* stations = Registry();
  if (!stations) return;
  targetMachine = First(stations->GetAllMachines());
  targetCounter = stations->GetSaleCounter();
  targetPackageTable = stations->GetPackageCounter();
  targetDriveThruCounter = stations->GetDriveThruCounter();
  targetPackageTableItem = stations->GetPackageBoxCounter();
  targetCollectFruitCrate = stations->GetCollectFruitCratePoints();
  tbManager = stations->GetAllTables();
}

bool Worker::ApplyRules(int mapIndex) {
  const StoreManager* stations = Registry();
  switch (mapIndex) {
    case MapScenes::kJuiceMapIndex: return FruitMapRules(true);
    case MapScenes::kIceCreamMapIndex: return IceCreamMapRules();
    case MapScenes::kFruitMapIndex: return FruitMapRules(false);
    default:
      // A map opened by its file: the order of the map its stations resemble.
      if (!stations) return false;
      if (!stations->GetAllFruitWashingMachine().empty()) return FruitMapRules(true);
      if (!stations->GetAllTree().empty()) return FruitMapRules(false);
      return IceCreamMapRules();
  }
}

bool Worker::FruitMapRules(bool withWashingMachine) {
  if (const StoreManager* stations = Registry()) {
    targetFruitWashingMachine = First(stations->GetAllFruitWashingMachine());
    targetTree = First(stations->GetAllTree());
  }
  const std::string who = " " + entity().name();
  Log::Debug("Make Decision");
  Log::Debug("isMachineEmpty " + TrueFalse(isMachineEmpty()) + who);
  Log::Debug("isMachineEmptyPart2 " + TrueFalse(isMachineEmptyPart2()) + who);
  Log::Debug("isFruitWashingMachineEmpty " + TrueFalse(isFruitWashingMachineEmpty()) + who);
  Log::Debug("isFruitWashingMachineHasWorker " + TrueFalse(isFruitWashingMachineHasWorker()) + who);
  Log::Debug("_isFruitMachineEmpty " + TrueFalse(_isFruitMachineEmpty()) + who);

  const bool machineEmpty = isMachineEmptyPart2();
  if (withWashingMachine && machineEmpty && isFruitWashingMachineEmpty() && isFruitWashingMachineHasWorker() &&
      Active(targetFruitWashingMachine.get())) {
    TakeWashingMachineTask();
    return true;
  }
  // Without a washing machine there are no crates waiting anywhere.
  const bool noCratesWaiting = !withWashingMachine || !targetFruitWashingMachine || _isFruitMachineEmpty();
  if (machineEmpty && noCratesWaiting && Active(targetTree.get()) && isTreeHasWorker()) {
    TakeTreeTask();
    return true;
  }
  if (WorkerID > 0 && SaleCounterNeedsStock()) {
    TakeCounterTask(targetCounter, WorkerState::OnSaleCounter);
    return true;
  }
  return false;
}

bool Worker::IceCreamMapRules() {
  if (SaleCounterNeedsStock()) {
    TakeCounterTask(targetCounter, WorkerState::OnSaleCounter);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- claims

void Worker::TakeCounterTask(Handle<freshstand::Counter> counter, Helper::WorkerState assignment) {
  EndDecisionRoutine();
  Counter* c = counter.get();
  if (!c) return;
  CurrentTarget = counter;
  isWorking = true;
  CounterID = c->CounterID;
  State = assignment;
  c->isNotWorker = false;
  DoCounterWork();
}

void Worker::TakeTreeTask() {
  EndDecisionRoutine();
  isWorking = true;
  State = WorkerState::OnField;
  if (Tree* tree = targetTree.get()) {
    tree->isNotWorker = false;
    claimedTree_ = tree;
  }
  DoFeildWork();
}

void Worker::TakeWashingMachineTask() {
  EndDecisionRoutine();
  isWorking = true;
  State = WorkerState::OnField;
  if (FruitWashingMachine* washer = targetFruitWashingMachine.get()) {
    washer->isNotWorker = false;
    claimedWasher_ = washer;
  }
  DoFruitMachineWork();
}

void Worker::MakeFirstMove() {
  const int map = MapScenes::MapIndex();
  const StoreManager* stations = Registry();
  const bool fruitMap = map == MapScenes::kJuiceMapIndex || map == MapScenes::kFruitMapIndex ||
                        (!MapScenes::IsMapIndex(map) && stations && !stations->GetAllTree().empty());
  if (!fruitMap) return;
  isWorking = false;
  ReadStations();
  if (stations) {
    targetFruitWashingMachine = First(stations->GetAllFruitWashingMachine());
    targetTree = First(stations->GetAllTree());
  }
  EndDecisionRoutine();
  isWorking = true;
  State = WorkerState::OnField;
  if (Tree* tree = targetTree.get()) {
    tree->isNotWorker = false;
    claimedTree_ = tree;
  }
  DoFeildWork();
}

void Worker::ReleaseClaims() {
  if (Counter* counter = CurrentTarget.get()) {
    bool another = false;
    for (const Worker* other : world().FindComponents<Worker>()) {
      if (other != this && other->isWorking && other->CurrentTarget.get() == counter) another = true;
    }
    if (!another) counter->isNotWorker = true;
  }
  ReleaseFieldClaims();
}

void Worker::ReleaseFieldClaims() {
  // Released only when no other worker took the station over after this one
  // let it go (the crate drop point releases it first).
  Tree* tree = claimedTree_.get();
  FruitWashingMachine* washer = claimedWasher_.get();
  claimedTree_.reset();
  claimedWasher_.reset();
  bool treeHeld = false;
  bool washerHeld = false;
  for (const Worker* other : world().FindComponents<Worker>()) {
    if (other == this) continue;
    treeHeld = treeHeld || (tree && other->claimedTree_.get() == tree);
    washerHeld = washerHeld || (washer && other->claimedWasher_.get() == washer);
  }
  if (tree && !treeHeld) tree->isNotWorker = true;
  if (washer && !washerHeld) washer->isNotWorker = true;
}

}  // namespace freshstand
