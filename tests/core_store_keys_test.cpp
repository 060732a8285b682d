// The stored keys of the progress facade, letter for letter, and how they are
// composed from the map's and the entities' names.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Stored = std::map<std::string, PrefStore::Value, std::less<>>;

class StoreKeysTest : public ::testing::Test {
 protected:
  // The store and the map name must be declared before the binding, which refers to both, and so
  // they also outlive it.
  PrefStore store;
  std::string map = "Map1";
  // The map name is supplied by a function that reads the member anew, so assigning to map in a
  // test switches the keys without a new binding.
  GlobalData::Binding binding{store, [this] { return map; }};
};

TEST_F(StoreKeysTest, EachAccessorWritesItsOwnKey) {
  World world;
  Entity& workerParent = world.CreateEntity("Staff");
  // The parent's offset tells local from world coordinates: in world space the worker would be at
  // x 11, while the stored value must be 1.
  workerParent.transform().SetPosition({10.f, 0.f, 0.f});
  Entity& worker = world.CreateEntity("Worker1", &workerParent);
  worker.transform().SetLocalPosition({1.f, 2.f, 3.f});

  struct Case {
    std::function<void()> write;
    // Integers, booleans and floats are all widened to double, so one comparison serves each
    // accessor; true reads as 1 and false as 0.
    std::function<double()> read;  // the matching read, back through the facade
    // The complete content of the store after the write, types included: an integer 1 and a
    // floating-point 1.0 are different values here.
    Stored expected;
  };
  using G = GlobalData;
  // The keys are spelled out rather than built from parts, because saved progress is found by
  // these exact letters. Odd spellings such as "FruitWahingTutorial" belong to the key, and
  // correcting one would cut off values already stored under it.
  const std::vector<Case> cases = {
      // the examples: a counter's items and an unlocked area on the map "Map1"
      {[] { G::SetCounterData("Counter", 2, 7); },
       [] { return G::GetCounterData("Counter", 2); },
       {{"CounterDataCounter2Map1", std::int64_t{7}}}},
      {[] { G::SetAreaPref("Kitchen", true); },
       [] { return G::GetAreaPref("Kitchen"); },
       {{"AreaKitchenMap1", std::int64_t{1}}}},
      {[] { G::SetAreaPref("Kitchen", false); },
       [] { return G::GetAreaPref("Kitchen"); },
       {{"AreaKitchenMap1", std::int64_t{0}}}},
      // shared by all maps
      {[] { G::SetCash(1200); }, [] { return G::Cash(); }, {{"Cash", std::int64_t{1200}}}},
      {[] { G::SetDiamond(3); }, [] { return G::Diamond(); }, {{"Diamond", std::int64_t{3}}}},
      {[] { G::SetLastMapPlay(2); }, [] { return G::LastMapPlay(); }, {{"_LastMapPlay", std::int64_t{2}}}},
      {[] { G::SetIsStackHasStrawberry(4); },
       [] { return G::IsStackHasStrawberry(); },
       {{"isStackHasStrawberry", std::int64_t{4}}}},
      {[] { G::SetWorkerTutorial(1); },
       [] { return G::WorkerTutorial(); },
       {{"workerTutorial", std::int64_t{1}}}},
      // + map name
      {[] { G::SetFirstRunPlayerPosition(1); },
       [] { return G::FirstRunPlayerPosition(); },
       {{"FirstRunMap1", std::int64_t{1}}}},
      {[] { G::SetPlayerX(1.25f); }, [] { return G::PlayerX(); }, {{"PlayerXMap1", 1.25}}},
      {[] { G::SetPlayerMovementSpeed(2); },
       [] { return G::PlayerMovementSpeed(); },
       {{"PlayerSpeedMap1", std::int64_t{2}}}},
      {[] { G::SetWorkerMovementSpeed(3); },
       [] { return G::WorkerMovementSpeed(); },
       {{"WorkerSpeedMap1", std::int64_t{3}}}},
      {[] { G::SetWorkersUnlocked(5); },
       [] { return G::WorkersUnlocked(); },
       {{"__WorkersUnlockedMap1", std::int64_t{5}}}},
      {[] { G::SetIsCashierAtDriveThruCounter(true); },
       [] { return G::IsCashierAtDriveThruCounter(); },
       {{"CashierAtDriveThruCounterMap1", std::int64_t{1}}}},
      {[] { G::SetProgressFiller(0.5f); }, [] { return G::ProgressFiller(); }, {{"progressFillerMap1", 0.5}}},
      {[] { G::SetHarvestOrangeTutorial(1); },
       [] { return G::HarvestOrangeTutorial(); },
       {{"_HarvestOrangeTutorialMap1", std::int64_t{1}}}},
      {[] { G::SetFruitWashingTutorial(1); },
       [] { return G::FruitWashingTutorial(); },
       {{"FruitWahingTutorialMap1", std::int64_t{1}}}},
      {[] { G::SetDoneItemTutorialForPackageTable(1); },
       [] { return G::DoneItemTutorialForPackageTable(); },
       {{"DroneItemTutorialForPackageTableMap1", std::int64_t{1}}}},
      {[] { G::SetPlayerUpgradTutorial(1); },
       [] { return G::PlayerUpgradTutorial(); },
       {{"PlayerUpgradTutorialMap1", std::int64_t{1}}}},
      // + a map name the caller passes
      {[] { G::SetDoorCoins("Map3", 1); },
       [] { return G::GetDoorCoins("Map3"); },
       {{"DoorCoinsMap3", std::int64_t{1}}}},
      {[] { G::SetCurrentStepNumber("Map2", 4); },
       [] { return G::GetCurrentStepNumber("Map2"); },
       {{"currentStepNumberMap2", std::int64_t{4}}}},
      // + entity name + map name
      {[] { G::SetAreaFirstVisit("Pad", 1); },
       [] { return G::GetAreaFirstVisit("Pad"); },
       {{"AreaFirstVistPadMap1", std::int64_t{1}}}},
      {[] { G::SetAreaPricePref("Pad", 150); },
       [] { return G::GetAreaPricePref("Pad"); },
       {{"AreaPricePadMap1", std::int64_t{150}}}},
      {[] { G::SetMachineUpgrade("Juicer", 2); },
       [] { return G::GetMachineUpgrade("Juicer"); },
       {{"currentMachineUpgradeLevelJuicerMap1", std::int64_t{2}}}},
      {[] { G::SetUpgradeNode("Node", 3); },
       [] { return G::GetUpgradeNode("Node"); },
       {{"UpgradeNodesNodeMap1", std::int64_t{3}}}},
      {[] { G::SetUpgradeNodeTime("Node", 1.5f); },
       [] { return G::GetUpgradeNodeTime("Node"); },
       {{"UpgradeNodesTimeNodeMap1", 1.5}}},
      // reserved keys without a map
      {[] { G::SetWorkerFirstRun(1); }, [] { return G::WorkerFirstRun(); }, {{"FirstRun", std::int64_t{1}}}},
      {[] { G::SetUpgradeNode(6); }, [] { return G::UpgradeNode(); }, {{"UpgradeNodes", std::int64_t{6}}}},
      // + worker name, no map: the position relative to its parent
      {[&] { G::SetWorkerPosition(worker); },
       [&] { return G::GetWorkerPosition(worker).y; },
       {{"WorkerXWorker1", 1.0}, {"WorkerYWorker1", 2.0}, {"WorkerZWorker1", 3.0}}},
  };
  for (const Case& c : cases) {
    // Emptied before each write, so that the comparison with the whole store also catches a stray
    // second key or a write under the wrong name.
    store.DeleteAll();
    c.write();
    // The map is sorted, so for the worker this is "WorkerXWorker1". It serves just to name the
    // case in a failure message.
    const std::string key = c.expected.begin()->first;
    EXPECT_EQ(store.values(), c.expected) << key;
    // The read gives back what was written (the worker's case reads its Y, the second key).
    const PrefStore::Value& v = std::next(c.expected.begin(), c.expected.size() > 1 ? 1 : 0)->second;
    // The exact comparison below works because the float samples, such as 1.25 and 0.5, have exact
    // binary forms and lose nothing on the way from float to double.
    const double written = std::holds_alternative<double>(v) ? std::get<double>(v)
                                                             : static_cast<double>(std::get<std::int64_t>(v));
    EXPECT_EQ(c.read(), written) << key;
  }
}

