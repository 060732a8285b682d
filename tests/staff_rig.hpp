/*
 * Builds a complete shop as map text and runs it without a display, so worker tests can act on
 * live stations and workers. WorkerEntity writes the JSON of one worker, ShopMap places those
 * objects behind the fixed stations, and StaffShop hands the resulting text to MapRuntime as its
 * scene list. A test constructs the shop, calls Load with scene 1 or 2, changes station state
 * through the accessors and then advances time. The parts are tied together by entity names: the
 * JSON, the worker's references and the accessors must all spell them alike.
 */
#pragma once
// A small shop for the worker tests, written as a map: a 24 x 16 m floor, an
// orange tree, the washing machine, the crate drop point at the juice machine,
// the sale counter, two dining tables, the trash bin and the HR spot, laid out so that no walk between two of
// them crosses a third one's volume. The same shop is scene 1 (the juice map)
// and scene 2 (the ice-cream map) of a scene list; each test loads the one it
// needs with the workers it names, then runs it headless.

#include <string>
#include <string_view>

#include "core/map/store_manager.hpp"
#include "customers/counter.hpp"
#include "customers/table.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "staff/worker.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/tree.hpp"

namespace freshstand::testing {

// Every run here steps by this fixed amount, so results follow simulated time and not the speed of
// the computer. One simulated second is about 30 frames.
inline constexpr double kStaffFrame = 1.0 / 30.0;

// A worker entity as maps write one; `id` is its place in the hiring order.
inline std::string WorkerEntity(std::string_view name, int id, float x, float z) {
  // Returns a single JSON object without a trailing comma, so callers join several with ",". The
  // name is pasted in unescaped and must not hold quotes or backslashes. Coordinates pass through
  // std::to_string, which turns -8 into -8.000000. HRRoom refers to the HR entity in ShopMap,
  // while the "./" paths refer to the children written at the end. With a MaxStack of 2, four
  // drinks at the machine take two trips to the counter.
  return R"({ "name": ")" + std::string(name) + R"(", "tag": "Worker", "position": [)" + std::to_string(x) +
         ", 0, " + std::to_string(z) + R"(],
    "components": { "Rigidbody": { "isKinematic": true }, "Collider": { "radius": 0.35 },
      "NavAgent": { "speed": 3.5, "radius": 0.35 }, "Animator": {}, "Model": { "mesh": "Worker" },
      "Worker": { "WorkerID": )" +
         std::to_string(id) + R"(, "MaxStack": 2, "HRRoom": "HR", "SleepingBalloon": "./Balloon",
                  "Data": { "parent": "./Carry", "offsetY": 0.3, "offSetYForFruit": 0.3, "offSetYForFruitCrate": 0.4 } } },
    "children": [ { "name": "Carry", "position": [0, 1, -0.5] }, { "name": "Balloon" } ] })";
}

