/*
 * Sets up a headless fruit-station scene in which tests place stations, load backs, move
 * characters and step frames. FruitStationTest binds the store before it makes the world and the
 * rig, and FruitRig then parks the player and registers the item templates, so a test body starts
 * with all of that in place. The station and worker builders create an entity with its components
 * and child points and return the component, whose fields a test may still change. Player loads go
 * through StackManager, while worker loads are written straight into the worker's stack fields. Of
 * the rig's own functions only RunFor and RunUntil step the world.
 */
#pragma once
// A small juice-map corner for the fruit station tests: the player of
// player_rig.hpp far from everything, the item templates (orange,
// strawberry, crate), a store in memory bound to "JuiceMap", and helpers to
// build a tree, a washing machine, a crate pick-up point and test workers,
// walk the player in and out, load backs, and run the world headless.

#include <functional>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "player_rig.hpp"
#include "recording_worker.hpp"
#include "stations/fruit_crate_collection.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/tree.hpp"

namespace freshstand::testing {

inline constexpr const char* kFruitMap = "JuiceMap";
inline constexpr double kFruitFrame = 1.0 / 60.0;
// About 85 units from the origin, so a character parked here is well outside a radius 1 station
// that a test builds near the origin.
inline const glm::vec3 kAway{60.f, 0.f, 60.f};
inline const glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
inline const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

// An item template: a marked entity with a model.
inline ObjectTemplate ItemTemplate(std::string model, Helper::ItemType kind, Helper::ItemType fruit) {
  // The lambda captures the name and both kinds by value, because the template is stored in a map
  // and can run after these parameters are gone.
  return ObjectTemplate{model, [model, kind, fruit](World& w, Entity* parent) -> Entity& {
                          Entity& e = w.CreateEntity(model, parent);
                          auto& marker = e.AddComponent<PickupItems>();
                          marker.ItemType = kind;
                          marker.FruitType = fruit;
                          e.AddComponent<Model>().mesh = model;
                          return e;
                        }};
}

// The crate's two looks as child visuals, element 0 orange, element 1 strawberry.
inline ObjectTemplate CrateTemplate() {
  return ObjectTemplate{"FruitCrate", [](World& w, Entity* parent) -> Entity& {
                          Entity& e = w.CreateEntity("FruitCrate", parent);
                          e.AddComponent<PickupItems>().ItemType = Helper::ItemType::FruitCrate;
                          e.AddComponent<Model>().mesh = "FruitCrate";
                          auto& looks = e.AddComponent<PackageItem>();
                          for (const char* name : {"OrangeLook", "StrawberryLook"}) {
                            Entity& look = w.CreateEntity(name, &e);
                            // Both looks start inactive, so a fresh crate shows neither fruit
                            // until other code switches one on.
                            look.SetActive(false);
                            looks.items.emplace_back(&look);
                          }
                          return e;
                        }};
}

struct FruitRig {
  explicit FruitRig(World& w) : world(w), player(w) {
    using Helper::ItemType;
    // Parked before any test adds a station, so the player enters a trigger volume only when a
    // test walks them there.
    player.player.transform().SetPosition(kAway);
    player.carry.stackData[0].offSetYForFruitCrate = kRigItemHeight;
    // The key is the particular fruit, but the marker's ItemType is Fruit for both; only FruitType
    // tells an orange from a strawberry.
    items.ItemsData[ItemType::Orange] = ItemTemplate("Orange", ItemType::Fruit, ItemType::Orange);
    items.ItemsData[ItemType::Strawberry] = ItemTemplate("Strawberry", ItemType::Fruit, ItemType::Strawberry);
    items.ItemsData[ItemType::FruitCrate] = CrateTemplate();
  }

  // ---- stations, each with a trigger volume of radius 1 at `at`
  Entity& Station(const std::string& name, glm::vec3 at) {
    Entity& e = world.CreateEntity(name);
    e.transform().SetPosition(at);
    auto& volume = e.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 1.f;
    return e;
  }

