// The worker's decision: the queries on the live stations, the rule order of
// each map, the task claims and their release.
#include <string>

#include "core/global_data.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_scenes.hpp"
#include "core/map/store_manager.hpp"
#include "customers/counter.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "staff/worker.hpp"
#include "staff/worker_manager.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/package_pickup.hpp"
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

bool Worker::isPackageCounterEmpty() const {
  const Counter* counter = targetPackageTable.get();
  return counter && LiveItems(counter->stackData) == 0;
}

bool Worker::isMaxPackagesBoxAvailable() const {
  const PackagePickup* pickup = targetPackageTableItem.get();
  return pickup && pickup->PackageCount() < kPackagesEnoughOnPickup;
}

bool Worker::isPackagesBoxAvaiable() const {
  const PackagePickup* pickup = targetPackageTableItem.get();
  return pickup && pickup->PackageCount() >= 1;
}

bool Worker::isDriveThruEmpty() const {
  const Counter* counter = targetDriveThruCounter.get();
  return counter && LiveItems(counter->stackData) == 0;
}

bool Worker::isDriveThruFull() const {
  const Counter* counter = targetDriveThruCounter.get();
  return counter && LiveItems(counter->stackData) < kDriveThruFullFrom;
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
bool Worker::isPackageCounterHasWorker() const {
  return targetPackageTable && targetPackageTable->isNotWorker;
}
bool Worker::isDriveThruHasWorker() const {
  return targetDriveThruCounter && targetDriveThruCounter->isNotWorker;
}
bool Worker::isFruitWashingMachineHasWorker() const {
  return targetFruitWashingMachine && targetFruitWashingMachine->isNotWorker;
}
bool Worker::isTreeHasWorker() const { return targetTree && targetTree->isNotWorker; }

bool Worker::isTableNeedCleaner() {
  if (const TableManager* tables = tbManager.get()) {
    for (const Handle<Table>& handle : tables->Tables) {
      Table* table = handle.get();
      if (table && table->NeedCleaner && table->isNotWorker) {
        targetTable = table;
        TableNumber = table->TableID;
        return true;
      }
    }
  }
  TableNumber = -1;
  return false;
}

bool Worker::IsAnyWorkerNotAtTables() const {
  if (const WorkerManager* manager = WorkerManager::Instance.get()) return manager->IsAnyWorkerNotAtTables();
  // A map without a workforce: the workers placed on it answer for themselves.
  constexpr int kAnyNumberAtTablesFrom = 4;
  if (GlobalData::WorkersUnlocked() >= kAnyNumberAtTablesFrom) return true;
  for (const Worker* other : OtherActiveWorkers()) {
    if (other != this && other->State == WorkerState::OnTable) return false;
  }
  return true;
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

// ---------------------------------------------------------------- rule orders

namespace {

using Rule = Worker::Rule;
using RuleStep = Worker::RuleStep;

constexpr RuleStep kJuiceMapOrder[] = {{Rule::WashingMachine},       {Rule::Tree},
                                       {Rule::Table, true},          {Rule::SaleCounter, true},
                                       {Rule::PackageCounter, true}, {Rule::DriveThru}};
constexpr RuleStep kIceCreamMapOrder[] = {
    {Rule::SaleCounter}, {Rule::Table}, {Rule::PackageCounter}, {Rule::DriveThru}};
constexpr RuleStep kFruitMapOrder[] = {{Rule::Tree},
                                       {Rule::Table, true},
                                       {Rule::SaleCounter, true},
                                       {Rule::PackageCounter, true},
                                       {Rule::DriveThru}};

// The fixed orders offered besides the maps' own.
constexpr RuleStep kCaseZero[] = {
    {Rule::SaleCounter}, {Rule::Table}, {Rule::PackageCounter}, {Rule::DriveThru}};
constexpr RuleStep kCaseOne[] = {
    {Rule::Table}, {Rule::PackageCounter}, {Rule::SaleCounter}, {Rule::DriveThru}};
constexpr RuleStep kCaseTwo[] = {
    {Rule::DriveThru}, {Rule::SaleCounter}, {Rule::PackageCounter}, {Rule::Table}};
constexpr RuleStep kCaseThree[] = {
    {Rule::DriveThru}, {Rule::PackageCounter}, {Rule::Table}, {Rule::SaleCounter}};

}  // namespace

bool Worker::ApplyRules(int mapIndex) {
  const StoreManager* stations = Registry();
  if (!MapScenes::IsMapIndex(mapIndex) && stations) {
    // A map opened by its file: the order of the map its stations resemble.
    if (!stations->GetAllFruitWashingMachine().empty()) {
      mapIndex = MapScenes::kJuiceMapIndex;
    } else if (!stations->GetAllTree().empty()) {
      mapIndex = MapScenes::kFruitMapIndex;
    } else {
      mapIndex = MapScenes::kIceCreamMapIndex;
    }
  }
  switch (mapIndex) {
    case MapScenes::kJuiceMapIndex:
      PrepareFieldWork();
      return ApplyOrder(kJuiceMapOrder, {.cratesCount = true, .fullDriveThruForHiredOnly = true});
    case MapScenes::kIceCreamMapIndex: return ApplyOrder(kIceCreamMapOrder, {.oneTableWorker = true});
    case MapScenes::kFruitMapIndex:
      PrepareFieldWork();
      return ApplyOrder(kFruitMapOrder, {.fullDriveThruForHiredOnly = true});
    default: return false;
  }
}

void Worker::PrepareFieldWork() {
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
}

bool Worker::ApplyOrder(std::span<const RuleStep> order, const OrderOptions& options) {
  for (const RuleStep& step : order) {
    if (step.hiredOnly && WorkerID <= 0) continue;
    if (TryRule(step.rule, options)) return true;
  }
  return false;
}

bool Worker::TryRule(Rule rule, const OrderOptions& options) {
  switch (rule) {
    case Rule::WashingMachine:
      if (!isMachineEmptyPart2() || !isFruitWashingMachineEmpty() || !isFruitWashingMachineHasWorker() ||
          !Active(targetFruitWashingMachine.get())) {
        return false;
      }
      TakeWashingMachineTask();
      return true;
    case Rule::Tree: {
      // Crates waiting at the washing machine come first where the order washes.
      const bool cratesWaiting = options.cratesCount && targetFruitWashingMachine && !_isFruitMachineEmpty();
      if (!isMachineEmptyPart2() || cratesWaiting || !Active(targetTree.get()) || !isTreeHasWorker())
        return false;
      TakeTreeTask();
      return true;
    }
    case Rule::SaleCounter:
      if (!isCounterEmpty() || !isCounterHasWorker() ||
          (!options.looseCounters && !Active(targetCounter.get()))) {
        return false;
      }
      TakeCounterTask(targetCounter, WorkerState::OnSaleCounter);
      return true;
    case Rule::Table:
      if (!isTableNeedCleaner() || (options.oneTableWorker && !IsAnyWorkerNotAtTables())) return false;
      TakeTableTask();
      return true;
    case Rule::PackageCounter:
      if (!isPackageCounterEmpty() || !isPackageCounterHasWorker() || !Active(targetPackageTable.get()) ||
          !isMaxPackagesBoxAvailable()) {
        return false;
      }
      TakeCounterTask(targetPackageTable, WorkerState::OnPackageCounter);
      return true;
    case Rule::DriveThru:
      if (!isPackagesBoxAvaiable() || !isDriveThruHasWorker() ||
          (!options.looseCounters && !Active(targetDriveThruCounter.get())) ||
          !DriveThruWantsBoxes(options) || !HandsFreeForBoxes()) {
        return false;
      }
      TakeDriveThruTask();
      return true;
  }
  return false;
}

bool Worker::DriveThruWantsBoxes(const OrderOptions& options) const {
  if (isDriveThruEmpty()) return true;
  // Holding 5 or more it is served too, on some maps only by workers after the first.
  const bool mayServeFull = !options.fullDriveThruForHiredOnly || WorkerID >= 1;
  return mayServeFull && !isDriveThruFull();
}

bool Worker::HandsFreeForBoxes() {
  const Entity* top = Data.LiveTop();
  return !top || ItemKindOf(*top) == Helper::ItemType::ItemPackage;
}

bool Worker::ApplyFixedOrder(int which) {
  ReleaseClaims();
  isWorking = false;
  ReadStations();
  bool taken = false;
  const OrderOptions loose{.looseCounters = true};
  switch (which) {
    case 0: taken = ApplyOrder(kCaseZero, loose); break;
    case 1: taken = ApplyOrder(kCaseOne, loose); break;
    case 2: taken = ApplyOrder(kCaseTwo, loose); break;
    default: taken = ApplyOrder(kCaseThree, loose); break;
  }
  if (!taken) MakeWorkerIdle();
  return taken;
}

void Worker::CaseNumberZero() { ApplyFixedOrder(0); }
void Worker::CaseNumberOne() { ApplyFixedOrder(1); }
void Worker::CaseNumberTwo() { ApplyFixedOrder(2); }
void Worker::CaseNumberThree() { ApplyFixedOrder(3); }
void Worker::CaseNumberFour() { ApplyFixedOrder(4); }

void Worker::MoveToCurrentSituation() {
  ReadStations();
  switch (State) {
    case WorkerState::Free: MakeDecision(); break;
    case WorkerState::OnSaleCounter:
    case WorkerState::OnPackageCounter:
      if (Counter* counter = CurrentTarget.get()) counter->isNotWorker = false;
      DoCounterWork();
      break;
    case WorkerState::OnPackagePickupCounter:
      if (Counter* counter = CurrentTarget.get()) counter->isNotWorker = false;
      MoveTowardPackagePickupPoint();
      break;
    case WorkerState::OnTable:
      if (Table* table = targetTable.get()) table->isNotWorker = false;
      MoveTowardTable(TableNumber);
      break;
    case WorkerState::OnField: break;
  }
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

void Worker::TakeDriveThruTask() {
  EndDecisionRoutine();
  Counter* c = targetDriveThruCounter.get();
  if (!c) return;
  CurrentTarget = targetDriveThruCounter;
  isWorking = true;
  CounterID = c->CounterID;
  State = WorkerState::OnPackagePickupCounter;
  c->isNotWorker = false;
  // The boxes come from the pick-up, not from the machine.
  MoveTowardPackagePickupPoint();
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

void Worker::TakeTableTask() {
  EndDecisionRoutine();
  isWorking = true;
  Log::Debug("Table Number " + std::to_string(TableNumber));
  State = WorkerState::OnTable;
  if (Table* table = targetTable.get()) table->isNotWorker = false;
  MoveTowardTable(TableNumber);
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
    for (const Worker* other : OtherActiveWorkers()) {
      if (other != this && other->isWorking && other->CurrentTarget.get() == counter) another = true;
    }
    if (!another) counter->isNotWorker = true;
  }
  if (Table* table = targetTable.get()) {
    bool another = false;
    for (const Worker* other : OtherActiveWorkers()) {
      if (other != this && other->State == WorkerState::OnTable && other->targetTable.get() == table)
        another = true;
    }
    if (!another) table->isNotWorker = true;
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
  for (const Worker* other : OtherActiveWorkers()) {
    if (other == this) continue;
    treeHeld = treeHeld || (tree && other->claimedTree_.get() == tree);
    washerHeld = washerHeld || (washer && other->claimedWasher_.get() == washer);
  }
  if (tree && !treeHeld) tree->isNotWorker = true;
  if (washer && !washerHeld) washer->isNotWorker = true;
}

}  // namespace freshstand
