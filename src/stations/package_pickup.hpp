#pragma once
// The package pick-up: the stack of finished boxes beside the package table.
// The player standing in its volume receives boxes one every 0.05 s while
// there is room and the back is empty or topped by a box (a back of drinks
// takes none). A worker sent for the drive-thru is stopped and loaded up to
// its capacity, then sent to the drive-thru counter, whatever it carries.
// The player's pass and the worker's pass run independently.
//
// Workers on other tasks walk through the volume untouched; one sent for
// boxes while another is being loaded waits its turn.

#include <string_view>
#include <vector>

#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "stations/station_support.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

class PackagePickup : public Component {
 public:
  // A worker settles this long before its first box.
  static constexpr double kWorkerSettleSeconds = 0.1;

  std::string_view TypeName() const override { return "PackagePickup"; }

  std::vector<StackData> stackData = std::vector<StackData>(1);  // only element 0 is used
  bool isUnloadToPlayerRunning = false;
  bool isUnloadToWorkerRunning = false;
  bool isStackHasCapacity = false;

  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerStay(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Boxes waiting on the pick-up.
  int PackageCount() const;

 private:
  Routine CallMethodRepeatedly_Unload(Handle<Stack_Controller> player);
  Routine CallRepeatedly_UnloadToWorker(Handle<WorkerBase> worker);
  // A worker sent for boxes that walked in: served now, or after the one being served.
  void TakeInWorker(WorkerBase& worker);
  void ServeWorker(WorkerBase& worker);

  RoutineHandle playerRoutine_;
  RoutineHandle workerRoutine_;
  Handle<WorkerBase> servedWorker_;
  Stations::WaitingWorkers waiting_;
};

}  // namespace freshstand