// The shop named `name`, with the given worker entities (comma-separated JSON objects).
inline std::string ShopMap(std::string_view name, std::string_view workers) {
  // Stations refer to each other by entity name and to their own children by "./" paths, so
  // renaming an entity means changing each reference to it and the accessors in StaffShop. Tables
  // names Managers because the TableManager sits on that same entity. The list ends without a
  // comma, which leaves the next step to add one.
  std::string entities = R"(
    { "name": "Managers", "components": {
        "InstanceManager": { "storeManager": "." },
        "DataHandler": { "Items": [ { "Type": "Item", "TypePrefsb": "Drink" },
                                    { "Type": "Orange", "TypePrefsb": "OrangeFruit" },
                                    { "Type": "FruitCrate", "TypePrefsb": "Crate" } ] },
        "StoreManager": { "Counter": "SaleCounter", "Machines": ["JuiceMachine"], "Trees": ["OrangeTree"],
                          "FruitWashingMachines": ["Washer"], "CollectFruitCratePoint": "CrateDrop",
                          "TrashBox": "Trash", "Tables": "Managers" },
        "TableManager": { "Tables": ["Table0", "Table1"] } } },
    { "name": "Trash", "position": [-11, 0, 0],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 }, "Trash": { "DestroyPoint": "./Point" } },
      "children": [ { "name": "Point" } ] },
    { "name": "Table0", "position": [2, 0, 5], "components": { "Collider": { "isTrigger": true, "radius": 1.2 },
                                                           "Table": { "TableID": 0 } } },
    { "name": "Table1", "position": [-2, 0, 5], "components": { "Collider": { "isTrigger": true, "radius": 1.2 },
                                                            "Table": { "TableID": 1 } } },
    { "name": "Floor", "components": { "NavSurface": { "size": [24, 16] } } },
    { "name": "HR", "position": [-9, 0, 6] },
    { "name": "OrangeTree", "position": [-9, 0, -5],
      "components": {
        "Collider": { "isTrigger": true, "radius": 1.2 },
        "Tree": { "_ItemType": "Fruit", "_FruitType": "Orange", "MaxItemsOnTree": 4, "TimeToProduceItem": 0.3,
                  "StartPosition": "./Start",
                  "stackData": [ { "parent": "./Crown", "CustomPlace": ["./Crown/P0", "./Crown/P1", "./Crown/P2", "./Crown/P3"] } ] } },
      "children": [ { "name": "Start" },
                    { "name": "Crown", "position": [0, 2, 0],
                      "children": [ { "name": "P0", "position": [0.4, 0, 0] }, { "name": "P1", "position": [-0.4, 0, 0] },
                                    { "name": "P2", "position": [0, 0, 0.4] }, { "name": "P3", "position": [0, 0, -0.4] } ] } ] },
    { "name": "Washer", "position": [-4, 0, -1],
      "components": {
        "Animator": {},
        "Collider": { "isTrigger": true, "radius": 1.2 },
        "FruitWashingMachine": { "AcceptType": "Fruit", "MaxItems": 10, "CollectPoint": "./In", "InitCratePoint": "./Out",
                                 "CrateAnimateEndPoint": "./OutEnd", "CratePlacementPoint": "./Pile",
                                 "stackData": [ { "parent": "./Pile", "distanceX": -3, "distanceZ": -1, "offSetYForFruitCrate": 0.4 } ] } },
      "children": [ { "name": "In" }, { "name": "Out" }, { "name": "OutEnd" }, { "name": "Pile" } ] },
    { "name": "CrateDrop", "position": [1, 0, -5],
      "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
                      "CollectFruitCrate": { "CurrentMachine": "JuiceMachine", "AcceptType": "FruitCrate", "CollectPoint": "./Point" } },
      "children": [ { "name": "Point" } ] },
    { "name": "JuiceMachine", "position": [5, 0, -5],
      "components": {
        "Collider": { "isTrigger": true, "radius": 1.2 },
        "Machine": { "isProductNeed": true, "TimeToProduceItem": 0.3, "GeneratePosition": "./Generate",
                     "MachineData": { "Data": { "MaxItemProduced": 8, "MachineUpgrades": [ { "UpgradeTime": 0.3, "UpgradeValue": 8 } ] } },
                     "stackData": [ { "parent": "./Output", "distanceX": 6, "distanceZ": -5, "offsetY": 0.3 } ],
                     "stackDataFruitCrate": [ { "parent": "./Crates", "offSetYForFruitCrate": 0.4 } ] } },
      "children": [ { "name": "Generate" }, { "name": "Output" }, { "name": "Crates" } ] },
    { "name": "SaleCounter", "position": [9, 0, 3],
      "components": { "Collider": { "isTrigger": true, "radius": 1.2 },
                      "Counter": { "CounterID": 0, "AcceptType": "Item", "GeneratePosition": "./Top",
                                   "stackData": [ { "parent": "./Top", "offsetY": 0.3 } ], "MaxItem": 10 } },
      "children": [ { "name": "Top", "position": [0, 1, 0] } ] })";
  // The comma is written only when workers follow; with an empty string it would leave a trailing
  // comma, which JSON does not allow.
  if (!workers.empty()) entities += ",\n" + std::string(workers);
  // The template names must match the TypePrefsb values in DataHandler above. Tests also create
  // "Drink" by this name.
  return R"({ "format": "freshstand-map", "version": 1, "name": ")" + std::string(name) + R"(",
  "templates": {
    "Drink": { "components": { "PickupItems": { "ItemType": "Item", "FruitType": "Orange" } } },
    "OrangeFruit": { "components": { "PickupItems": { "ItemType": "Fruit", "FruitType": "Orange" } } },
    "Crate": { "components": { "PickupItems": { "ItemType": "FruitCrate", "FruitType": "Orange" } } }
  },
  "entities": [)" +
         entities + "] }";
}

