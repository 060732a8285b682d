#pragma once
// The crate pick-up point beside the washing machine: while the player
// stands on it, finished crates hop from the machine's pile onto the player's
// back, one by one, as long as there is room and the back holds only crates.
// Crates finished while the player waits are picked up as they arrive.

#include <string_view>

#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class FruitWashingMachine;

class FruitCrateCollection : public Component {
 public:
  std::string_view TypeName() const override { return "FruitCrateCollection"; }

  Handle<FruitWashingMachine> WashingMahine;
  Handle<Entity> Board;
  bool isPlayerInRegion = false;
  bool isUnloadingToPlayer = false;
  bool isStackHasCapacity = false;

  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerStay(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

 private:
  void PlayerInside(Entity& player);
  Routine CallMethodRepeatedly_UnloadToPlayer(Handle<Entity> player);
};

}  // namespace freshstand
