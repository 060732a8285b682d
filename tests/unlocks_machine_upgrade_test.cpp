// The machine's upgrade pad: the stored level sets the machine's time and
// capacity, a paid level stores the next one, shows the upgrade effect and
// loads the next price, the highest level hides the pad.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/map/map_hud.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/physics/collider.hpp"
#include "station_rig.hpp"
#include "store_values.hpp"
#include "unlocks/machine_upgrade.hpp"

namespace freshstand {
namespace {

using testing::kStationMap;

// The tests step a small world in fixed frames, so waiting, tweens and payment all pass in
// simulated time. The machine's upgrade table feeds both sides: the entry of the stored level
// gives the pad its price and the machine its time and capacity. Where a payment is tested, the
// character is placed inside the pad's trigger and the world runs until the stored level changes.
// Level, cash and remaining price are read back through GlobalData, the rest from the components.
// Stored values must be in place before the first frame, because the pad loads them then.
constexpr double kFrame = Time::kFixedDeltaTime;
constexpr glm::vec3 kPadAt{8.f, 0.f, 0.f};

// The station rig's juice machine with three levels and its pad beside it.
struct PadShop {
  // No frame runs in here, so a test can still set cash or a level before the pad loads anything.
  // The member initializers below have already created the entities and components, and this body
  // links them.
  explicit PadShop(const PrefStore::ValueMap& stored = {}) {
    store_values::CopyValues(stored, rig.store);
    Helper::MachineData& data = rig.machine.MachineData.Data;
    // An entry holds time, capacity and price, and its index is the level. The price in entry 0
    // buys level 1: 10 takes the machine from 0.1 s and 4 items to 0.05 s and 6 items. Entry 2 is
    // the last level, so its price of 0 is not asked for.
    data.MachineUpgrades = {{0.1f, 4, 10}, {0.05f, 6, 20}, {0.02f, 8, 0}};
    data.MaxUpgradeLevel = 2;
    rig.machine.UpgradeEffects = &effects;
    // Hidden at the start, so that seeing it active later proves a purchase showed it.
    effects.SetActive(false);
    rig.registry.uIManager = &hud;
    pad.transform().SetPosition(kPadAt);
    Collider& volume = pad.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 1.f;
    bar.transform().SetLocalScale({1.f, 1.5f, 1.f});
    upgrade.PriceText = &pad.AddComponent<WorldLabel>();
    upgrade.BackgroundForFiller = &bar;
    upgrade.machine = &rig.machine;
  }

