#pragma once
// The trash bin: empties whatever the player or a worker carries. Garbage
// goes back to the tables' garbage pool for reuse; other items leave the
// world.
//
// The player's pass starts when the player steps into the bin's volume and
// goes on, even after the player walks away, until the back is empty: one
// item flies for 1 s, two or more go one per frame. A worker is emptied one
// item per 0.15 s and then freed to decide its next task 1 s later. A worker
// that is loaded while it still stands in the bin's volume (a table beside
// the bin hands it garbage) is emptied too, though it never steps in again.

#include <string_view>
#include <vector>

#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

class Trash : public Component {
 public:
  static constexpr float kThrowHeight = 2.f;
  static constexpr double kStraightenSeconds = 0.15;
  static constexpr double kWorkerThrowSeconds = 0.15;
  static constexpr double kWorkerDecideSeconds = 1.0;

  std::string_view TypeName() const override { return "Trash"; }

  Handle<Entity> DestroyPoint;  // thrown items are parented here and jump to its local position
  Handle<freshstand::Stack_Controller> stackController;
  Handle<Entity> PeekObject;
  float trashTime = 0;  // pace of the player's pass
  Handle<WorkerBase> WorkerData;
  bool isPlayerRoutine = false;

  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerStay(Entity& other) override;

 private:
  Routine TrashItemByPlayer(Handle<Entity> player);
  Routine TrashItemByWorker(Handle<WorkerBase> worker);
  // Starts emptying the worker unless it is being emptied already.
  void ServeWorker(WorkerBase& worker);
  bool Serving(const WorkerBase& worker) const;
  // The end of an item's flight: it leaves the player's back and the bin keeps it.
  void Discard(Entity& item);
  // The item is still on top of the player's back.
  bool StillCarried(const Handle<Entity>& item);

  std::vector<Handle<WorkerBase>> serving_;  // workers being emptied now
};

}  // namespace freshstand