  // The item limit and the number of places are set independently, so a test can ask for more
  // fruit than there are places, or for fewer.
  Tree& MakeTree(glm::vec3 at, int maxItems, int places, float step = 0.1f,
                 const std::string& name = "Tree") {
    Entity& e = Station(name, at);
    e.AddComponent<Model>().mesh = "OrangeTree";
    Tree& tree = e.AddComponent<Tree>();
    tree.MaxItemsOnTree = maxItems;
    tree.TimeToProduceItem = step;
    tree.StartPosition = &world.CreateEntity("Start", &e);
    Entity& crown = world.CreateEntity("Crown", &e);
    crown.transform().SetLocalPosition({0.f, 2.f, 0.f});
    tree.stackData[0].parent = &crown;
    for (int i = 0; i < places; ++i) {
      Entity& place = world.CreateEntity("Place" + std::to_string(i), &crown);
      // Places stand 0.3 apart along the crown's X axis: three of them sit at 0, 0.3 and 0.6, so a
      // test can tell them apart by position.
      place.transform().SetLocalPosition({0.3f * static_cast<float>(i), 0.f, 0.f});
      tree.stackData[0].CustomPlace.emplace_back(&place);
    }
    return tree;
  }

  FruitWashingMachine& MakeWasher(glm::vec3 at, int maxItems) {
    Entity& e = Station("Washer", at);
    e.AddComponent<Model>().mesh = "WashingMachine";
    e.AddComponent<Animator>();
    FruitWashingMachine& m = e.AddComponent<FruitWashingMachine>();
    m.MaxItems = maxItems;
    Entity& drum = world.CreateEntity("Drum", &e);
    drum.AddComponent<Animator>();
    m.CollectPoint = &world.CreateEntity("CollectPoint", &e);
    Entity& init = world.CreateEntity("InitCratePoint", &e);
    // The two crate points lie on one line at height 0.5, one and two units along the machine's X
    // axis; the pile coordinates below continue that line at three.
    init.transform().SetLocalPosition({1.f, 0.5f, 0.f});
    m.InitCratePoint = &init;
    Entity& end = world.CreateEntity("CrateEnd", &e);
    end.transform().SetLocalPosition({2.f, 0.5f, 0.f});
    m.CrateAnimateEndPoint = &end;
    m.CratePlacementPoint = &world.CreateEntity("CratePlacement", &e);
    m.stackData[0].parent = &world.CreateEntity("CratePile", &e);
    // Taken from the world position `at`, unlike the child points above, which are local. A washer
    // at (10, 0, 4) gets 13 and 4 here.
    m.stackData[0].distanceX = at.x + 3.f;
    m.stackData[0].distanceZ = at.z;
    m.stackData[0].offSetYForFruitCrate = 0.4f;
    Entity& board = world.CreateEntity("Board", &e);
    board.AddComponent<Model>().mesh = "PricePad";
    m.Board = &board;
    m.CollectionStatusText = &world.CreateEntity("Label", &e).AddComponent<WorldLabel>();
    return m;
  }

  // Needs a washer that already exists, so MakeWasher has to run first.
  FruitCrateCollection& MakePickup(glm::vec3 at, FruitWashingMachine& machine) {
    Entity& e = Station("CratePickup", at);
    FruitCrateCollection& p = e.AddComponent<FruitCrateCollection>();
    p.WashingMahine = &machine;
    Entity& board = world.CreateEntity("Board", &e);
    board.AddComponent<Model>().mesh = "PricePad";
    p.Board = &board;
    return p;
  }

  // Workers share id 1 unless the caller passes another, so a test that tells them apart by
  // WorkerID must give the ids itself.
  test::RecordingWorker& MakeWorker(const std::string& name, Helper::WorkerState state, int maxStack,
                                    int id = 1) {
    Entity& e = world.CreateEntity(name);
    e.SetTag("Worker");
    // Spaces the workers 5 units apart in order of creation: the first stands at z 65, the second
    // at z 70, and none on the player's own spot at z 60.
    e.transform().SetPosition(kAway + glm::vec3(0.f, 0.f, 5.f * static_cast<float>(workers.size() + 1)));
    e.AddComponent<Rigidbody>().isKinematic = true;
    e.AddComponent<Collider>().radius = 0.4f;
    auto& w = e.AddComponent<test::RecordingWorker>();
    // State and state are two separate fields: the first takes the job from the caller, the second
    // is an AIState that starts as Walking.
    w.State = state;
    w.state = Helper::AIState::Walking;
    w.MaxStack = maxStack;
    w.WorkerID = id;
    w.Data.parent = &world.CreateEntity("CarryPoint", &e);
    w.Data.offSetYForFruit = 0.3f;
    w.Data.offSetYForFruitCrate = 0.4f;
    // The list only points at workers; the world owns them, so an entry must not be used once its
    // entity is destroyed.
    workers.push_back(&w);
    return w;
  }