  void Run(double seconds) {
    // The condition is never met, so the world runs for the whole time given.
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  void StandOnPad() { rig.player.player.transform().SetPosition(kPadAt); }
  void StepOff() { rig.player.player.transform().SetPosition({-20.f, 0.f, 0.f}); }
  const std::string& Label() const { return upgrade.PriceText->text; }
  int StoredLevel() const { return GlobalData::GetMachineUpgrade("JuiceMachine"); }

  // Members are initialized in this order: the rig needs the world, the effect needs the rig's
  // machine entity, and the bar and filler need their parents. Moving one above what it refers to
  // would use it before it exists.
  World world{4};
  testing::StationRig rig{world};
  Entity& walletEntity = world.CreateEntity("Wallet");
  _CoinsManager& wallet = walletEntity.AddComponent<_CoinsManager>();
  MapHud& hud = walletEntity.AddComponent<MapHud>();
  Entity& effects = world.CreateEntity("UpgradeEffects", &rig.machineEntity);
  Entity& pad = world.CreateEntity("JuicePad");
  Entity& bar = world.CreateEntity("Bar", &pad);
  Entity& filler = world.CreateEntity("Filler", &bar);
  MachineUpgrade& upgrade = pad.AddComponent<MachineUpgrade>();
};

TEST(MachineUpgradePad, TheStoredLevelSetsTheMachinesTimeAndCapacity) {
  struct Case {
    const char* what;
    int storedLevel;
    float time;
    int capacity;
    const char* label;
    bool padShown;
  };
  const Case cases[] = {
      {"a new machine", 0, 0.1f, 4, "10", true},
      {"one level bought", 1, 0.05f, 6, "20", true},
      {"fully upgraded", 2, 0.02f, 8, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PadShop shop;
    // Set after construction but before the first frame, so the pad and the machine start from
    // this level.
    GlobalData::SetMachineUpgrade("JuiceMachine", c.storedLevel);
    shop.Run(0.2);  // the bar's 0.1 s tween is over
    EXPECT_FLOAT_EQ(shop.rig.machine.TimeToProduceItem, c.time);
    EXPECT_EQ(shop.rig.machine.MachineData.Data.MaxItemProduced, c.capacity);
    EXPECT_EQ(shop.Label(), c.label);
    EXPECT_EQ(shop.pad.activeSelf(), c.padShown);
    EXPECT_EQ(shop.upgrade.isFullUpgraded, !c.padShown);
    if (c.padShown) {
      // The key joins the machine's name and the level, so level 1 is stored as JuiceMachine1 with
      // a price of 20.
      const std::string level = "JuiceMachine" + std::to_string(c.storedLevel);
      EXPECT_EQ(GlobalData::GetAreaFirstVisit(level), 1) << "the first visit stores the full price";
      // The label is parsed back into a number, which works only while the pad is shown: std::stoi
      // throws on the empty label of the full upgrade.
      EXPECT_EQ(GlobalData::GetAreaPricePref(level), std::stoi(c.label));
      EXPECT_FLOAT_EQ(shop.filler.transform().localScale().y, 0.f) << "the bar starts empty";
    }
  }
}

TEST(MachineUpgradePad, APaidLevelRaisesTheMachineOnceAndShowsTheEffectForTwoSeconds) {
  PadShop shop;
  GlobalData::SetCash(100);
  ASSERT_TRUE(shop.world.RunUntil([&] { return shop.rig.machine.ItemsOnStack() == 4; }, 3.0, kFrame));
  // Gives the routine time to stop after the fourth item, so that the later items can only come
  // from the upgrade.
  shop.Run(0.5);
  ASSERT_FALSE(shop.rig.machine.isGenerateItemRoutineRunning) << "full at the first level's capacity";
  shop.StandOnPad();
  ASSERT_TRUE(shop.world.RunUntil([&] { return shop.StoredLevel() == 1; }, 2.0, kFrame));
  // 100 less the 10 of entry 0.
  EXPECT_EQ(GlobalData::Cash(), 90);
  EXPECT_FLOAT_EQ(shop.rig.machine.TimeToProduceItem, 0.05f);
  EXPECT_EQ(shop.rig.machine.MachineData.Data.MaxItemProduced, 6);
  EXPECT_EQ(shop.Label(), "20") << "the next level's full price";
  EXPECT_EQ(shop.upgrade.CashReduct, 0);
  EXPECT_TRUE(shop.effects.activeSelf());
  // 1.9 s and then 0.2 s more bracket the two seconds: still shown just before the end, hidden
  // just after it.
  shop.Run(1.9);
  EXPECT_TRUE(shop.effects.activeSelf());
  EXPECT_EQ(GlobalData::Cash(), 90) << "nothing of the next level is paid in the same visit";
  shop.Run(0.2);
  EXPECT_FALSE(shop.effects.activeSelf());
  EXPECT_EQ(shop.rig.machine.ItemsOnStack(), 6) << "the full machine fills its new room";

  shop.StepOff();
  // The world has to run while the character is away, or the pad would not see the visit end and
  // would take no second payment.
  shop.Run(0.1);
  shop.StandOnPad();
  ASSERT_TRUE(shop.world.RunUntil([&] { return shop.StoredLevel() == 2; }, 2.0, kFrame));
  // 90 less the 20 of entry 1.
  EXPECT_EQ(GlobalData::Cash(), 70);
  EXPECT_EQ(shop.rig.machine.MachineData.Data.MaxItemProduced, 8);
  EXPECT_FALSE(shop.pad.activeSelf()) << "the highest level hides the pad";
}

TEST(MachineUpgradePad, APartlyPaidLevelIsStoredUnderTheMachinesNameAndLevel) {
  PrefStore::ValueMap kept;
  {
    PadShop shop;
    GlobalData::SetCash(4);
    // Lets the pad load its price of 10 before the character arrives. The 4 units of cash then
    // leave 6 to pay.
    shop.Run(kFrame);
    shop.StandOnPad();
    shop.Run(0.5);
    EXPECT_EQ(shop.Label(), "6");
    EXPECT_EQ(shop.upgrade.AfterCashDeduction, 6.f);
    shop.world.Pause(true);
    EXPECT_EQ(GlobalData::GetAreaPricePref("JuiceMachine0"), 6);
    // The values are copied out because the first shop, with its store, ends with this block. The
    // second shop stands for a restart over the same save.
    kept = shop.rig.store.values();
  }
  PadShop again(kept);
  GlobalData::SetCash(50);
  again.Run(kFrame);
  EXPECT_EQ(again.Label(), "6");
  again.StandOnPad();
  ASSERT_TRUE(again.world.RunUntil([&] { return again.StoredLevel() == 1; }, 2.0, kFrame));
  // 50 less the 6 left over. Asking the full price again would leave 40.
  EXPECT_EQ(GlobalData::Cash(), 44) << "the rest of the level costs exactly what was left";
}

TEST(MachineUpgradePad, AMapConfiguresThePadAndItsMachine) {
  // The price is above 1000 on purpose, because a label in thousands would differ from the whole
  // number here. The bar's height of 2 is what parentSizeAtY is checked against.
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "JuiceMap",
    "entities": [
      { "name": "JuiceMachine",
        "components": { "Machine": { "MachineData": { "Data": { "MaxUpgradeLevel": 1, "MachineUpgrades": [
            { "UpgradeTime": 0.3, "UpgradeValue": 5, "Price": 1500 }, { "UpgradeTime": 0.2, "UpgradeValue": 7 } ] } } } } },
      { "name": "JuicePad",
        "children": [ { "name": "Bar", "scale": [1, 2, 1], "children": [ { "name": "Filler" } ] } ],
        "components": { "WorldLabel": {}, "Collider": { "isTrigger": true, "radius": 1 },
                        "MachineUpgrade": { "PriceText": ".", "BackgroundForFiller": "./Bar",
                                            "machine": "JuiceMachine" } } }
    ] })";
  PrefStore store;
  // Declared before the world, so it is destroyed after it and GlobalData stays bound while the
  // world closes.
  GlobalData::Binding binding{store, [] { return std::string(kStationMap); }};
  World world{1};
  const LoadResult loaded = LoadMapFromString(kMap, "pad.json", world, testing::GameTypes());
  ASSERT_TRUE(loaded) << loaded.error;
  // The values are checked after one frame, since loading builds the components and the first
  // frame starts them.
  world.Frame(kFrame);
  const auto* pad = world.FindComponent<MachineUpgrade>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->PriceText->text, "1500") << "a machine pad shows the whole number";
  EXPECT_FLOAT_EQ(pad->parentSizeAtY, 2.f);
  EXPECT_EQ(world.FindComponent<Machine>()->MachineData.Data.MaxItemProduced, 5);
}

}  // namespace
}  // namespace freshstand
