// The worker's walking, animation, watchdog and lifecycle.
#include "staff/worker.hpp"

#include <string>

#include "core/map/instance_manager.hpp"
#include "core/map/store_manager.hpp"
#include "customers/counter.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/world/world.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/package_pickup.hpp"
#include "stations/trash.hpp"
#include "stations/tree.hpp"

namespace freshstand {

namespace {

using Helper::AIState;
using Helper::WorkerState;

const StoreManager* Registry() {
  const InstanceManager* manager = InstanceManager::instance.get();
  return manager ? manager->storeManager.get() : nullptr;
}

const Entity* EntityOf(const Component* station) { return station ? &station->entity() : nullptr; }

// Where a machine's goods stand (its output stack's anchor), else the machine:
// a worker loads there, on the side the goods come out, not wherever the
// nearest free floor to the machine's middle happens to be.
const Entity* StackPosition(const Machine* machine) {
  if (!machine) return nullptr;
  if (!machine->stackData.empty()) {
    if (const Entity* anchor = machine->stackData[0].parent.get()) return anchor;
  }
  return &machine->entity();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Worker::Awake() {
  if (!agent) agent = entity().GetComponent<NavAgent>();
  if (!animator) animator = entity().GetComponentInChildren<Animator>(true);
  if (!Data.parent) Data.parent = &entity();
}

void Worker::Start() {
  // A worker placed on the map starts on its own, as a hired one does.
  CheckState();
  CheckWorkererCarryItems();
  // A worker hired straight into a task (the first hire's fruit work) keeps it.
  if (!isWorking) MakeDecision();
}

void Worker::OnEnable() { GameContext::Current().activeWorkers.emplace_back(static_cast<Object*>(this)); }

void Worker::OnDisable() {
  // Its routines stop with it: nothing it claimed may stay claimed.
  StartDecisionRoutine = false;
  decisionRoutine_ = {};
  insideDecision_ = false;
  ReleaseClaims();
  isWorking = false;
  walk_ = Walk::None;
  std::erase_if(GameContext::Current().activeWorkers,
                [this](const Handle<Object>& w) { return !w || w.get() == static_cast<Object*>(this); });
}

std::vector<const Worker*> Worker::OtherActiveWorkers() const {
  std::vector<const Worker*> out;
  for (const Handle<Object>& w : GameContext::Current().activeWorkers) {
    const auto* other = static_cast<const Worker*>(w.get());
    if (other && other != this) out.push_back(other);
  }
  return out;
}

void Worker::Update() {
  NavAgent* nav = agent.get();
  if (!nav) return;
  if (walk_ == Walk::HR && nav->arrived()) ArrivedAtHR();
  if (StandingStill()) Watchdog(static_cast<float>(world().time().deltaTime));
}

bool Worker::StandingStill() const {
  const NavAgent* nav = agent.get();
  // Off the navmesh it cannot walk at all: that counts as standing too.
  if (!nav || nav->isStopped || !nav->hasDestination() || !nav->isOnNavMesh()) return true;
  return !nav->pathPending() && nav->arrived();
}

void Worker::Watchdog(float seconds) {
  timerAgainstAgent -= seconds;
  if (timerAgainstAgent > 0.f) return;
  timerAgainstAgent = kWatchdogSeconds;
  isWorkerTriger = false;
  Log::Debug("Worker " + entity().name() + " stood still too long");
  if (Data.LiveTop()) {
    MoveTowardTrash();
    return;
  }
  isWorking = false;
  CounterID = -1;
  State = WorkerState::Free;
  TableNumber = -1;
  MoveTowardHR();
}

void Worker::ArrivedAtHR() {
  // What the HR room does with a worker walking in: stand and decide again.
  walk_ = Walk::None;
  HaltForStation();
  MakeDecision();
}

void Worker::RestAtStation() {
  EndDecisionRoutine();
  walk_ = Walk::None;
  isWorking = false;
  State = WorkerState::Free;
  HaltForStation();
  SetBalloon(true);
  timerAgainstAgent = kWatchdogSeconds;
}

void Worker::SetBalloon(bool shown) {
  if (Entity* balloon = SleepingBalloon.get()) balloon->SetActive(shown);
}

// ---------------------------------------------------------------- animation

void Worker::StopAgent() {
  if (NavAgent* nav = agent.get()) nav->isStopped = true;
}

void Worker::CheckState() {
  Animator* anim = animator.get();
  if (!anim) return;
  switch (state) {
    case AIState::Running:
      anim->SetBool(kRunParameter, true);
      anim->SetFloat(kMoveSpeedParameter, agent ? agent->speed : 0.f);
      break;
    case AIState::Walking: break;
    default: anim->SetBool(kRunParameter, false); break;
  }
}

void Worker::CheckWorkererCarryItems() {
  if (Animator* anim = animator.get()) anim->SetFloat(kCarryParameter, Data.LiveTop() ? 1.f : 0.f);
}

// ---------------------------------------------------------------- moves

bool Worker::WalkTo(const Entity* where, Walk kind, std::string_view move) {
  NavAgent* nav = agent.get();
  if (!where || !nav || !nav->isActiveAndEnabled()) {
    Log::Warning("Worker " + entity().Path() + ": " + std::string(move) + " has no place to walk to");
    if (kind == Walk::HR) {
      ArrivedAtHR();  // no HR spot to walk to: decide where it stands
    } else {
      isWorking = false;
      CounterID = -1;
      State = WorkerState::Free;
      MoveTowardHR();
    }
    return false;
  }
  walk_ = kind;
  // Standing still is counted from the last time the worker set off.
  timerAgainstAgent = kWatchdogSeconds;
  nav->SetDestination(where->transform().position());
  nav->isStopped = false;
  state = AIState::Running;
  CheckState();
  return true;
}

void Worker::MoveTowardHR() { WalkTo(HRRoom.get(), Walk::HR, "MoveTowardHR"); }

void Worker::MoveTowardTrash() {
  const StoreManager* stations = Registry();
  const Entity* bin = EntityOf(stations ? stations->GetTrashBox().get() : nullptr);
  if (!bin) {
    // A map without a bin: the load goes back to the HR spot with the worker.
    Log::Warning("Worker " + entity().Path() + ": MoveTowardTrash has no trash bin to walk to");
    MoveTowardHR();
    return;
  }
  WalkTo(bin, Walk::Trash, "MoveTowardTrash");
}

void Worker::DoCounterWork() {
  SetBalloon(false);
  WalkTo(StackPosition(targetMachine.get()), Walk::Station, "DoCounterWork");
}

void Worker::MoveTowardCounter() {
  const StoreManager* stations = Registry();
  WalkTo(EntityOf(stations ? stations->GetSaleCounter().get() : nullptr), Walk::Station, "MoveTowardCounter");
}

void Worker::MoveTowardPackageCounter() {
  const StoreManager* stations = Registry();
  WalkTo(EntityOf(stations ? stations->GetPackageCounter().get() : nullptr), Walk::Station,
         "MoveTowardPackageCounter");
}

void Worker::MoveTowardDriveThruCounter() {
  const StoreManager* stations = Registry();
  WalkTo(EntityOf(stations ? stations->GetDriveThruCounter().get() : nullptr), Walk::Station,
         "MoveTowardDriveThruCounter");
}

void Worker::DoFeildWork() {
  SetBalloon(false);
  WalkTo(EntityOf(targetTree.get()), Walk::Station, "DoFeildWork");
}

void Worker::DoFruitMachineWork() {
  SetBalloon(false);
  WalkTo(EntityOf(targetFruitWashingMachine.get()), Walk::Station, "DoFruitMachineWork");
}

void Worker::DOCollectFruitCrate() {
  SetBalloon(false);
  const StoreManager* stations = Registry();
  targetCollectFruitCrate = stations ? stations->GetCollectFruitCratePoints() : nullptr;
  WalkTo(EntityOf(targetCollectFruitCrate.get()), Walk::Station, "DOCollectFruitCrate");
}

void Worker::MoveTowardPackagePickupPoint() {
  SetBalloon(false);
  const StoreManager* stations = Registry();
  targetPackageTableItem = stations ? stations->GetPackageBoxCounter() : nullptr;
  WalkTo(EntityOf(targetPackageTableItem.get()), Walk::Station, "MoveTowardPackagePickupPoint");
}

void Worker::MoveTowardTable(int TableIndex) {
  SetBalloon(false);
  const TableManager* tables = tbManager.get();
  const Table* table = nullptr;
  if (tables && TableIndex >= 0 && static_cast<std::size_t>(TableIndex) < tables->Tables.size()) {
    table = tables->Tables[static_cast<std::size_t>(TableIndex)].get();
  }
  WalkTo(EntityOf(table), Walk::Station, "MoveTowardTable " + std::to_string(TableIndex));
}

void Worker::MakeWorkerIdle() {
  if (isWorking) return;
  SetBalloon(true);
  StopAgent();
  walk_ = Walk::None;
  state = AIState::Idle;
  State = WorkerState::Free;
  CheckState();
  MakeDecision();
}

}  // namespace freshstand
