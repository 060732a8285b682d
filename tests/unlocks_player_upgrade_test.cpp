// The player's upgrade tracks (speed and capacity): prices and button states,
// paid and rewarded purchases, the stored levels applied to the character, the
// upgrade room, and the per-map first run with the character's saved place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_hud.hpp"
#include "core/sound/sound_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/physics/collider.hpp"
#include "player/stack_controller.hpp"
#include "player_rig.hpp"
#include "recording_ads.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "unlocks/player_upgrade_manager.hpp"

namespace freshstand {
namespace {

// The upgrade manager is tested between the store, which holds levels, cash and the character's
// place, and the character, whose speed and capacity follow from the levels. Button presses arrive
// as global events, and the results show in the track views, in the store and on the character.
// UpgradeShop builds everything except the manager, so a test can fill the store and the profile
// first; Load then adds the manager and runs the frame in which it reads them. The last test uses
// the map runtime instead, because it needs one map to close and another to open.
constexpr double kFrame = Time::kFixedDeltaTime;
// Some keys end in this name, such as the character's place and the first run flag, so those
// values belong to one map.
constexpr const char* kMap = "UpgradeMap";

// Counts what the full HUD would show.
class RecordingHud : public MapHud {
 public:
  // The overrides only count, so a test can tell how often a panel was asked for without any real
  // panel.
  void OpenOfflineReward() override { ++offlineRewards; }
  void OpenPlayerUpdatePanel() override { ++upgradePanels; }
  int offlineRewards = 0;
  int upgradePanels = 0;
};

// Five levels priced 10 .. 50 (entry 3 free when asked), values base + 10 per level.
Helper::UpgradeInfo Track(float base, float step) {
  Helper::UpgradeInfo info;
  info.MaxLevelUpgrade = 5;
  // Makes six entries, 0 to 5, where entry 0 is the state before any purchase. Buying a level asks
  // the price of the entry it leads to: with base 4 and step 1, going from level 4 to 5 costs 50
  // and gives 4 + 5 = 9.
  for (int level = 0; level <= 5; ++level) info.UpgradeElement.push_back({level * 10, base + step * level});
  return info;
}

// The character, the map registry with the player's tables, the HUD, the
// wallet (its profile empty, so a first run stores no figures), the tutorial
// and the sounds. Load() adds the upgrade manager, as a
// map load would, and runs a frame.
struct UpgradeShop {
  UpgradeShop() {
    // Speed and turning have tables of their own but share one stored level, so a speed purchase
    // moves both.
    registry.playerProfiler.PlayerMoveSpeed = Track(4.f, 1.f);
    registry.playerProfiler.PlayerRotationSpeed = Track(6.f, 2.f);
    registry.playerProfiler.PlayerCapacity = Track(3.f, 1.f);
    // These links must be set before Load, whose frame is the first in which the manager works
    // with the character and the HUD.
    registry.uIManager = &hud;
    registry.playerMovement = &player.movement;
    registry.playerStack = &player.carry;
    player.movement._playerAnimations = &player.animations;
  }

  PlayerUpgradeManager& Load() {
    // Call this once per shop and after the store is prepared, because what the manager finds at
    // its start decides the first run, the applied levels and the button states.
    upgrades = &mapManager.AddComponent<PlayerUpgradeManager>();
    world.Frame(kFrame);
    return *upgrades;
  }

