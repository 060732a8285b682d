#pragma once
// The crate drop point at the juice machine. The player or a worker standing
// in its trigger volume puts fruit crates down, one at a time from the top of
// the carried stack while the top is a crate; each crate jumps onto the
// machine's crate stack, adds four fruit portions and starts the machine's
// fruit-based production half a second later. The drop point does not limit
// the crate stack's height; nothing here is stored.

#include <string_view>

#include "core/helper_enums.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "stations/station_support.hpp"

namespace freshstand {

class Machine;
class Stack_Controller;
class WorkerBase;

class CollectFruitCrate : public Component {
 public:
  static constexpr double kPlayerDropSeconds = 0.05;
  static constexpr double kWorkerSettleSeconds = 0.5;
  static constexpr double kWorkerDropSeconds = 0.25;
  // A crate's portions start the machine this long after it lands.
  static constexpr double kStartMachineDelaySeconds = 0.5;
  // The field worker rests, looking again every pause (real time), while more
  // crates than this wait at the machine.
  static constexpr int kCratesBeforeFieldWorkerPauses = 7;
  static constexpr double kFieldWorkerPauseSeconds = 5.0;

  std::string_view TypeName() const override { return "CollectFruitCrate"; }

  Handle<Machine> CurrentMachine;
  Helper::ItemType AcceptType = Helper::ItemType::FruitCrate;
  Handle<Entity> CollectPoint;  // crates are parented here before they jump onto the machine
  Handle<WorkerBase> Data;      // the worker being unloaded (its stack is Data->Data)
  bool isPlayerRoutineRunning = false;
  bool isWorkerRoutineRunning = false;

  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

 private:
  Routine CollectFruitFromPlayer(Handle<Stack_Controller> player);
  Routine CollectFruitCrateFromWorker(Handle<WorkerBase> worker);
  // Puts a crate on the machine's crate stack with its jump.
  void PlaceOnMachine(Entity& crate, Machine& machine);
  // Four portions more, and the machine starts on them shortly.
  void AddPortions(Machine& machine);
  void SendWorkerOn(WorkerBase& worker);
  void StartWorkerRoutine(WorkerBase& worker);

  RoutineHandle playerRoutine_;
  RoutineHandle workerRoutine_;
  Stations::WaitingWorkers waiting_;  // arrived while another was unloaded
};

}  // namespace freshstand
