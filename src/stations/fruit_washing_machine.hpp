#pragma once
// The fruit washing machine: takes fruit from the player or a worker, turns
// every two fruits into one crate (orange first, then strawberry), slides the
// crate out and piles it on its output stack, from where the crate pick-up
// point serves the player and the machine itself serves workers.
//
// Fruit counts live in memory only; a restart begins empty.

#include <string>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "stations/station_support.hpp"

namespace freshstand {

class Animator;
class WorldLabel;
class WorkerBase;

class FruitWashingMachine : public Component {
 public:
  // The animator parameter that runs the washing animation.
  static constexpr std::string_view kPlayParameter = "Play";
  static constexpr double kStartSeconds = 1.0;     // before the first pair
  static constexpr double kWashSeconds = 2.0;      // a pair in the drum before its crate appears
  static constexpr double kCrateGapSeconds = 2.0;  // after a crate, before the next pair
  static constexpr double kCrateSlideSeconds = 0.1;
  static constexpr double kCrateRestSeconds = 0.5;  // at the end of the slide, before it joins the pile
  // The hop of a fruit from the player: high and slow; from a worker: low and quick.
  static constexpr float kPlayerFruitJumpHeight = 3.f;
  static constexpr double kPlayerFruitJumpSeconds = 0.5;
  static constexpr float kWorkerFruitJumpHeight = 1.f;
  static constexpr double kWorkerFruitJumpSeconds = 0.05;
  static constexpr double kFruitTurnSeconds = 0.15;
  static constexpr double kWorkerSettleSeconds = 0.5;  // a worker stands still before the hand-over
  static constexpr double kWorkerFruitStepSeconds = 0.25;

  std::string_view TypeName() const override { return "FruitWashingMachine"; }

  Helper::ItemType AcceptType = Helper::ItemType::Fruit;
  int MaxItems = 0;  // tested only when the player hands fruit over
  int CurrentItems = 0;
  int CurrentOrangeItems = 0;  // may go below 0: a mixed pair is washed as oranges
  int CurrentStrawberryItems = 0;
  Handle<WorldLabel> CollectionStatusText;
  Handle<Entity> CollectPoint;
  std::vector<StackData> stackData = std::vector<StackData>(1);  // the crates, in world space
  Handle<Entity> InitCratePoint;
  Handle<Entity> CrateAnimateEndPoint;
  Handle<Entity> CratePlacementPoint;
  std::vector<Handle<Animator>> AllAnimators;  // every animator under the machine, found at start
  Handle<Entity> Board;
  bool isNotWorker = true;    // no worker has claimed the machine
  Handle<Entity> FruitCrate;  // the crate made last
  bool isPlayerInRegion = false;
  bool isWashing = false;
  bool isCollectingFromPlayer = false;
  bool isCollectingFromWorker = false;
  bool isUnloadingToWorker = false;

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerStay(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Starts the washing routine unless it runs.
  void StartWashing();
  // "{0} / {1} " with CurrentItems and MaxItems.
  std::string StatusText() const;
  int CratesReady();

 private:
  void PlayerInside(Entity& player);
  void WorkerArrives(Entity& other);
  Routine CollectFruitFromPlayer(Handle<Entity> player);
  Routine CollectFruitFromWorker(Handle<WorkerBase> worker);
  Routine CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker);
  void StartCratesToWorker(WorkerBase& worker);
  void StartFruitFromWorker(WorkerBase& worker);
  Routine StartWashingProcess();
  void CountFruit(const Entity& fruit);
  void MakeCrate(Helper::ItemType fruit);
  void SetAnimators(bool playing);
  void RefreshLabel();

  RoutineHandle playerRoutine_;
  RoutineHandle workerFruitRoutine_;
  RoutineHandle workerCrateRoutine_;
  RoutineHandle washRoutine_;
  Handle<WorkerBase> fruitWorker_;  // the workers the two worker routines serve
  Handle<WorkerBase> crateWorker_;
  // Workers that arrived while another was served: with fruit, or for crates.
  Stations::WaitingWorkers fruitWaiting_;
  Stations::WaitingWorkers crateWaiting_;
};

}  // namespace freshstand
