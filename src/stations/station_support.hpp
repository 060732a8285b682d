#pragma once
// What the fruit stations share: the board under the player, the one-time
// tutorial advance, the player's side of a pass and sending a worker on when
// a station is done with it. Sounds, the selection pulse and the advance
// itself are the ones every station uses (ui/station_feedback.hpp).

#include <optional>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

namespace Stations {

// One item per this many seconds in every hand-over loop.
inline constexpr double kHandOverStepSeconds = 0.05;

// Green while the player stands on the board, white otherwise (a Model's
// tint and a Billboard's colour, whichever the board has).
void ColourBoard(Entity* board, bool playerInside);
// Sets a stored tutorial flag of the map to 1 and advances the tutorial, once.
void AdvanceTutorialOnce(int (*read)(), void (*write)(int));

// The carry stack of the entity tagged "Player" (on it or below it).
Stack_Controller* CarryStackOf(Entity& player);
// The worker component of the entity tagged "Worker" (on it or below it).
WorkerBase* WorkerOf(Entity& other);
// The kind of the top item of a stack; nothing when it is empty.
std::optional<Helper::ItemType> TopKind(StackData& stack);
// The player may receive `kind`: the back is empty or topped by that kind.
bool BackEmptyOrTopped(Stack_Controller& carry, Helper::ItemType kind);

// Where a worker goes when the station has done its part, by assignment.
struct WorkerRoute {
  void (WorkerBase::*whenFree)() = nullptr;  // nullptr: a free worker is left as it is
  void (WorkerBase::*whenOnField)() = nullptr;
};
void SendWorkerOn(WorkerBase& worker, const WorkerRoute& route);

// The workers that walked into a station's volume while it served another,
// in the order they came: the station serves them in turn when it is done,
// so none stands there until the watchdog moves it on.
class WaitingWorkers {
 public:
  void Add(WorkerBase& worker);
  void Remove(const WorkerBase* worker);
  // The first one still alive, taken off the list; nullptr when none is left.
  WorkerBase* Next();
  void Clear() { waiting_.clear(); }

 private:
  std::vector<Handle<WorkerBase>> waiting_;
};

}  // namespace Stations
}  // namespace freshstand