  World world{2};
  PrefStore store;
  // Follows the store it refers to. The component references further down likewise follow the
  // entity they are added to.
  GlobalData::Binding binding{store, [] { return std::string(kMap); }};
  testing::PlayerRig player{world};
  Entity& mapManager = world.CreateEntity("MapManager");
  InstanceManager& registry = mapManager.AddComponent<InstanceManager>();
  RecordingHud& hud = mapManager.AddComponent<RecordingHud>();
  _CoinsManager& wallet = mapManager.AddComponent<_CoinsManager>();
  GameFlowManager& flow = mapManager.AddComponent<GameFlowManager>();
  SoundManager& sounds = mapManager.AddComponent<SoundManager>();
  // Null until Load has run.
  PlayerUpgradeManager* upgrades = nullptr;
};

// What differs between the two tracks.
struct TrackCase {
  const char* name;
  std::function<void(int)> storeLevel;
  std::function<int()> storedLevel;
  // Raises the same event as the button, so a press reaches the manager through its subscription
  // and not by a direct call.
  std::function<void()> pressPaid;
  std::function<PlayerUpgradeManager::TrackView&(PlayerUpgradeManager&)> view;
  // Reads the value from the character itself, which shows that a level was applied and not merely
  // stored.
  std::function<float(UpgradeShop&)> applied;  // the character's value of the track
  float valueAtMax;
};

std::vector<TrackCase> Tracks() {
  // The values at the top follow from the tables in UpgradeShop: capacity 3 + 5 * 1 = 8 and speed
  // 4 + 5 * 1 = 9. Capacity is cast to float so that both tracks fit one signature.
  return {
      {"capacity", GlobalData::SetPlayerCapacity, GlobalData::PlayerCapacity,
       GlobalEvents::InvokePlayerCapacity,
       [](PlayerUpgradeManager& m) -> PlayerUpgradeManager::TrackView& { return m.CapacityTrack; },
       [](UpgradeShop& s) { return static_cast<float>(s.player.carry.CheckMaxStack); }, 8.f},
      {"speed", GlobalData::SetPlayerMovementSpeed, GlobalData::PlayerMovementSpeed,
       GlobalEvents::InvokePlayerSpeed,
       [](PlayerUpgradeManager& m) -> PlayerUpgradeManager::TrackView& { return m.SpeedTrack; },
       [](UpgradeShop& s) { return s.player.movement.MovementSpeed(); }, 9.f},
  };
}

TEST(PlayerUpgrades, TheLastLevelShowsItsPriceThenMax) {
  for (const TrackCase& c : Tracks()) {
    SCOPED_TRACE(c.name);
    UpgradeShop shop;
    // One level below the top, so a single purchase covers the last price and the change to MAX.
    c.storeLevel(4);
    GlobalData::SetCash(49);
    PlayerUpgradeManager& upgrades = shop.Load();
    // A reference into the manager, so the checks after each press see the updated view.
    PlayerUpgradeManager::TrackView& view = c.view(upgrades);
    EXPECT_EQ(view.priceText, "50") << "entry 5's price";
    EXPECT_FALSE(view.paidButtonEnabled) << "49 does not cover 50";
    EXPECT_TRUE(view.rewardedButtonEnabled) << "the ad button ignores cash";
    EXPECT_EQ(view.litPips, 4);

    c.pressPaid();
    EXPECT_EQ(c.storedLevel(), 4) << "not enough cash buys nothing";
    EXPECT_EQ(GlobalData::Cash(), 49);

    GlobalData::SetCash(50);
    // The cash was changed behind the manager's back, so it is asked to work out the button states
    // again. Exactly 50 covers a price of 50.
    upgrades.CheckCashAvaialable();
    EXPECT_TRUE(view.paidButtonEnabled);
    c.pressPaid();
    EXPECT_EQ(c.storedLevel(), 5);
    EXPECT_EQ(GlobalData::Cash(), 0);
    EXPECT_FLOAT_EQ(c.applied(shop), c.valueAtMax);
    EXPECT_EQ(view.priceText, "MAX");
    EXPECT_FALSE(view.paidButtonEnabled);
    EXPECT_FALSE(view.rewardedButtonEnabled);
    EXPECT_EQ(view.litPips, 5);
    EXPECT_EQ(view.particlePlays, 1);
    EXPECT_FLOAT_EQ(shop.flow.CurrentProgressSteps, 2.f);

    // With plenty of cash, the top level is the only thing that can refuse this press.
    GlobalData::SetCash(1000);
    c.pressPaid();
    EXPECT_EQ(c.storedLevel(), 5) << "no level past the last";
    EXPECT_EQ(GlobalData::Cash(), 1000);
  }
}

TEST(PlayerUpgrades, AFreeLevelIsBoughtWithNoCash) {
  UpgradeShop shop;
  // Entry 1 is the one asked for at level 0, and it must be changed before Load, which builds the
  // price text.
  shop.registry.playerProfiler.PlayerCapacity.UpgradeElement[1].UpgradePrice = 0;
  GlobalData::SetCash(0);
  PlayerUpgradeManager& upgrades = shop.Load();
  EXPECT_EQ(upgrades.CapacityTrack.priceText, "FREE");
  EXPECT_TRUE(upgrades.CapacityTrack.paidButtonEnabled);
  GlobalEvents::InvokePlayerCapacity();
  EXPECT_EQ(GlobalData::PlayerCapacity(), 1);
  // Base 3 plus one level.
  EXPECT_EQ(shop.player.carry.CheckMaxStack, 4);
  EXPECT_EQ(upgrades.CapacityTrack.priceText, "20");
}

TEST(PlayerUpgrades, TheStoredLevelsAreAppliedAtLoad) {
  UpgradeShop shop;
  GlobalData::SetPlayerMovementSpeed(2);
  GlobalData::SetPlayerCapacity(3);
  GlobalData::SetCash(30);
  PlayerUpgradeManager& upgrades = shop.Load();
  // Speed level 2 gives 4 + 2 * 1 = 6, turning 6 + 2 * 2 = 10, and capacity level 3 gives 3 + 3 *
  // 1 = 6.
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 6.f);
  EXPECT_FLOAT_EQ(shop.player.movement.RotationSpeed(), 10.f) << "turning follows the speed level";
  EXPECT_EQ(shop.player.carry.CheckMaxStack, 6);
  // The prices are those of the next entries, 3 and 4. The 30 in cash exactly covers the first and
  // falls short of the second, so one button is on and the other off.
  EXPECT_EQ(upgrades.SpeedTrack.priceText, "30");
  EXPECT_TRUE(upgrades.SpeedTrack.paidButtonEnabled);
  EXPECT_EQ(upgrades.CapacityTrack.priceText, "40");
  EXPECT_FALSE(upgrades.CapacityTrack.paidButtonEnabled);
  EXPECT_EQ(upgrades.SpeedTrack.litPips, 2);
  EXPECT_EQ(upgrades.CapacityTrack.litPips, 3);
}

TEST(PlayerUpgrades, SpeedBoughtDuringABoostAppliesWhenTheBoostEnds) {
  UpgradeShop shop;
  GlobalData::SetCash(100);
  PlayerUpgradeManager& upgrades = shop.Load();
  // Puts the character into the boosted state by hand. A purchase now has to store the level but
  // leave the current speed alone, or it would cut the boost short.
  shop.player.animations.isRiderActive = true;
  shop.player.movement.SetMovementSpeed(15.f);  // the rider's speed
  GlobalEvents::InvokePlayerSpeed();
  EXPECT_EQ(GlobalData::PlayerMovementSpeed(), 1);
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 15.f) << "the boost keeps its speed";
  shop.player.animations.isRiderActive = false;
  // The bought level takes effect here, once the rider flag is off: 4 + 1 = 5 for speed and 6 + 2
  // = 8 for turning.
  upgrades.ApplyStoredLevels();
  EXPECT_FLOAT_EQ(shop.player.movement.MovementSpeed(), 5.f);
  EXPECT_FLOAT_EQ(shop.player.movement.RotationSpeed(), 8.f);
}

