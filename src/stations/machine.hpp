#pragma once
// A machine that makes items of kind Item (drinks, ice cream) on a timer and
// piles them on its output stack, from which the player or a worker standing
// in its trigger volume receives them one by one.
//
// A plain machine produces whenever it has room. A product-based machine (the
// juice machine) also uses one fruit portion per item: portions arrive as
// crates dropped at its crate point, four per crate, and the crate's fruit
// decides the look of the items made from it. The crate leaves the machine's
// crate stack when its first portion is used.
//
// Every routine runs at most once per machine, guarded by its running flag:
// plain production, product-based production, unloading to the player and
// unloading to one worker. Production stops itself when the machine is full
// or out of fruit and is restarted by an unloading pass or a crate drop.
//
// The count of items produced and not yet taken is stored per machine entity
// name and map on pause, quit and destruction, and rebuilt on the output stack
// (without motion) at start. Fruit portions and crates are not stored.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/helper_records.hpp"
#include "core/object_template.hpp"
#include "core/stack_data.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class WorkerBase;

// The machine's data: its capacity, its produced count and its upgrade table.
// The machine's upgrade pad loads the level into it.
struct MachineObjectData {
  Helper::MachineData Data;
};

// The conveyor's material: only its texture offset changes, scrolling while a
// product-based machine works.
struct MachineMaterial {
  glm::vec2 mainTextureOffset{0.f};
};

class Machine : public Component {
 public:
  // Steps start this much later than the step's own time, so each item is on
  // the stack before the next step makes its item.
  static constexpr double kStepMarginSeconds = 0.15;
  static constexpr float kDefaultTimeToProduceItem = 0.1f;
  static constexpr double kTransferPauseSeconds = 0.05;
  static constexpr int kPortionsPerCrate = 4;
  static constexpr double kConveyorScrollSeconds = 3.0;
  static constexpr float kConveyorScrollEnd = 3.f;
  static constexpr double kUpgradeEffectsSeconds = 2.0;
  // The id of a production step's first delayed call.
  static constexpr std::string_view kGenerateItemId = "GenerateItem";

  std::string_view TypeName() const override { return "Machine"; }

  bool isProductNeed = false;
  int currentlyTotalProduct = 0;  // fruit portions delivered and not yet used
  MachineObjectData MachineData;
  std::vector<StackData> stackData = std::vector<StackData>(1);  // output; world-space offsets
  std::vector<StackData> stackDataFruitCrate;                    // crates waiting at the input
  float TimeToProduceItem = kDefaultTimeToProduceItem;
  ObjectTemplate ItemObject;  // fetched at start from the item templates
  Handle<Entity> GeneratePosition;
  Handle<Entity> MaxObject;
  Handle<Animator> MachineAnimator;  // "On" while an item is being made
  Handle<AudioSource> MachineSound;  // the working hum
  MachineMaterial MachineMat;
  std::vector<Handle<Animator>> AllAnimators;        // every animator under the machine; "Play" while working
  std::vector<Handle<Entity>> AnimationAgainstType;  // working visual: 0 orange, 1 strawberry
  Handle<Entity> UpgradeEffects;
  Helper::ItemType CurrentItemType = Helper::ItemType::Orange;
  bool isStackHasCapacity = false;

  // The running flags.
  bool isGenerateItemRoutineRunning = false;
  bool isProductBaseRoutineRunning = false;
  bool isUnloadToPlayerRunning = false;
  bool isUnloadToWorkerRunning = false;

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerStay(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Starts product-based production; nothing while no portion is left or it runs.
  void StartProductBasedProduction();
  // Starts plain production; nothing while it runs.
  void StartPlainProduction();
  // The production routine of this machine's kind.
  void StartProduction();

  // The conveyor and the working visuals on or off.
  void OnOffAnimationForFruitMachine(bool status);
  // One production step: the item appears after TimeToProduceItem and
  // reaches the output stack after another TimeToProduceItem.
  void GenerateItems();
  // Shows the upgrade effect for a while (the upgrade pad calls it).
  void ShowUpgradeEffects();
  // Stores CurrentItemProcduced for this machine and map.
  void SaveProducedCount() const;

  // Helpers the routines and the tests read.
  // The item being filled at the spout, before it joins the output stack; null when none.
  const Entity* ItemInProduction() const { return itemInProduction_.get(); }
  int ItemsOnStack() const { return stackData.empty() ? 0 : static_cast<int>(stackData[0].items.size()); }
  int CratesWaiting() const;
  bool IsFull() const { return MachineData.Data.CurrentItemProcduced >= MachineData.Data.MaxItemProduced; }

 private:
  Routine RoutineForGenerateItem();
  Routine RoutineForProductBaseGenerateItem();
  Routine CallMethodRepeatedly_UnloadToPlayer(Handle<Stack_Controller> player);
  Routine CallMethodRepeatedly_UnloadToWorker(Handle<WorkerBase> worker);

  void RestoreOutputStack();
  void EndProduction();
  void ConsumeCrateIfDue();
  void SetMaxObject(bool shown);
  void SetMachineAnimation(bool on);
  void CollectAnimators();
  bool SaleCounterActive() const;
  bool PackageCounterActive() const;
  void CountItemTaken();
  void SendWorkerOn(WorkerBase& worker);

  RoutineHandle generateRoutine_;
  RoutineHandle productBaseRoutine_;
  RoutineHandle unloadToPlayerRoutine_;
  RoutineHandle unloadToWorkerRoutine_;
  Handle<Entity> itemInProduction_;
  Tween conveyorTween_;
  bool started_ = false;  // the stored count was read: saving may write it back
};

}  // namespace freshstand
