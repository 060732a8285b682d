#pragma once
// A hired worker: walks on a NavAgent, carries a small stack and does one task
// at a time. A free worker runs a decision routine that picks the next task by
// the active map's order of rules, claims the station (clears its
// isNotWorker), and walks into the station's trigger volume; the station then
// loads or unloads it and sends it on with one of the moves below.
//
// A worker never stands for ever: one standing still for 10 s (a station that
// never served it, a spot it could not reach) walks its load to the trash, or
// goes back to the HR spot empty and decides again. Arriving at the HR spot it
// decides again; a move whose place is missing sends it there. Claims it made
// are released at its next decision and when it is switched off.

#include <span>
#include <string_view>

#include "core/worker_base.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class Counter;
class Machine;
class CollectFruitCrate;
class NavAgent;
class PackagePickup;
class Table;
class TableManager;

class Worker : public WorkerBase {
 public:
  static constexpr double kDecisionDelaySeconds = 0.5;
  static constexpr float kWatchdogSeconds = 10.f;
  static constexpr float kFirstWatchdogSeconds = 15.f;
  static constexpr int kDefaultMaxStack = 2;
  // The sale counter needs stock below this many items (one worker, then more).
  static constexpr int kCounterLowOneWorker = 3;
  static constexpr int kCounterLowMoreWorkers = 6;
  // The package counter is stocked only while fewer boxes than this wait at the pick-up.
  static constexpr int kPackagesEnoughOnPickup = 5;
  // A drive-thru counter holding some boxes but fewer than this is left to its cars.
  static constexpr int kDriveThruFullFrom = 5;
  // Animator parameters the renderer poses.
  static constexpr std::string_view kRunParameter = "Run";
  static constexpr std::string_view kCarryParameter = "Carry";
  static constexpr std::string_view kMoveSpeedParameter = "MoveSpeed";

  Worker() { MaxStack = kDefaultMaxStack; }
  std::string_view TypeName() const override { return "Worker"; }

  Handle<NavAgent> agent;     // found on the worker when the map names none
  Handle<Animator> animator;  // found on the worker or below it when none is named
  Handle<Entity> HRRoom;      // where a free worker goes back to
  Handle<Entity> SleepingBalloon;
  Handle<freshstand::Counter> CurrentTarget;  // the counter this worker reserved
  bool isWorking = false;
  bool StartDecisionRoutine = false;
  float timerAgainstAgent = kFirstWatchdogSeconds;

  // Filled from the station registry at each decision.
  Handle<Machine> targetMachine;
  Handle<freshstand::Counter> targetCounter;
  Handle<freshstand::Counter> targetPackageTable;
  Handle<freshstand::Counter> targetDriveThruCounter;
  Handle<PackagePickup> targetPackageTableItem;
  Handle<CollectFruitCrate> targetCollectFruitCrate;
  Handle<Table> targetTable;
  Handle<TableManager> tbManager;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // ---- WorkerBase
  void StopAgent() override;
  void CheckState() override;
  void CheckWorkererCarryItems() override;
  void MoveTowardCounter() override;
  void MoveTowardPackageCounter() override;
  void MoveTowardDriveThruCounter() override;
  void MoveTowardHR() override;
  void MoveTowardTrash() override;
  void MakeDecision() override;
  void MakeFirstMove() override;
  void DoFruitMachineWork() override;
  void DOCollectFruitCrate() override;
  void RestAtStation() override;

  // ---- the other moves
  void DoCounterWork();
  void DoFeildWork();
  void MoveTowardPackagePickupPoint();
  void MoveTowardTable(int TableIndex);
  // Ignored while a task is taken; otherwise stands, shows the bubble and decides.
  void MakeWorkerIdle();

  // Resumes the task of the current assignment (nothing calls it in play).
  void MoveToCurrentSituation();
  // Fixed rule orders without map or WorkerID conditions; idle when none holds.
  void CaseNumberZero();   // sale counter, table, package counter, drive-thru
  void CaseNumberOne();    // table, package counter, sale counter, drive-thru
  void CaseNumberTwo();    // drive-thru, sale counter, package counter, table
  void CaseNumberThree();  // drive-thru, package counter, table, sale counter
  void CaseNumberFour();   // as CaseNumberThree