  // ---- loads
  Entity& MakeItem(Helper::ItemType kind, Helper::ItemType fruit = Helper::ItemType::Money) {
    // The running number keeps item names distinct. The item hangs under the player rig's station
    // until a load moves it.
    Entity& item = world.CreateEntity("Item" + std::to_string(made++), &player.station);
    auto& marker = item.AddComponent<PickupItems>();
    marker.ItemType = kind;
    marker.FruitType = fruit;
    return item;
  }
  // Puts items on the player's back the way stations do, with the tower kept in step.
  void GiveToPlayer(Helper::ItemType kind, Helper::ItemType fruit = Helper::ItemType::Money, int n = 1) {
    for (int i = 0; i < n; ++i) {
      std::vector<StackData> source(1);
      source[0].items.emplace_back(&MakeItem(kind, fruit));
      // The count is stored beside the item list and not derived from it, so both have to be set
      // together.
      source[0].count = 1;
      StackManager::Instance().SaleStackToPlayer(&player.player, source, Helper::WorldSpace::Global, 0.5f,
                                                 3.f);
    }
  }
  void LoadWorker(test::RecordingWorker& w, Helper::ItemType kind, Helper::ItemType fruit, int n) {
    for (int i = 0; i < n; ++i) {
      Entity& item = MakeItem(kind, fruit);
      item.SetParent(w.Data.parent.get(), true);
      w.Data.items.emplace_back(&item);
      w.Data.count += 1;
      // Items, count and height must change together for the next item to land on top. With a
      // KindHeight of 0.3, three items raise distanceY by 0.9.
      w.Data.distanceY += w.Data.KindHeight(kind);
    }
  }

  // ---- movement and time
  void Walk(Entity& who, const Component& to) {
    // This is a jump to the station's exact position and runs no frame, so a test has to step the
    // world before it expects the station to react.
    who.transform().SetPosition(to.entity().transform().position());
  }
  void WalkPlayerTo(const Component& station) { Walk(player.player, station); }
  void WalkPlayerAway() { player.player.transform().SetPosition(kAway); }
  void RunFor(double seconds) {
    // The 1e-9 in the loop absorbs rounding in the summed frame times. Without it, a clock that
    // ends a hair below the target would cost one extra frame.
    const double end = world.time().time + seconds;
    while (world.time().time + 1e-9 < end) world.Frame(kFruitFrame);
  }
  // Runs until `done` holds or `limit` seconds have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, double limit) {
    const double end = world.time().time + limit;
    // The condition is asked before the first frame, so one that already holds costs no time. It
    // is also asked after the last frame, before the limit gives up.
    while (!done()) {
      if (world.time().time > end) return false;
      world.Frame(kFruitFrame);
    }
    return true;
  }

  int OnBack() const { return player.carry.stackCount; }
  Helper::ItemType TopOfBackFruit() {
    // An empty back gives Money, the same value MakeItem uses when no fruit is named, so check
    // OnBack to tell the two apart.
    Entity* top = player.carry.stackData[0].LiveTop();
    return top ? top->GetComponent<PickupItems>()->FruitType : Helper::ItemType::Money;
  }

  World& world;
  PlayerRig player;
  // Members are initialised in declaration order, so this pair must stay below world, which it
  // uses. Both are ready when the constructor body fills ItemsData.
  Entity& registry = world.CreateEntity("DataHandler");
  DataHandler& items = registry.AddComponent<DataHandler>();
  std::vector<test::RecordingWorker*> workers;
  int made = 0;
};

// A world, its in-memory store bound to the juice map, and the rig.
class FruitStationTest : public ::testing::Test {
 protected:
  // The order of these four matters: the binding refers to the store and the rig to the world.
  // Destruction runs in reverse, so the store outlives everything that reads it.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kFruitMap); }};
  World world{3};
  FruitRig rig{world};
};

}  // namespace freshstand::testing