TEST(PlayerUpgrades, AnAdButtonAsksForTheTracksRewardAndEachRewardGrantsALevelFree) {
  struct Case {
    const char* what;
    std::function<void()> press;
    Helper::AdsTypes purpose;
    std::function<void(PlayerUpgradeManager&)> grant;
    std::function<int()> storedLevel;
  };
  // A row ties one button event to the ad purpose it must request and to the level it must raise,
  // so a mix-up between the tracks fails the row.
  const Case cases[] = {
      {"capacity", GlobalEvents::InvokePlayerCapacityRewarded, Helper::AdsTypes::PlayerCapacity,
       [](PlayerUpgradeManager& m) { m.UpgradeCapacityRewarded(); }, GlobalData::PlayerCapacity},
      {"speed", GlobalEvents::InvokePlayerSpeedRewarded, Helper::AdsTypes::PlayerMoveSpeed,
       [](PlayerUpgradeManager& m) { m.UpgradeSpeedRewarded(); }, GlobalData::PlayerMovementSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpgradeShop shop;
    // Present before the press, so that the request lands in an object that records it.
    RecordingAdsManager& ads = shop.world.CreateEntity("Ads").AddComponent<RecordingAdsManager>();
    GlobalData::SetCash(0);
    PlayerUpgradeManager& upgrades = shop.Load();
    c.press();
    EXPECT_EQ(ads.calls().showRewarded, 1);
    EXPECT_EQ(ads.Type, c.purpose);
    // Level 1 is already stored when the press returns, with no frame run in between.
    EXPECT_EQ(c.storedLevel(), 1) << "the offline network's watched ad reaches this track's owner";
    c.grant(upgrades);
    EXPECT_EQ(c.storedLevel(), 2);
    EXPECT_EQ(GlobalData::Cash(), 0);
    // From level 2, three of these six grants reach level 5 and the other three must change
    // nothing.
    for (int i = 0; i < 6; ++i) c.grant(upgrades);
    EXPECT_EQ(c.storedLevel(), 5) << "no grant past the last level";
  }
}

TEST(PlayerUpgrades, ADisabledManagerNoLongerAnswersTheButtons) {
  UpgradeShop shop;
  // Covers the first level of both tracks at 10 each, so only the disabled manager can keep the
  // presses from buying.
  GlobalData::SetCash(100);
  PlayerUpgradeManager& upgrades = shop.Load();
  upgrades.SetEnabled(false);
  GlobalEvents::InvokePlayerSpeed();
  GlobalEvents::InvokePlayerCapacity();
  EXPECT_EQ(GlobalData::PlayerMovementSpeed(), 0);
  EXPECT_EQ(GlobalData::PlayerCapacity(), 0);
  EXPECT_EQ(GlobalData::Cash(), 100);
}

TEST(PlayerUpgrades, TheUpgradeRoomStopsTheCharacterAndOpensThePanel) {
  UpgradeShop shop;
  Entity& room = shop.world.CreateEntity("UpgradeRoom");
  room.transform().SetPosition({10.f, 0.f, 0.f});
  Collider& volume = room.AddComponent<Collider>();
  volume.isTrigger = true;
  volume.radius = 1.f;
  room.AddComponent<PlayerUpgradeCabin>();
  // Loading with no cash turns the speed button off, so finding it on later shows that entering
  // the room refreshed it.
  GlobalData::SetCash(0);
  PlayerUpgradeManager& upgrades = shop.Load();
  EXPECT_FALSE(upgrades.SpeedTrack.paidButtonEnabled);
  GlobalData::SetCash(10);
  // The stick is held to one side, so a zero reading afterwards must come from the room.
  shop.world.input().SetJoystick({1.f, 0.f});
  // Places the character at the centre of the trigger; the next frame is the one that detects the
  // entry.
  shop.player.player.transform().SetPosition({10.f, 0.f, 0.f});
  shop.world.Frame(kFrame);
  EXPECT_EQ(shop.hud.upgradePanels, 1);
  EXPECT_EQ(shop.world.input().joystick(), glm::vec2(0.f));
  EXPECT_TRUE(upgrades.SpeedTrack.paidButtonEnabled) << "the buttons follow the cash on entry";
}

TEST(PlayerUpgrades, OnlyTheSecondLoadOfAMapRestoresThePlaceAndOffersTheOfflineReward) {
  PrefStore::ValueMap kept;
  {
    UpgradeShop first;
    // The order matters for the checks below, which read cash at index 0 and coins at index 2.
    first.registry.currencyProfiler.CurrencyHandler = {{Helper::CurrencyTypes::Cash, 25},
                                                       {Helper::CurrencyTypes::Diamonds, 2},
                                                       {Helper::CurrencyTypes::Coins, 7}};
    // Set before Load to show that a first run leaves the character where the map put it.
    first.player.player.transform().SetPosition({1.f, 0.f, 2.f});
    first.Load();
    EXPECT_EQ(first.hud.offlineRewards, 0);
    EXPECT_EQ(first.player.player.transform().position(), glm::vec3(1.f, 0.f, 2.f));
    EXPECT_EQ(GlobalData::FirstRunPlayerPosition(), 1);
    EXPECT_EQ(GlobalData::Cash(), 25) << "the first run stores the profile's figures";
    EXPECT_EQ(GlobalData::Diamond(), 2);
    EXPECT_EQ(GlobalData::Coins(), 7);
    first.player.player.transform().SetPosition({5.f, 0.f, -3.f});
    GlobalData::SetCash(40);
    // The pause writes the character's place to the store and the current cash into the profile,
    // so the values must be copied after it.
    first.world.Pause(true);
    EXPECT_FLOAT_EQ(GlobalData::PlayerX(), 5.f);
    EXPECT_FLOAT_EQ(GlobalData::PlayerZ(), -3.f);
    EXPECT_EQ(first.registry.currencyProfiler.CurrencyHandler[0].CurrencyAmount, 40) << "the profile's cash";
    kept = first.store.values();
  }
  UpgradeShop second;
  // All zero, so the 40 and the 7 found after loading must have come from the store.
  second.registry.currencyProfiler.CurrencyHandler = {{Helper::CurrencyTypes::Cash, 0},
                                                      {Helper::CurrencyTypes::Diamonds, 0},
                                                      {Helper::CurrencyTypes::Coins, 0}};
  // The second shop's GlobalData is bound to its own store, so the values are written into that
  // one, each through the setter for its type. Values that are neither integer nor floating point
  // are left out.
  for (const auto& [key, value] : kept) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      second.store.SetInt(key, *i);
    } else if (const auto* f = std::get_if<double>(&value)) {
      second.store.SetFloat(key, *f);
    }
  }
  // Follows the copying, because the first run flag among the copied values is what makes this a
  // second load.
  second.Load();
  EXPECT_EQ(second.hud.offlineRewards, 1);
  EXPECT_EQ(second.player.player.transform().position(), glm::vec3(5.f, 0.f, -3.f));
  EXPECT_EQ(second.registry.currencyProfiler.CurrencyHandler[0].CurrencyAmount, 40);
  EXPECT_EQ(second.registry.currencyProfiler.CurrencyHandler[2].CurrencyAmount, 7);
}

