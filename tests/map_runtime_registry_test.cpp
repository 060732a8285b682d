// The map registries: each map's InstanceManager, GameManager and DataHandler
// take over the static instances when their map loads, the ad manager
// survives map changes, and DataHandler's table of item templates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/ads_manager.hpp"
#include "core/helper_enums.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/game_manager.hpp"
#include "core/map/instance_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/services/offline_services.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using testing::MapRuntime;
using testing::MapText;

// The text ends without a comma, so a test can append more root entities, as `withAds` does. The
// "." in `storeManager` is a path to the entity itself, so the registry points at the StoreManager
// beside it.
constexpr const char* kManager = R"(
  { "name": "MapManager", "components": {
      "InstanceManager": { "storeManager": "." }, "StoreManager": {}, "GameManager": {}, "DataHandler": {} } })";

TEST(MapRegistryTest, ReloadedMapsManagersTakeOverTheStaticInstances) {
  MapRuntime rt({MapText("Splash", ""), MapText("JuiceMap", kManager), MapText("IceCreamMap", kManager)});
  ASSERT_TRUE(rt.Load(1));
  rt.Frames(1);
  // Handles rather than plain pointers, because after the next load they can still be asked
  // whether their component is gone.
  const Handle<InstanceManager> firstRegistry = InstanceManager::instance;
  const Handle<GameManager> firstGame = GameManager::instance;
  const Handle<DataHandler> firstData = DataHandler::Instance;
  ASSERT_TRUE(firstRegistry && firstGame && firstData);
  EXPECT_EQ(firstGame->Manager, firstRegistry.get());

  // Index 1 first replaces the map with a fresh copy of itself, then index 2 changes to another
  // map. The first pass covers a registry that would keep its old entry when the same map is
  // loaded again.
  for (int index : {1, 2}) {
    SCOPED_TRACE("build index " + std::to_string(index));
    ASSERT_TRUE(rt.Load(index));
    rt.Frames(1);
    EXPECT_TRUE(firstRegistry.expired() && firstGame.expired() && firstData.expired());
    ASSERT_TRUE(InstanceManager::instance && GameManager::instance && DataHandler::Instance);
    const Entity& manager = *rt.world.FindPath("MapManager");
    EXPECT_EQ(InstanceManager::instance.get(), manager.GetComponent<InstanceManager>());
    EXPECT_EQ(GameManager::instance.get(), manager.GetComponent<GameManager>());
    EXPECT_EQ(DataHandler::Instance.get(), manager.GetComponent<DataHandler>());
    EXPECT_EQ(GameManager::instance->Manager, InstanceManager::instance.get());
    EXPECT_EQ(InstanceManager::instance->storeManager, manager.GetComponent<StoreManager>());
  }
}

TEST(MapRegistryTest, TheFirstManagerOfAMapStaysRegistered) {
  // SecondManager follows MapManager in the entity list, so its components wake later and must not
  // overwrite the statics. No frame runs before the checks: registration has to be finished when
  // Load returns.
  MapRuntime rt({MapText("Splash", ""), MapText("JuiceMap", std::string(kManager) + R"(,
    { "name": "SecondManager", "components": { "InstanceManager": {}, "GameManager": {}, "DataHandler": {} } })")});
  ASSERT_TRUE(rt.Load(1));
  const Entity& first = *rt.world.FindPath("MapManager");
  EXPECT_EQ(InstanceManager::instance.get(), first.GetComponent<InstanceManager>());
  EXPECT_EQ(GameManager::instance.get(), first.GetComponent<GameManager>());
  EXPECT_EQ(DataHandler::Instance.get(), first.GetComponent<DataHandler>());
}

TEST(MapRegistryTest, TheFirstAdManagerSurvivesMapChangesAndLaterOnesStayWithTheirMap) {
  // Both scenes carry the same Services/Ads branch, so each load after the first brings in another
  // manager that competes with the surviving one.
  const std::string withAds = std::string(kManager) + R"(,
    { "name": "Services", "children": [ { "name": "Ads", "components": { "MediationManager": {
        "_AdoptiveBannerAdUnitId": "b", "_InterstitialAdUnitId": "i", "_RewardedAdUnitId": "r",
        "_AppOpenAdUnitId_1": "a1", "_AppOpenAdUnitId_2": "a2", "_AppOpenAdUnitId_3": "a3" } } } ] })";
  MapRuntime rt({MapText("Splash", withAds), MapText("JuiceMap", withAds)});
  ASSERT_TRUE(rt.Load(0));
  rt.Frames(1);
  const Handle<AdsManager> first = AdsManager::instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->entity().scene(), kPersistentScene);

  ASSERT_TRUE(rt.Load(1));
  rt.Frames(1);
  EXPECT_EQ(AdsManager::instance, first);
  Handle<Entity> later;
  for (Entity* root : rt.world.roots()) {
    // The surviving branch may share the name Services, so the scene decides which root belongs to
    // the new map.
    if (root->name() == "Services" && root->scene() != kPersistentScene) later = root->FindChild("Ads");
  }
  ASSERT_TRUE(later) << "the map's own ad manager stays in the map";
  EXPECT_NE(later.get(), &first->entity());
  // One second of game time, about 60 frames at the default step, lets the map's start get as far
  // as the banner.
  rt.RunFor(1);
  const AdNetwork& network = OfflineServices::Of(rt.world).ads();
  EXPECT_TRUE(network.bannerShown()) << "the map's start shows the first manager's banner";
  // The first manager accounts for this single load; a second manager loading too would make it 2.
  EXPECT_EQ(network.loads(AdFormat::Rewarded), 1) << "a later manager loads nothing";

  // Scene 0 has an ad manager of its own as well, yet the one from the very first load stays
  // registered, while JuiceMap's copy goes with its map.
  ASSERT_TRUE(rt.Load(0));
  EXPECT_TRUE(later.expired());
  EXPECT_EQ(AdsManager::instance, first);
}

