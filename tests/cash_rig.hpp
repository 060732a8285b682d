#pragma once
// A small shop for the money tests: the character of the player tests, the
// wallet, the HUD with its three currency texts (the cash label punches), the
// HUD coin flight with both pools, the map registry pointing at the HUD, and
// the map's sounds and haptics. The store is in memory, the map "CashMap",
// with sounds and vibration switched on.

#include <string>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_hud.hpp"
#include "core/sound/sound_manager.hpp"
#include "customers/coins_manager_hud.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/world.hpp"
#include "player_rig.hpp"
#include "services/game_services.hpp"
#include "services/vibration_example.hpp"

namespace freshstand::testing {

inline constexpr const char* kCashMap = "CashMap";

struct CashRig {
  explicit CashRig(World& w) : world(w) {
    GlobalData::SetSound(1);
    GlobalData::SetVibration(1);
    player.collider.radius = 0.4f;
    player.player.transform().SetPosition(kAway);
    registry.uIManager = &hud;
    hud.CashText = &cashText;
    hud.DiamondText = &diamondText;
    hud.CoinsText = &coinsText;
    coins.animatedCoinTemplate = {
        "Coin", [](World& wo, Entity* parent) -> Entity& { return wo.CreateEntity("Coin", parent); }};
    coins.target = &cashIcon;
    coins.targetTo = &padIcon;
    coins.canvasRect = &canvas;
    coins.maxCoins = 10;
    coins.maxCoinsTo = 10;
    cashIcon.transform().SetPosition({100.f, 50.f, 0.f});
    padIcon.transform().SetPosition({600.f, 300.f, 0.f});
    manager.SetActive(true);  // configured before waking, as a map load does
  }

  // A trigger volume the character can stand on.
  static Collider& MakeVolume(Entity& on, float radius = 1.f) {
    Collider& volume = on.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = radius;
    return volume;
  }

  void StandAt(glm::vec3 at) { player.player.transform().SetPosition(at); }
  void StepOff() { player.player.transform().SetPosition(kAway); }
  const Haptics& haptics() { return GameServices(world).haptics(); }
  bool Playing(const char* sound) { return SoundManager::Instance(world).IsPlaying(sound); }
  int IdleSpendingCoins() const { return static_cast<int>(coins.coinsQueueTo.size()); }

  static constexpr glm::vec3 kAway{-40.f, 0.f, -40.f};

  World& world;
  PlayerRig player{world};
  Entity& canvas = world.CreateEntity("Canvas");
  Entity& cashLabel = world.CreateEntity("Cash", &canvas);
  HudPunch& cashPunch = cashLabel.AddComponent<HudPunch>();
  HudText& cashText = world.CreateEntity("CashText", &cashLabel).AddComponent<HudText>();
  HudText& diamondText = world.CreateEntity("DiamondText", &canvas).AddComponent<HudText>();
  HudText& coinsText = world.CreateEntity("CoinsText", &canvas).AddComponent<HudText>();
  Entity& cashIcon = world.CreateEntity("CashIcon", &canvas);
  Entity& padIcon = world.CreateEntity("PadIcon", &canvas);
  Entity& manager = [](World& wo) -> Entity& {
    Entity& e = wo.CreateEntity("MapManager");
    e.SetActive(false);
    return e;
  }(world);
  InstanceManager& registry = manager.AddComponent<InstanceManager>();
  MapHud& hud = manager.AddComponent<MapHud>();
  _CoinsManager& wallet = manager.AddComponent<_CoinsManager>();
  CoinsManager& coins = manager.AddComponent<CoinsManager>();
  VibrationExample& vibration = world.CreateEntity("Device").AddComponent<VibrationExample>();
};

}  // namespace freshstand::testing
