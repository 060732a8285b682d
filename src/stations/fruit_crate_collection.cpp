/*
 * Hands finished crates from the washing machine's pile to the player, one per step of a single
 * routine. Entering or staying calls PlayerInside, which starts the routine unless
 * isUnloadingToPlayer says it is running. Leaving merely lowers isPlayerInRegion, which the
 * routine tests at the top of its loop.
 */
#include "stations/fruit_crate_collection.hpp"

#include <string>

#include "core/global_data.hpp"
#include "core/stack_manager.hpp"
#include "platform/log/log.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/station_support.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

// Stopped routines do not reach their last line, so the flag is lowered here; otherwise
// PlayerInside would not start another.
void FruitCrateCollection::OnDisable() {
  StopAllRoutines();
  isUnloadingToPlayer = false;
}

void FruitCrateCollection::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) PlayerInside(other);
}

// The routine ends when the pile is empty or the back is full; this call starts it again while the
// player still stands here, so a later crate is picked up without stepping off.
void FruitCrateCollection::OnTriggerStay(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) PlayerInside(other);
}

void FruitCrateCollection::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  Stations::ColourBoard(Board.get(), false);
  isPlayerInRegion = false;  // the routine ends at its next step
}

void FruitCrateCollection::PlayerInside(Entity& player) {
  isPlayerInRegion = true;
  Stations::ColourBoard(Board.get(), true);
  if (isUnloadingToPlayer) return;
  isUnloadingToPlayer = true;
  StartRoutine(CallMethodRepeatedly_UnloadToPlayer(&player));
}

Routine FruitCrateCollection::CallMethodRepeatedly_UnloadToPlayer(Handle<Entity> player) {
  isStackHasCapacity = true;
  Handle<Stack_Controller> carry = player ? Stations::CarryStackOf(*player) : nullptr;
  if (Stack_Controller* c = carry.get()) {
    Log::Debug("Stack Count " + std::to_string(c->stackCount));
    Log::Debug("CheckMaxStack Count " + std::to_string(c->CheckMaxStack));
  }
  while (isPlayerInRegion) {
    Entity* receiver = player.get();
    Stack_Controller* c = carry.get();
    FruitWashingMachine* machine = WashingMahine.get();
    if (!receiver || !c || !machine || machine->stackData.empty()) break;
    Entity* crate = machine->stackData[0].LiveTop();
    if (!crate || !c->HasRoom() || !Stations::BackEmptyOrTopped(*c, Helper::ItemType::FruitCrate)) break;
    StackManager::Instance().SaleStackToPlayer(receiver, machine->stackData, Helper::WorldSpace::Global,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    // The outcome of SaleStackToPlayer is read off the pile: the same crate still on top means
    // nothing moved, and the loop must not treat it as handed over.
    if (machine->stackData[0].LiveTop() == crate) {
      Log::Warning("FruitCrateCollection " + entity().Path() + ": the crate could not be handed to " +
                   receiver->Path());
      break;
    }
    c->AfterTransfer(FollowSpeed::ForStations(c->stackCount));
    isStackHasCapacity = false;
    c->HideMaxTag();
    co_await WaitForSeconds{Stations::kHandOverStepSeconds};
    StationSoundOnce("Pick");
    Stations::AdvanceTutorialOnce(&GlobalData::FruitCrateCollectTutorial,
                                  &GlobalData::SetFruitCrateCollectTutorial);
  }
  // Shown after the loop because each hand-over hides the tag.
  if (Stack_Controller* c = carry.get()) c->ShowMaxTagIfFull();
  isUnloadingToPlayer = false;
}

}  // namespace freshstand
