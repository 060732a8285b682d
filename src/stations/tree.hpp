#pragma once
// A fruit tree: grows fruit on the places of its crown one by one, up to a
// maximum, and hands them to the player or a worker standing in its trigger
// volume. Orange and strawberry trees differ only in their settings.
//
// Each growing fruit is its own chain of delayed calls (tagged
// "GenerateFruit") and takes a free place of its own when it starts, so a
// step time shorter than one chain never puts two fruit on one place. The
// count of fruit on the tree is stored on pause, quit and destruction and
// hung back on the crown at start. It is also stored whenever it changes, so
// a map change (whose entities go after the next map is named) loses nothing.

#include <string>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/object_template.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"
#include "stations/station_support.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

class Tree : public Component {
 public:
  // Tag of the delayed calls and tweens of a growing fruit.
  static constexpr std::string_view kGrowTag = "GenerateFruit";
  static constexpr double kGrowSeconds = 0.5;   // from the start point to its place, scale 0 to 1
  static constexpr double kHangSeconds = 0.75;  // on its place before it can be picked
  static constexpr double kDefaultStepSeconds = 0.1;

  std::string_view TypeName() const override { return "Tree"; }

  Helper::ItemType _ItemType = Helper::ItemType::Fruit;
  Helper::ItemType _FruitType = Helper::ItemType::Orange;
  int MaxItemsOnTree = 0;
  int CurrentItemsOnTree = 0;  // grown and not yet harvested; never below 0
  std::vector<StackData> stackData = std::vector<StackData>(1);
  Handle<Entity> StartPosition;
  float TimeToProduceItem = static_cast<float>(kDefaultStepSeconds);
  bool isNotWorker = true;  // no worker has claimed the tree
  Handle<Entity> a;         // the fruit that started growing last
  bool isGenerating = false;
  bool isUnloadingToPlayer = false;
  bool isUnloadingToWorker = false;
  bool isStackHasCapacity = false;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Starts the growth routine unless it runs.
  void StartGrowing();
  // Fruit on their way to a place.
  int GrowingFruit() const { return growing_; }

 private:
  Routine RoutineForGenerateFruit();
  void GenerateFruit();
  Routine CallMethodRepeatedly_UnloadToPlayer(Handle<Entity> player);
  Routine CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker);
  void ServeWorker(WorkerBase& worker);
  int FreePlace() const;
  void HangStoredFruit();
  void FreePlaceOf(const Entity* fruit);
  Entity* MakeFruit();
  void SaveCount() const;

  ObjectTemplate fruitTemplate_;
  std::vector<Handle<Entity>> fruitOnPlace_;  // by place: the fruit hanging or growing there
  std::vector<bool> placeTaken_;
  int growing_ = 0;
  RoutineHandle growRoutine_;
  RoutineHandle playerRoutine_;
  RoutineHandle workerRoutine_;
  Handle<WorkerBase> servedWorker_;
  Stations::WaitingWorkers waiting_;  // arrived while another was served
  bool hasStarted_ = false;           // the count is only stored once the tree has run
  std::string mapName_;               // the map the count belongs to
};

}  // namespace freshstand
