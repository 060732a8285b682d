#pragma once
// What the stations read and call on a worker. Stations never drive a worker
// by name: a worker walks into a station's trigger volume, the station finds
// this component on it, loads or unloads its stack and then sends it on with
// one of the moves below. The worker of the staff folder implements the
// moves; tests use a worker that records them.
//
// The fields are the worker's own state, written by the stations as well as
// by the worker (the reservation flag, the assignment, the counter id).

#include <string_view>

#include "core/carrier.hpp"
#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Tree;
class FruitWashingMachine;

class WorkerBase : public Component, public WorkerCarrier {
 public:
  std::string_view TypeName() const override { return "WorkerBase"; }

  Helper::WorkerState State = Helper::WorkerState::Free;  // the assignment
  Helper::AIState state = Helper::AIState::Idle;          // what the animation shows
  StackData Data;                                         // the carried stack
  int MaxStack = 0;                                       // carrying capacity
  // Set while a station is dealing with this worker, so a station sees one
  // arrival once; cleared when the worker leaves the station's volume.
  bool isWorkerTriger = false;
  int WorkerID = 0;      // 0 is the first worker, who works the field
  int CounterID = -1;    // the counter the worker is sent to; -1 for none
  int TableNumber = -1;  // the table (its TableID) the worker is sent to clean; -1 for none
  // The stations the worker has claimed (their isNotWorker cleared); released
  // by the station that completes the task.
  Handle<freshstand::FruitWashingMachine> targetFruitWashingMachine;
  Handle<freshstand::Tree> targetTree;

  // ---- called by stations
  // Halts the navigation agent where the worker stands (`agent.isStopped`).
  virtual void StopAgent() = 0;
  // Refreshes the animation from `state`.
  virtual void CheckState() = 0;
  // Refreshes the carry pose from the stack.
  virtual void CheckWorkererCarryItems() = 0;
  // The moves a station sends a worker on with.
  virtual void MoveTowardCounter() = 0;
  virtual void MoveTowardPackageCounter() = 0;
  virtual void MoveTowardDriveThruCounter() = 0;
  virtual void MoveTowardHR() = 0;
  virtual void MoveTowardTrash() = 0;
  virtual void MakeDecision() = 0;
  virtual void MakeFirstMove() = 0;
  virtual void DoFruitMachineWork() = 0;
  virtual void DOCollectFruitCrate() = 0;
  // Stands free with the sleep bubble shown, taking no task, until a station
  // sends it on; the stand-still watchdog starts counting again from here.
  virtual void RestAtStation() = 0;

  // Stop, stand idle and show it: what a station does when a worker arrives.
  void HaltForStation() {
    StopAgent();
    state = Helper::AIState::Idle;
    CheckState();
  }

  // ---- WorkerCarrier, for StackManager
  StackData& CarriedStack() override { return Data; }
};

}  // namespace freshstand