  // The rules a decision order is made of.
  enum class Rule { WashingMachine, Tree, Table, SaleCounter, PackageCounter, DriveThru };
  // One rule of an order; `hiredOnly`: only for workers after the first (WorkerID > 0).
  struct RuleStep {
    Rule rule;
    bool hiredOnly = false;
  };

  // ---- queries on the live stations
  bool isCounterEmpty() const;
  bool isPackageCounterEmpty() const;
  bool isMaxPackagesBoxAvailable() const;  // fewer than 5 boxes at the pick-up
  bool isPackagesBoxAvaiable() const;      // a box waits at the pick-up
  bool isDriveThruEmpty() const;
  // True while the drive-thru counter holds fewer than 5: despite the name, "not full yet".
  bool isDriveThruFull() const;
  bool isMachineEmptyPart2() const;
  bool isMachineEmpty() const;
  bool isFruitWashingMachineEmpty() const;
  bool _isFruitMachineEmpty() const;
  bool isCounterHasWorker() const;
  bool isPackageCounterHasWorker() const;
  bool isDriveThruHasWorker() const;
  bool isFruitWashingMachineHasWorker() const;
  bool isTreeHasWorker() const;
  // The first table, in the table manager's order, dirty and unclaimed becomes
  // targetTable (TableNumber its TableID); with none TableNumber is -1.
  bool isTableNeedCleaner();
  // Another worker may clear a table: more than three hired, or none on a table now.
  bool IsAnyWorkerNotAtTables() const;

  // Standing still (stopped, arrived or without a destination) rather than walking.
  bool StandingStill() const;
  // The rule order of the active map took a task: false when the worker went idle.
  bool decided() const { return isWorking; }

 private:
  // The other workers on active entities.
  std::vector<const Worker*> OtherActiveWorkers() const;
  enum class Walk { None, HR, Trash, Station };

  Routine MakeDecisionAtDelay();
  // Applies the active map's rules; true when one took a task.
  bool ApplyRules(int mapIndex);
  struct OrderOptions {
    bool cratesCount = false;                // the tree waits while crates wait at the washing machine
    bool fullDriveThruForHiredOnly = false;  // a drive-thru holding 5 or more: only for WorkerID >= 1
    bool looseCounters = false;              // the sale counter is not tested for being active
    bool oneTableWorker = false;             // a table only while IsAnyWorkerNotAtTables
  };
  bool ApplyOrder(std::span<const RuleStep> order, const OrderOptions& options);
  bool TryRule(Rule rule, const OrderOptions& options);
  bool ApplyFixedOrder(int which);
  void PrepareFieldWork();

  void TakeCounterTask(Handle<freshstand::Counter> counter, Helper::WorkerState assignment);
  void TakeDriveThruTask();
  // The drive-thru counter takes boxes now: empty, or (where allowed) holding 5 or more.
  bool DriveThruWantsBoxes(const OrderOptions& options) const;
  // Nothing carried but boxes: the pick-up loads boxes only onto an empty stack
  // or onto boxes, and the window takes nothing else, so a worker still holding
  // a drink would walk between the two for ever.
  bool HandsFreeForBoxes();
  void TakeTreeTask();
  void TakeTableTask();
  void TakeWashingMachineTask();
  void EndDecisionRoutine();
  void ReleaseClaims();
  void ReleaseFieldClaims();
  void ReadStations();

  // Walks to `where`; false (and back to the HR spot) when there is no such place.
  bool WalkTo(const Entity* where, Walk kind, std::string_view move);
  void ArrivedAtHR();
  void Watchdog(float seconds);
  void SetBalloon(bool shown);

  RoutineHandle decisionRoutine_;
  bool insideDecision_ = false;  // the routine itself is taking the task
  Walk walk_ = Walk::None;
  // The tree and washing machine this worker claimed, so a task it never
  // finished does not leave them claimed for ever.
  Handle<freshstand::Tree> claimedTree_;
  Handle<freshstand::FruitWashingMachine> claimedWasher_;
};

}  // namespace freshstand
