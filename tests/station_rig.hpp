#pragma once
// A small juice map for the station tests: the character, the map registry
// with its station registry and item templates, a sale counter, a tutorial,
// a sound manager and a juice machine with its output and crate stacks. The
// store is in memory and the map is named "JuiceMap". Nothing has started:
// a test configures what it needs, then runs frames.

#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/store_manager.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/sound/sound_manager.hpp"
#include "customers/counter.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/world.hpp"
#include "player_rig.hpp"
#include "recording_worker.hpp"
#include "stations/machine.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand::testing {

inline constexpr const char* kStationMap = "JuiceMap";
inline constexpr float kCrateHeight = 0.3f;

// Makes an item of `kind` with the two looks (0 orange, 1 strawberry) when asked.
inline ObjectTemplate ItemTemplate(Helper::ItemType kind, bool twoLooks) {
  ObjectTemplate t;
  t.name = "Template" + std::to_string(static_cast<int>(kind));
  t.instantiate = [kind, twoLooks](World& w, Entity* parent) -> Entity& {
    Entity& item = w.CreateEntity("Item", parent);
    auto& marker = item.AddComponent<PickupItems>();
    marker.ItemType = kind;
    marker.FruitType = Helper::ItemType::Orange;
    if (twoLooks) {
      auto& looks = item.AddComponent<PackageItem>();
      looks.items.emplace_back(&w.CreateEntity("OrangeLook", &item));
      Entity& strawberry = w.CreateEntity("StrawberryLook", &item);
      strawberry.SetActive(false);
      looks.items.emplace_back(&strawberry);
    }
    return item;
  };
  return t;
}

struct StationRig {
  explicit StationRig(World& w) : world(w) {
    templates.Items = {{Helper::ItemType::Item, ItemTemplate(Helper::ItemType::Item, true)},
                       {Helper::ItemType::ItemPackage, ItemTemplate(Helper::ItemType::ItemPackage, true)}};
    templates.Awake();  // builds the table from the configured list
    registry.storeManager = &stations;
    stations.Counter = &counter;
    counter.GeneratePosition = &counterTop;
    counter.stackData[0].parent = &counterTop;
    counter.stackData[0].offsetY = kRigItemHeight;
    counter.MaxItem = 4;
    counter.MaxObject = &counterMax;
    counterMax.SetActive(false);

    Helper::MachineData& data = machine.MachineData.Data;
    data.MaxItemProduced = 4;
    data.MachineUpgrades = {{0.1f, 4, 10}};
    machine.stackData[0].parent = &output;
    machine.stackData[0].offsetY = kRigItemHeight;
    machine.stackDataFruitCrate.resize(1);
    machine.stackDataFruitCrate[0].parent = &crateAnchor;
    machine.stackDataFruitCrate[0].offSetYForFruitCrate = kCrateHeight;
    machine.GeneratePosition = &generate;
    machine.MaxObject = &machineMax;
    machine.MachineAnimator = &machineAnimator;
    machine.MachineSound = &hum;
    machine.AnimationAgainstType = {&orangeVisual, &strawberryVisual};
    hum.clip = "MachineHum";
    hum.loop = true;
    machineMax.SetActive(false);
  }

  // A worker carrying nothing, with its stack anchored on itself.
  test::RecordingWorker& MakeWorker(Helper::WorkerState state, int maxStack = 3) {
    Entity& e = world.CreateEntity("Worker" + std::to_string(++workers));
    e.SetTag("Worker");
    auto& w = e.AddComponent<test::RecordingWorker>();
    w.State = state;
    w.MaxStack = maxStack;
    w.Data.parent = &e;
    w.Data.offsetY = kRigItemHeight;
    w.Data.offSetYForFruitCrate = kCrateHeight;
    return w;
  }

  // A loose item of `kind` (with the looks of a drink).
  Entity& MakeItem(Helper::ItemType kind, Helper::ItemType fruit = Helper::ItemType::Orange) {
    Entity* item = ItemTemplate(kind, true).Instantiate(world);
    item->GetComponent<PickupItems>()->FruitType = fruit;
    return *item;
  }

  int Stored(const std::string& key) const { return GlobalData::ReadInt(key); }

  World& world;
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kStationMap); }};
  PlayerRig player{world};
  Entity& mapManager = world.CreateEntity("MapManager");
  DataHandler& templates = mapManager.AddComponent<DataHandler>();
  StoreManager& stations = mapManager.AddComponent<StoreManager>();
  InstanceManager& registry = mapManager.AddComponent<InstanceManager>();
  GameFlowManager& flow = mapManager.AddComponent<GameFlowManager>();
  SoundManager& sounds = mapManager.AddComponent<SoundManager>();

  Entity& counterEntity = world.CreateEntity("SaleCounter");
  Entity& counterTop = world.CreateEntity("CounterTop", &counterEntity);
  Entity& counterMax = world.CreateEntity("CounterMax", &counterEntity);
  Counter& counter = counterEntity.AddComponent<Counter>();

  Entity& machineEntity = world.CreateEntity("JuiceMachine");
  Entity& output = world.CreateEntity("Output", &machineEntity);
  Entity& generate = world.CreateEntity("Generate", &machineEntity);
  Entity& crateAnchor = world.CreateEntity("Crates", &machineEntity);
  Entity& machineMax = world.CreateEntity("MachineMax", &machineEntity);
  Entity& orangeVisual = world.CreateEntity("OrangeVisual", &machineEntity);
  Entity& strawberryVisual = world.CreateEntity("StrawberryVisual", &machineEntity);
  Entity& belt = world.CreateEntity("Belt", &machineEntity);
  Animator& beltAnimator = belt.AddComponent<Animator>();
  Animator& machineAnimator = machineEntity.AddComponent<Animator>();
  AudioSource& hum = machineEntity.AddComponent<AudioSource>();
  Machine& machine = machineEntity.AddComponent<Machine>();
  int workers = 0;
};

}  // namespace freshstand::testing