TEST(PlayerUpgrades, TheFirstRunOfAMapKeepsAWalletEarnedOnAnotherMap) {
  UpgradeShop shop;
  // The profile's zeros would wipe out the 300 and the 4 if a first run stored its figures without
  // looking at what is there.
  shop.registry.currencyProfiler.CurrencyHandler = {{Helper::CurrencyTypes::Cash, 0},
                                                    {Helper::CurrencyTypes::Diamonds, 0},
                                                    {Helper::CurrencyTypes::Coins, 5}};
  // Stored before Load and without a first run flag for this map, which is the state a player
  // brings from another map. Coins are left unset on purpose.
  GlobalData::SetCash(300);
  GlobalData::SetDiamond(4);
  shop.Load();
  EXPECT_EQ(GlobalData::FirstRunPlayerPosition(), 1);
  EXPECT_EQ(GlobalData::Cash(), 300);
  EXPECT_EQ(GlobalData::Diamond(), 4);
  EXPECT_EQ(GlobalData::Coins(), 5) << "a figure never stored takes the profile's";
}

// A map with the character and the upgrade manager, loaded by build index.
TEST(PlayerUpgrades, ClosingAMapStoresTheCharactersPlaceAndTheMapPlayedLast) {
  const std::string map = testing::MapText("UpgradeMap", R"(
    { "name": "MapManager", "components": { "InstanceManager": {}, "PlayerUpgradeManager": {} } },
    { "name": "Player", "tag": "Player", "position": [2, 0, 4],
      "components": { "Rigidbody": {}, "PlayerMovement": {}, "Stack_Controller": {} } })");
  // The position in this list is the build index: Splash is 0 and the upgrade map is 1.
  testing::MapRuntime runtime({testing::MapText("Splash", ""), map});
  ASSERT_TRUE(runtime.Load(1));
  // One frame lets the components start before the map is closed again.
  runtime.Frames(1);
  // Opening the other map closes this one, and no pause comes before it, so the values checked
  // below were stored without one.
  ASSERT_TRUE(runtime.Load(0));
  EXPECT_EQ(GlobalData::LastMapPlay(), 1);
  // Read by the full key with the closed map's name in it, so the check doesn't depend on which
  // map is current now.
  EXPECT_FLOAT_EQ(runtime.store.GetFloat("PlayerXUpgradeMap"), 2.f);
  EXPECT_FLOAT_EQ(runtime.store.GetFloat("PlayerZUpgradeMap"), 4.f);
  EXPECT_EQ(runtime.store.GetInt("FirstRunUpgradeMap"), 1);
}

}  // namespace
}  // namespace freshstand