// Item templates by kind, from a map's "Items" table.
class DataHandlerTest : public ::testing::Test {
 protected:
  // `items` is the JSON array for DataHandler's Items field. Call this once per test: a second
  // call would build the new runtime before destroying the old one, whose destructor would then
  // clear the log sink the new one had set.
  void Load(const std::string& items) {
    rt = std::make_unique<MapRuntime>(std::vector<std::string>{MapText("Splash", ""), R"({
      "format": "freshstand-map", "version": 1, "name": "JuiceMap",
      "templates": { "OrangeJuice": {}, "Crate": {}, "Bag": {} },
      "entities": [ { "name": "MapManager", "components": { "DataHandler": { "Items": )" + items +
                                                                                          R"( } } } ] })"});
    ASSERT_TRUE(rt->Load(1));
  }
  std::string TemplateFor(ItemType type) const {
    return DataHandler::Instance->GetObjectAgainstType(type).name;
  }

  std::unique_ptr<MapRuntime> rt;
};

TEST_F(DataHandlerTest, EachKindGivesItsTemplate) {
  Load(
      R"([ { "Type": "Item", "TypePrefsb": "OrangeJuice" }, { "Type": "FruitCrate", "TypePrefsb": "Crate" } ])");
  EXPECT_EQ(TemplateFor(ItemType::Item), "OrangeJuice");
  EXPECT_EQ(TemplateFor(ItemType::FruitCrate), "Crate");
  EXPECT_FALSE(DataHandler::Instance->GetObjectAgainstType(ItemType::Garbage)) << "a kind without a template";

  Entity* made = DataHandler::Instance->GetObjectAgainstType(ItemType::Item).Instantiate(rt->world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "OrangeJuice");
  // Warnings are collected too, so this also shows that asking for the missing Garbage kind logs
  // none.
  EXPECT_TRUE(rt->problems.empty());
}

TEST_F(DataHandlerTest, ARepeatedKindStopsTheTableThere) {
  // Entries 0 and 1 are added, entry 2 repeats Item and ends the reading, so entry 3 is not
  // reached although FruitCrate is new.
  Load(R"([ { "Type": "Item", "TypePrefsb": "OrangeJuice" }, { "Type": "Garbage", "TypePrefsb": "Bag" },
            { "Type": "Item", "TypePrefsb": "Crate" }, { "Type": "FruitCrate", "TypePrefsb": "Crate" } ])");
  EXPECT_EQ(TemplateFor(ItemType::Item), "OrangeJuice") << "the first entry of a kind counts";
  EXPECT_EQ(TemplateFor(ItemType::Garbage), "Bag");
  EXPECT_EQ(TemplateFor(ItemType::FruitCrate), "") << "entries after the repeat are not added";
  EXPECT_THAT(rt->problems, ::testing::ElementsAre(
                                ::testing::HasSubstr("MapManager: Items[2]: kind Item is listed twice")));
}

}  // namespace
}  // namespace freshstand
