#pragma once
// The map registry: the one place through which a map's components reach its
// main managers. One per map, on the map manager object; the first created
// while no live one is registered becomes `instance`. When the map unloads
// the handle reads empty, so the next map's registry takes over.
//
// Managers of subsystems that join later (the player's stack and movement,
// customers, the drive-thru, workers, player upgrades, haptics) add their
// references here as they arrive.

#include <string_view>

#include "core/instance_slot.hpp"
#include "core/map/map_hud.hpp"
#include "core/map/store_manager.hpp"
#include "core/profilers.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class InstanceManager : public Component {
 public:
  inline static InstanceSlot<InstanceManager> instance;

  std::string_view TypeName() const override { return "InstanceManager"; }

  PlayerProfiler playerProfiler;      // the player's upgrade tables
  CurrencyProfiler currencyProfiler;  // the starting balances
  Handle<MapHud> uIManager;           // the HUD
  Handle<StoreManager> storeManager;  // the station registry

  void Awake() override;
};

}  // namespace freshstand