TEST_F(StoreKeysTest, SwitchingMapsSwitchesEverySuffixedValueButNotTheSharedOnes) {
  // Reading a key that was never written gives the default, so these three checks must come before
  // the first write.
  EXPECT_EQ(GlobalData::GetCurrentStepNumber(GlobalData::MapName()), 0) << "a fresh install starts at step 0";
  EXPECT_FALSE(GlobalData::GetAreaPref("Kitchen"));
  EXPECT_EQ(GlobalData::PlayerCapacity(), 0);

  GlobalData::SetCash(500);
  GlobalData::SetMusic(1);
  GlobalData::SetPlayerCapacity(3);
  GlobalData::SetAreaPref("Kitchen", true);
  GlobalData::SetCounterData("Counter", 1, 9);
  // From here the same accessors look for keys ending in Map2. Cash and music have no map in their
  // keys and keep their values; the other three find nothing and read as defaults.
  map = "Map2";
  EXPECT_EQ(GlobalData::Cash(), 500);
  EXPECT_EQ(GlobalData::Music(), 1);
  EXPECT_EQ(GlobalData::PlayerCapacity(), 0);
  EXPECT_FALSE(GlobalData::GetAreaPref("Kitchen"));
  EXPECT_EQ(GlobalData::GetCounterData("Counter", 1), 0);
  // Written under Map2 so that the return to Map1 proves the two are kept apart: 3 must come back
  // there, not 1.
  GlobalData::SetPlayerCapacity(1);
  map = "Map1";
  EXPECT_EQ(GlobalData::PlayerCapacity(), 3);
  EXPECT_TRUE(GlobalData::GetAreaPref("Kitchen"));
}

