// The fruit stations as maps write them: every configurable field, the item
// templates they instantiate, and the station registry's lists.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "core/map/store_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "stations/fruit_crate_collection.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/tree.hpp"

namespace freshstand {
namespace {

// Loads a small shop from map text and checks that its fields, references and templates reach the
// live stations. The first test builds the world, follows the registry to the tree and the washer,
// then runs frames until the tree has grown its fruit. The second spoils one value in the same
// text and expects the parser to name the place. Names such as Washer are used by the registry
// before the entity appears in the text, so references must be resolved across the whole map, and
// a leading dot starts a path at the entity itself.
constexpr const char* kMap = R"({
  "format": "freshstand-map", "version": 1, "name": "JuiceMap",
  "templates": {
    "OrangeFruit": { "components": { "PickupItems": { "ItemType": "Fruit", "FruitType": "Orange" },
                                     "Model": { "mesh": "Orange" } } },
    "Crate": { "components": { "PickupItems": { "ItemType": "FruitCrate" }, "Model": { "mesh": "FruitCrate" } } }
  },
  "entities": [
    { "name": "Managers", "components": {
        "DataHandler": { "Items": [ { "Type": "Orange", "TypePrefsb": "OrangeFruit" },
                                    { "Type": "FruitCrate", "TypePrefsb": "Crate" } ] },
        "StoreManager": { "Trees": ["OrangeTree"], "FruitWashingMachines": ["Washer"] } } },
    { "name": "OrangeTree", "position": [4, 0, 0],
      "components": {
        "Model": { "mesh": "OrangeTree" },
        "Collider": { "isTrigger": true, "radius": 1.5 },
        "Tree": { "_ItemType": "Fruit", "_FruitType": "Orange", "MaxItemsOnTree": 2, "TimeToProduceItem": 0.2,
                  "StartPosition": "./Start",
                  "stackData": [ { "parent": "./Crown", "CustomPlace": ["./Crown/P0", "./Crown/P1"] } ] } },
      "children": [ { "name": "Start" },
                    { "name": "Crown", "position": [0, 2, 0],
                      "children": [ { "name": "P0", "position": [0.4, 0, 0] }, { "name": "P1", "position": [-0.4, 0, 0] } ] } ] },
    { "name": "Washer",
      "components": {
        "Model": { "mesh": "WashingMachine" }, "Animator": {},
        "Collider": { "isTrigger": true, "radius": 1.5 },
        "FruitWashingMachine": { "AcceptType": "Fruit", "MaxItems": 10, "CollectionStatusText": "./Label",
                                 "CollectPoint": "./In", "InitCratePoint": "./Out", "CrateAnimateEndPoint": "./OutEnd",
                                 "CratePlacementPoint": "./Pile", "Board": "./Board",
                                 "stackData": [ { "parent": "./Pile", "distanceX": 2, "offSetYForFruitCrate": 0.4 } ] } },
      "children": [ { "name": "Label", "components": { "WorldLabel": {} } }, { "name": "In" }, { "name": "Out" },
                    { "name": "OutEnd" }, { "name": "Pile" }, { "name": "Board", "components": { "Model": { "mesh": "PricePad" } } } ] },
    { "name": "CratePickup", "components": { "FruitCrateCollection": { "WashingMahine": "Washer", "Board": "./Board" } },
      "children": [ { "name": "Board" } ] }
  ]
})";

TEST(FruitStationMapTest, AMapConfiguresTheStationsAndTheTreeGrowsFromItsTemplate) {
  PrefStore store;
  // The store outlives the binding that refers to it, and the world, declared last of the three,
  // is torn down while both still exist.
  GlobalData::Binding binding{store, [] { return std::string("JuiceMap"); }};
  World world{5};
  const LoadResult loaded = LoadMapFromString(kMap, "fruit.json", world, testing::GameTypes());
  ASSERT_TRUE(loaded) << loaded.error;
  // Roots keep the order of the map text: 0 is Managers, 1 the tree, 2 the washer and 3 the crate
  // pickup. Moving an entity in the text changes these indices.
  Entity* managers = loaded.roots[0].get();
  auto* registry = managers->GetComponent<StoreManager>();
  // The sizes are asserted first because the lines below read element 0 of both lists.
  ASSERT_EQ(registry->GetAllTree().size(), 1u);
  ASSERT_EQ(registry->GetAllFruitWashingMachine().size(), 1u);
  Tree& tree = *registry->GetAllTree()[0];
  FruitWashingMachine& washer = *registry->GetAllFruitWashingMachine()[0];
  EXPECT_EQ(tree.MaxItemsOnTree, 2);
  EXPECT_EQ(washer.MaxItems, 10);
  // Compares addresses, so the pickup must point at the very washer the registry lists and not at
  // a copy.
  EXPECT_EQ(loaded.roots[3]->GetComponent<FruitCrateCollection>()->WashingMahine.get(), &washer);

  // Four seconds of frames, ample for two fruit at 0.2 seconds each; a count of exactly 2
  // therefore also shows that the tree stops at its limit.
  for (int i = 0; i < 240; ++i) world.Frame(1.0 / 60.0);
  EXPECT_EQ(tree.stackData[0].count, 2);
  // The mesh name comes by way of the data handler: the tree asks for Orange, its entry names the
  // OrangeFruit template, and that template's model uses this mesh.
  EXPECT_EQ(tree.stackData[0].items[0]->GetComponent<Model>()->mesh, "Orange");
  // The trailing space is part of the label's text.
  EXPECT_EQ(washer.CollectionStatusText->text, "0 / 10 ");
  EXPECT_EQ(washer.AllAnimators.size(), 1u);
}

TEST(FruitStationMapTest, AWrongFieldIsRefusedWithItsPlace) {
  std::string broken = kMap;
  // The search text is exactly 14 characters long, the length replaced. It must match the spacing
  // in the map; if it were not found, replace would throw for a position past the end.
  broken.replace(broken.find("\"MaxItems\": 10"), 14, "\"MaxItems\": \"ten\"");
  // Parsing takes no world, so the wrong type has to be caught before any entity is built.
  const LoadResult loaded = ParseMapString(broken, "fruit.json", testing::GameTypes());
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error.find("Washer: FruitWashingMachine.MaxItems: expected an integer"), std::string::npos)
      << loaded.error;
}

}  // namespace
}  // namespace freshstand