// The shop as the juice map (scene 1) and as the ice-cream map (scene 2).
class StaffShop : public MapRuntime {
 public:
  // The splash takes index 0, which makes the juice map 1 and the ice-cream map 2. Both get the
  // same layout and workers and differ only in name and index, so a different decision on one of
  // them does not come from the floor plan.
  explicit StaffShop(std::string_view workers)
      : MapRuntime({MapText("Splash", ""), ShopMap("JuiceMap", workers), ShopMap("IceCreamMap", workers)}) {}

  // Looks the component up afresh on each call and throws with the entity's name if either the
  // entity or the component is absent, so a misspelt name ends the test with a readable message.
  // The world keeps ownership; drop the reference once the entity is destroyed.
  template <class T>
  T& Find(std::string_view entityName) {
    Entity* e = world.FindPath(entityName);
    T* c = e ? e->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no " + std::string(entityName));
    return *c;
  }
  Worker& worker(std::string_view name) { return Find<Worker>(name); }
  Tree& tree() { return Find<Tree>("OrangeTree"); }
  FruitWashingMachine& washer() { return Find<FruitWashingMachine>("Washer"); }
  Machine& machine() { return Find<Machine>("JuiceMachine"); }
  Counter& counter() { return Find<Counter>("SaleCounter"); }
  // Only 0 and 1 exist in the map; another index makes Find throw.
  Table& table(int i) { return Find<Table>("Table" + std::to_string(i)); }
  Entity& trash() { return *world.FindPath("Trash"); }
  Entity& hr() { return *world.FindPath("HR"); }

  void Run(double seconds) { RunFor(seconds, kStaffFrame); }
  // Runs until `done` holds; false after `limit` seconds.
  template <class F>
  bool RunUntil(F&& done, double limit) {
    return world.RunUntil(std::forward<F>(done), limit, kStaffFrame);
  }
  // Takes every drink off the counter, as a till would.
  int SellCounter() {
    StackData& top = counter().stackData[0];
    int sold = 0;
    for (Handle<Entity>& item : top.items) {
      // A handle whose entity is already gone gives null and is not counted: four entries with one
      // gone return 3.
      if (Entity* e = item.get()) {
        world.Destroy(*e);
        ++sold;
      }
    }
    // The list is cleared after the loop, since erasing inside it would invalidate the iteration.
    // The count and height are reset with it so that the three keep describing the same, now
    // empty, stack.
    top.items.clear();
    top.count = 0;
    top.distanceY = 0.f;
    return sold;
  }
};

// Height is left out, so only the distance across the floor counts. A worker starting at (-8, 5)
// is about 1.41 m from the HR spot at (-9, 6), so a check for less than 0.5 m is not met by the
// starting position alone.
inline float FlatDistance(const Entity& a, const Entity& b) {
  const glm::vec3 d = a.transform().position() - b.transform().position();
  return std::sqrt(d.x * d.x + d.z * d.z);
}

}  // namespace freshstand::testing