// The position keys hold the worker's name but no map, so two workers with the same name on
// different maps share one stored position.
TEST_F(StoreKeysTest, WorkerPositionsAreSharedBetweenMaps) {
  World world;
  Entity& worker = world.CreateEntity("Worker1");
  worker.transform().SetLocalPosition({4.f, 0.f, 6.f});
  GlobalData::SetWorkerPosition(worker);
  map = "Map2";
  EXPECT_EQ(GlobalData::GetWorkerPosition(worker), glm::vec3(4.f, 0.f, 6.f));
}

TEST_F(StoreKeysTest, ABooleanIsTrueOnlyWhenTheStoredIntegerIsOne) {
  struct Case {
    PrefStore::Value stored;
    bool expected;
  };
  // The value 2^32 + 1 would become 1 if cut to 32 bits, so it shows that the comparison uses the
  // full stored integer. A string "1" and a floating-point 1.0 do not count as the integer one
  // either.
  const Case cases[] = {{std::int64_t{0}, false},          {std::int64_t{1}, true},
                        {std::int64_t{2}, false},          {std::int64_t{-1}, false},
                        {std::int64_t{4294967297}, false},  // 2^32 + 1
                        {std::string("1"), false},         {1.0, false}};
  for (const Case& c : cases) {
    // The setter is chosen by the type held in the variant. Each case overwrites the same key,
    // even with another type, so the store needs no clearing in between.
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            store.SetString("CashierAtCustomerCounterMap1", v);
          } else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
            store.SetFloat("CashierAtCustomerCounterMap1", v);
          } else {
            store.SetInt("CashierAtCustomerCounterMap1", v);
          }
        },
        c.stored);
    // The index printed on failure is the position of the type in the variant, not the stored
    // value.
    EXPECT_EQ(GlobalData::IsCashierAtCustomerCounter(), c.expected) << c.stored.index();
  }
}

TEST_F(StoreKeysTest, DamagedValuesReadAsDefaultsWithOneLineNamingTheKey) {
  std::vector<std::string> lines;
  Log::SetEnabled(true);
  // The sink writes into a local list, so it has to be removed before the list goes out of scope.
  Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });

  store.SetString("Diamond", "lots");
  // 2^40 is too large for an int, so the read gives the largest int rather than the low bits,
  // which would be 0.
  store.SetInt("Coins", std::int64_t{1} << 40);
  // An integer under a float key is converted to 7 and is not treated as damage, so it adds no log
  // line.
  store.SetInt("PlayerYMap1", 7);  // a whole number where a float is kept
  EXPECT_EQ(GlobalData::Diamond(), 0);
  // The second read of the same damaged key is deliberate: the value must still be the default,
  // but no further line may be logged.
  EXPECT_EQ(GlobalData::Diamond(), 0);
  EXPECT_EQ(GlobalData::Coins(), std::numeric_limits<int>::max());
  EXPECT_EQ(GlobalData::PlayerY(), 7.f);

  // Logging is put back before the checks, because a failing ASSERT leaves the test at once and
  // would skip a reset placed after it.
  Log::SetSink(nullptr);
  Log::SetEnabled(false);
  ASSERT_EQ(lines.size(), 2u) << "one line per damaged key, not per read";
  // The lines come in the order of the reads, not of the writes or key names, so Diamond is first.
  EXPECT_NE(lines[0].find("\"Diamond\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"Coins\""), std::string::npos) << lines[1];
  EXPECT_EQ(store.GetString("Diamond"), "lots") << "reading never rewrites what is stored";
}

TEST_F(StoreKeysTest, RemoteSettingsLiveInMemoryOnly) {
  GlobalData::SetInterstitialAdUnit("unit-7");
  GlobalData::SetInterstitialAdTime(45);
  GlobalData::SetIsShortMap(true);
  EXPECT_EQ(GlobalData::InterstitialAdUnit(), "unit-7");
  EXPECT_EQ(GlobalData::InterstitialAdTime(), 45);
  EXPECT_TRUE(GlobalData::IsShortMap());
  // The getters above returned the new values while the store stayed empty, so none of the three
  // setters wrote a key.
  EXPECT_TRUE(store.values().empty());
  // These settings are not kept in the store, so the fixture's fresh store does not clear them.
  // They are put back by hand to keep them out of later tests.
  GlobalData::SetInterstitialAdUnit("");
  GlobalData::SetInterstitialAdTime(0);
  GlobalData::SetIsShortMap(false);
}

}  // namespace
}  // namespace freshstand
