#pragma once
// The map registry: the one place through which a map's components reach its
// main managers. One per map, on the map manager object; the first created
// while no live one is registered becomes `instance`. When the map unloads
// the handle reads empty, so the next map's registry takes over.
//
// Managers of subsystems that join later (customers, the drive-thru, workers,
// player upgrades) add their references here as they arrive. Fields whose
// types live in a higher layer (the player, the services) are declared here
// and registered for maps by that layer; when a map leaves one empty, the
// component fills it as it wakes.

#include <string_view>

#include "core/instance_slot.hpp"
#include "core/map/map_hud.hpp"
#include "core/map/store_manager.hpp"
#include "core/profilers.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class PlayerUpgradeManager;
class VibrationExample;
namespace Quenholt {
class PlayerMovement;
}

class InstanceManager : public Component {
 public:
  inline static InstanceSlot<InstanceManager> instance;

  std::string_view TypeName() const override { return "InstanceManager"; }

  PlayerProfiler playerProfiler;      // the player's upgrade tables
  CurrencyProfiler currencyProfiler;  // the starting balances
  Handle<MapHud> uIManager;           // the HUD
  Handle<StoreManager> storeManager;  // the station registry
  // Registered by the player's types:
  Handle<Stack_Controller> playerStack;             // the player's carry stack
  Handle<Quenholt::PlayerMovement> playerMovement;  // the player's movement
  // Registered by the unlocks' types:
  Handle<PlayerUpgradeManager> playerUpgradeManager;  // the player's upgrades
  // Registered by the services' types:
  Handle<VibrationExample> vibrationManager;  // the map's haptics

  void Awake() override;
};

}  // namespace freshstand
